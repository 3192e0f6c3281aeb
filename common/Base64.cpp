#include "common/Base64.h"

#include "platform/base/CodePage.h"

#include <string>

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SymbolValue(char16_t c) {
    if (c >= u'A' && c <= u'Z') return c - u'A';
    if (c >= u'a' && c <= u'z') return c - u'a' + 26;
    if (c >= u'0' && c <= u'9') return c - u'0' + 52;
    if (c == u'+') return 62;
    if (c == u'/') return 63;
    return -1;
}

}  // namespace

CString Base64Decode(const char16_t* text) {
    if (!text) return CString();
    // Only characters that can belong to a Base64 text count: line breaks (the encoder puts one
    // after every 76 characters) and blanks are skipped before anything is measured.
    std::u16string s;
    for (const char16_t* p = text; *p; ++p)
        if (SymbolValue(*p) >= 0 || *p == u'=') s += *p;
    const size_t n = s.size();
    size_t byteCount = (n / 4) * 3;
    if (n >= 1 && s[n - 1] == u'=' && byteCount > 0) --byteCount;
    if (n >= 2 && s[n - 2] == u'=' && byteCount > 0) --byteCount;

    size_t pos = 0;
    // The next symbol of the alphabet, skipping the others; -1 at the end of the text (the
    // missing bits then read as zero, and nothing beyond the text is read).
    auto nextSymbol = [&]() -> int {
        while (pos < n) {
            const int v = SymbolValue(s[pos++]);
            if (v >= 0) return v;
        }
        return -1;
    };
    std::string bytes;
    for (size_t group = 0; group < byteCount / 3; ++group) {
        unsigned bits = 0;
        for (int k = 0; k < 4; ++k) {
            const int v = nextSymbol();
            bits = (bits << 6) | static_cast<unsigned>(v < 0 ? 0 : v);
        }
        bytes += static_cast<char>((bits >> 16) & 0xFF);
        bytes += static_cast<char>((bits >> 8) & 0xFF);
        bytes += static_cast<char>(bits & 0xFF);
    }
    // The remainder reads a fixed number of characters, adding the bits of those in the alphabet.
    auto readBits = [&](int count) {
        unsigned bits = 0;
        for (int k = 0; k < count && pos < n; ++k) {
            const int v = SymbolValue(s[pos++]);
            if (v >= 0) bits = (bits << 6) | static_cast<unsigned>(v);
        }
        return bits;
    };
    const size_t rest = byteCount % 3;
    if (rest == 1) {
        bytes += static_cast<char>((readBits(2) >> 4) & 0xFF);
    } else if (rest == 2) {
        const unsigned bits = readBits(3) >> 2;
        bytes += static_cast<char>((bits >> 8) & 0xFF);
        bytes += static_cast<char>(bits & 0xFF);
    }
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return CString(qv::BytesToUtf16(bytes, CP_ACP));
}

CString Base64Encode(CString text) {
    const std::string bytes = qv::Utf16ToBytes(text.str(), CP_ACP);
    std::string out;
    int lineLength = 0;
    auto put = [&](char c) {
        out += c;
        if (++lineLength == 76) {
            out += "\r\n";
            lineLength = 0;
        }
    };
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned bits = (static_cast<unsigned char>(bytes[i]) << 16) |
                              (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        put(kAlphabet[(bits >> 18) & 63]);
        put(kAlphabet[(bits >> 12) & 63]);
        put(kAlphabet[(bits >> 6) & 63]);
        put(kAlphabet[bits & 63]);
    }
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        unsigned bits = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) bits |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        put(kAlphabet[(bits >> 18) & 63]);
        put(kAlphabet[(bits >> 12) & 63]);
        put(rest == 2 ? kAlphabet[(bits >> 6) & 63] : '=');
        put('=');
    }
    return CString(qv::BytesToUtf16(out, CP_ACP));
}
