/*
 * Text conversions built on a few private helpers. IsAsciiAlnum decides what passes unescaped,
 * HexValue and kHex read and write hexadecimal digits, Slice cuts an optional prefix of a C
 * string, and NewBuffer returns each result as a fresh, terminated new[] buffer. The encoders work
 * per UTF-16 code unit, and the code-page functions go through qv's byte and UTF-16 conversions.
 * Only UrlEncode keeps shared state: a table of escapes built once under std::call_once.
 */
#include "common/UrlHelpers.h"

#include "platform/base/CodePage.h"

#include <array>
#include <cstring>
#include <mutex>

namespace {

const char16_t kHex[] = u"0123456789ABCDEF";

bool IsAsciiAlnum(unsigned c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// -1 for a character that is no hexadecimal digit.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

char16_t* NewBuffer(const std::u16string& s) {
    char16_t* buffer = new char16_t[s.size() + 1];
    std::memcpy(buffer, s.data(), s.size() * sizeof(char16_t));
    buffer[s.size()] = 0;
    return buffer;
}

// Null gives empty text. A length of zero, or one not less than the text's length, keeps all of
// it, so length 3 of "abcdef" gives "abc".
std::u16string Slice(const char16_t* text, int length) {
    if (!text) return std::u16string();
    std::u16string s = text;
    if (length > 0 && static_cast<size_t>(length) < s.size()) s.resize(length);
    return s;
}

constexpr char16_t kShift = 3;

}  // namespace

CString UrlEncode(CString text) {
    // The escapes of all 256 byte values, made once.
    static std::array<std::string, 256> escapes;
    static std::once_flag once;
    std::call_once(once, [] {
        for (int b = 0; b < 256; ++b) {
            escapes[b] = "%";
            escapes[b] += static_cast<char>(kHex[b >> 4]);
            escapes[b] += static_cast<char>(kHex[b & 15]);
        }
    });
    std::string out;
    for (char16_t c : text.str()) {
        // The c != 0 test is needed because strchr finds the terminating zero, which would
        // otherwise let a zero character through unescaped.
        if (IsAsciiAlnum(c) || (c < 128 && std::strchr("-_.!~*'()", static_cast<char>(c)) && c != 0)) {
            out += static_cast<char>(c);
        } else if (c == u' ') {
            out += '+';
        } else if (c < 128) {
            out += escapes[c];
        } else if (c < 2048) {
            out += escapes[0xC0 | (c >> 6)];
            out += escapes[0x80 | (c & 0x3F)];
        } else {
            out += escapes[0xE0 | (c >> 12)];
            out += escapes[0x80 | ((c >> 6) & 0x3F)];
            out += escapes[0x80 | (c & 0x3F)];
        }
    }
    return CString::FromUtf8(out);
}

CString UrlEncodeLowBytes(CString text) {
    CString out;
    for (char16_t c : text.str()) {
        // Each code unit is judged by its low byte alone. A kept letter or digit is copied whole;
        // the rest become "+" (blank and 9..13) or "%" with the low byte's two digits.
        const unsigned low = c & 0xFF;
        if (IsAsciiAlnum(low)) {
            out += c;
        } else if (low == ' ' || (low >= 9 && low <= 13)) {
            out += u'+';
        } else {
            out += u'%';
            out += kHex[low >> 4];
            out += kHex[low & 15];
        }
    }
    return out;
}

char16_t* EscapeNonAlnum(const char16_t* text, int length) {
    CString out;
    for (char16_t c : Slice(text, length)) {
        if (IsAsciiAlnum(c)) {
            out += c;
        } else {
            // The whole code unit is printed, so a unit above 0xFF gives more than two digits:
            // 0x4E2D becomes "%4E2D".
            out.AppendFormat(u"%%%02X", static_cast<unsigned>(c));
        }
    }
    return NewBuffer(out.str());
}

char16_t* UnescapePercent(const char16_t* text, int length) {
    const std::u16string s = Slice(text, length);
    std::u16string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only a pair of hexadecimal digits is an escape: "%zz" would otherwise decode to a
        // zero character that cuts the text short.
        if (s[i] == u'%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
            // Each escape yields one code unit of 0..255; bytes are not joined into UTF-8
            // characters.
            out += static_cast<char16_t>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return NewBuffer(out);
}

char16_t* DecodeUnicodeEscapes(const char16_t* text) {
    const std::u16string s = text ? text : u"";
    std::u16string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 6 < s.size() && (s[i + 1] == u'U' || s[i + 1] == u'u') && s[i + 2] == u'+') {
            int value = 0;
            bool ok = true;
            for (int k = 3; k < 7; ++k) {
                const int v = HexValue(s[i + k]);
                if (v < 0) ok = false;
                value = value * 16 + (v < 0 ? 0 : v);
            }
            if (ok) {
                out += static_cast<char16_t>(value);
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return NewBuffer(out);
}

int HexPairValue(char16_t high, char16_t low) {
    const int h = HexValue(high);
    const int l = HexValue(low);
    // A non-digit counts as 0: ('G', '1') gives 1.
    return (h < 0 ? 0 : h) * 16 + (l < 0 ? 0 : l);
}

char16_t HexDigitChar(int value) { return kHex[value & 15]; }

void HexToBytes(CString hex, CByteArray* out) {
    if (!out) return;
    auto digit = [](char16_t c) -> int {
        if (c <= u'9') return c - u'0';
        // Lower-case digits are hexadecimal too; "a" would otherwise count as 42.
        if (c >= u'a' && c <= u'f') return c - u'a' + 10;
        return c - 55;
    };
    // Digits are read in pairs and appended to out. An odd last digit is dropped, and upper-case
    // letters map through c - 55, so 'A' gives 10.
    for (int i = 0; i + 1 < hex.GetLength(); i += 2)
        out->Add(static_cast<BYTE>((digit(hex[i]) << 4) + digit(hex[i + 1])));
}

CString ColumnLetters(int column) {
    if (column < 1 || column > 702) return CString();
    if (column <= 26) return CString(static_cast<char16_t>(u'A' + column - 1));
    CString s;
    // 28 gives (27 / 26) - 1 = 0, "A", and 27 % 26 = 1, "B": "AB". 702 gives "ZZ".
    s += static_cast<char16_t>(u'A' + (column - 1) / 26 - 1);
    s += static_cast<char16_t>(u'A' + (column - 1) % 26);
    return s;
}

std::string ConvertCodePage(const std::string& bytes, UINT sourceCodePage, UINT targetCodePage) {
    return qv::Utf16ToBytes(qv::BytesToUtf16(bytes, sourceCodePage), targetCodePage);
}

int AnsiToWide(const char* ansi, char16_t** out) {
    if (!ansi || !out) return 0;
    const std::u16string wide = qv::BytesToUtf16(ansi, CP_ACP);
    *out = NewBuffer(wide);
    // The count includes the terminating zero.
    return static_cast<int>(wide.size()) + 1;
}

int WideToAnsiBuffer(CString text, char* buffer, int size) {
    if (!buffer || size <= 0) return 0;
    const std::string bytes = qv::Utf16ToBytes(text.str(), CP_ACP);
    int n = static_cast<int>(bytes.size());
    if (n > size) {
        n = size;
        // Never keep the first half of a double-byte character.
        int i = 0;
        // A byte of 0x81 or above is taken as the lead of a two-byte character. For bytes 0x41
        // 0x82 0x41 and size 2, the walk stops at 1, so only one byte is copied.
        while (i < n) {
            const int step = (static_cast<unsigned char>(bytes[i]) >= 0x81 && i + 1 < static_cast<int>(bytes.size())) ? 2 : 1;
            if (i + step > n) break;
            i += step;
        }
        n = i;
    }
    std::memcpy(buffer, bytes.data(), n);
    // The buffer is terminated only when room is left; the return value is the number of bytes
    // copied.
    if (n < size) buffer[n] = 0;
    return n;
}

CString ShiftTextUp(CString text) {
    // Each code unit moves up by kShift, wrapping within 16 bits; ShiftTextDown moves it back.
    for (char16_t& c : text.str()) c = static_cast<char16_t>(c + kShift);
    return text;
}

CString ShiftTextDown(CString text) {
    for (char16_t& c : text.str()) c = static_cast<char16_t>(c - kShift);
    return text;
}
