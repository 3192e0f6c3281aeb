#include "platform/sys/TextLines.h"

#include "platform/base/CodePage.h"
#include "platform/sys/FileStore.h"

#include <sys/stat.h>

namespace qv {
namespace {

std::u16string DecodeByteLine(std::string_view bytes) {
    return IsValidUtf8(bytes) ? Utf8ToUtf16(bytes) : BytesToUtf16(bytes, CP_GBK);
}

std::u16string DecodeUtf16Le(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

}  // namespace

TextLines TextLines::Parse(std::string_view bytes) {
    TextLines t;
    const auto u8 = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && u8(0) == 0xFF && u8(1) == 0xFE) {
        t.m_encoding = TextEncoding::Utf16Le;
        t.m_bom = std::string(bytes.substr(0, 2));
        bytes.remove_prefix(2);
        if (bytes.size() % 2) {
            t.m_tail = std::string(bytes.substr(bytes.size() - 1));
            bytes.remove_suffix(1);
        }
        bool newlineSeen = false;
        size_t start = 0;
        const auto unit = [&](size_t i) { return static_cast<char16_t>(u8(i) | (u8(i + 1) << 8)); };
        for (size_t i = 0; i < bytes.size(); i += 2) {
            const char16_t c = unit(i);
            if (c != u'\r' && c != u'\n') continue;
            size_t end = i + 2;
            if (c == u'\r' && end + 1 < bytes.size() && unit(end) == u'\n') end += 2;
            Line line;
            line.raw = std::string(bytes.substr(start, i - start));
            line.ending = std::string(bytes.substr(i, end - i));
            line.text = DecodeUtf16Le(line.raw);
            if (!newlineSeen) t.m_newline = DecodeUtf16Le(line.ending), newlineSeen = true;
            t.m_lines.push_back(std::move(line));
            start = end;
            i = end - 2;
        }
        if (start < bytes.size()) {
            Line line;
            line.raw = std::string(bytes.substr(start));
            line.text = DecodeUtf16Le(line.raw);
            t.m_lines.push_back(std::move(line));
        }
        return t;
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        t.m_encoding = TextEncoding::Utf8Bom;
        t.m_bom = std::string(bytes.substr(0, 3));
        bytes.remove_prefix(3);
    } else {
        t.m_encoding = IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gbk;
    }
    // CR and LF never occur inside a GBK or UTF-8 character, so the bytes split as they are.
    bool newlineSeen = false;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        size_t end = i + 1;
        if (c == '\r' && end < bytes.size() && bytes[end] == '\n') ++end;
        Line line;
        line.raw = std::string(bytes.substr(start, i - start));
        line.ending = std::string(bytes.substr(i, end - i));
        line.text = DecodeByteLine(line.raw);
        if (!newlineSeen) t.m_newline = Utf8ToUtf16(line.ending), newlineSeen = true;
        t.m_lines.push_back(std::move(line));
        start = end;
        i = end - 1;
    }
    if (start < bytes.size()) {
        Line line;
        line.raw = std::string(bytes.substr(start));
        line.text = DecodeByteLine(line.raw);
        t.m_lines.push_back(std::move(line));
    }
    return t;
}

void TextLines::Set(size_t i, std::u16string text) {
    m_lines[i].text = std::move(text);
    m_lines[i].changed = true;
}

void TextLines::Insert(size_t i, std::u16string text) {
    Line line;
    line.text = std::move(text);
    line.changed = true;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(i), std::move(line));
}

void TextLines::Erase(size_t first, size_t count) {
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(first + count));
}

void TextLines::EndEveryLineWith(std::u16string_view ending) {
    m_newline = ending;
    const std::string bytes = EncodeLine(m_newline);
    for (Line& line : m_lines) line.ending = bytes;
}

std::string TextLines::EncodeLine(const std::u16string& text) const {
    switch (m_encoding) {
    case TextEncoding::Utf16Le: return EncodeText(text, TextEncoding::Utf16Le, false);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom: return Utf16ToUtf8(text);
    case TextEncoding::Gbk: {
        // GBK keeps the file readable for the programs that wrote it, but only when the line
        // reads back as written; UTF-8 holds everything else.
        std::string gbk = Utf16ToBytes(text, CP_GBK);
        if (DecodeByteLine(gbk) == text) return gbk;
        return Utf16ToUtf8(text);
    }
    }
    return Utf16ToUtf8(text);
}

std::string TextLines::Serialize() const {
    std::string out = m_bom;
    const std::string newline = EncodeLine(m_newline);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        out += line.changed ? EncodeLine(line.text) : line.raw;
        if (!line.ending.empty()) out += line.ending;
        else if (line.changed || i + 1 < m_lines.size()) out += newline;
    }
    out += m_tail;
    return out;
}

bool ReadTextLines(const std::string& nativePath, TextLines& lines) {
    lines = TextLines();
    const std::string path = PreferredReadPath(nativePath);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    lines = TextLines::Parse(bytes);
    return true;
}

}  // namespace qv
