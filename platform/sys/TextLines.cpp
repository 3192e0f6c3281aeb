/*
 * Keeps the file's bytes whole and stands for each line by one 64-bit word. For a line as read,
 * the word is its offset into those bytes. Once the line is set or inserted, the word is a flagged
 * index into the changed texts, plus the line end it had. Parsing picks the encoding from the BOM
 * or from whole-file validity and records where every line starts, and reading a line decodes its
 * bytes only then. Serializing walks the words in order, copying untouched lines verbatim and
 * encoding changed ones.
 */
#include "platform/sys/TextLines.h"

#include "platform/base/CodePage.h"
#include "platform/sys/FileStore.h"

#include <sys/stat.h>

#include <utility>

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

TextLines TextLines::Parse(std::string_view bytes) { return Parse(std::string(bytes)); }

TextLines TextLines::Parse(std::string&& bytes) {
    TextLines t;
    t.m_bytes = std::move(bytes);
    t.Split();
    return t;
}

void TextLines::Split() {
    const std::string_view bytes = m_bytes;
    const auto u8 = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    m_begin = 0;
    m_end = bytes.size();
    if (bytes.size() >= 2 && u8(0) == 0xFF && u8(1) == 0xFE) {
        m_encoding = TextEncoding::Utf16Le;
        m_begin = 2;
        // The odd last byte of a UTF-16 file is left out of the lines; Serialize appends it back
        // after them.
        if ((m_end - m_begin) % 2) --m_end;
    } else if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        m_encoding = TextEncoding::Utf8Bom;
        m_begin = 3;
    } else {
        // The encoding is judged on the whole file here, yet each line is still decoded on its own
        // when read.
        m_encoding = IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Gbk;
    }
    // CR and LF never occur inside a GBK or UTF-8 character, so the bytes split as they are.
    const size_t step = m_encoding == TextEncoding::Utf16Le ? 2 : 1;
    const auto unit = [&](size_t i) {
        return step == 2 ? static_cast<char16_t>(u8(i) | (u8(i + 1) << 8)) : static_cast<char16_t>(u8(i));
    };
    // Each line begins where the last one ended; counted first, so the list takes no more room
    // than the lines need.
    const auto eachLine = [&](auto&& atLine) {
        size_t start = m_begin;
        for (size_t i = m_begin; i < m_end; i += step) {
            const char16_t c = unit(i);
            if (c != u'\r' && c != u'\n') continue;
            size_t end = i + step;
            if (c == u'\r' && end < m_end && unit(end) == u'\n') end += step;
            atLine(start, i, end);
            start = end;
            // Resumes at the unit after the line end, so a CR LF pair counts once: for "a\r\nb\nc"
            // the lines start at 0, 3 and 5.
            i = end - step;
        }
        // Text after the last line end is one more line; a file ending in a line end gets no empty
        // last line.
        if (start < m_end) atLine(start, m_end, m_end);
    };
    size_t count = 0;
    eachLine([&](size_t, size_t, size_t) { ++count; });
    m_lines.clear();
    m_lines.reserve(count);
    bool newlineSeen = false;
    eachLine([&](size_t start, size_t lineEnd, size_t end) {
        m_lines.push_back(static_cast<Line>(start));
        if (!newlineSeen && end > lineEnd) {
            // The first line end in the file becomes the newline for new lines; a file with none
            // keeps CR LF.
            m_newline = (end - lineEnd) / step == 2 ? u"\r\n" : unit(lineEnd) == u'\n' ? u"\n" : u"\r";
            newlineSeen = true;
        }
    });
}

std::string_view TextLines::RawOf(Line line, Ending* ending) const {
    const size_t step = m_encoding == TextEncoding::Utf16Le ? 2 : 1;
    const auto unit = [&](size_t i) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(m_bytes[k]); };
        return step == 2 ? static_cast<char16_t>(b(i) | (b(i + 1) << 8)) : static_cast<char16_t>(b(i));
    };
    const size_t start = static_cast<size_t>(line);
    size_t i = start;
    while (i < m_end && unit(i) != u'\r' && unit(i) != u'\n') i += step;
    if (ending) {
        if (i >= m_end) *ending = kNone;
        else if (unit(i) == u'\n') *ending = kLf;
        else *ending = i + step < m_end && unit(i + step) == u'\n' ? kCrLf : kCr;
    }
    return std::string_view(m_bytes).substr(start, i - start);
}

std::u16string TextLines::Decode(std::string_view raw) const {
    return m_encoding == TextEncoding::Utf16Le ? DecodeUtf16Le(raw) : DecodeByteLine(raw);
}

std::u16string TextLines::operator[](size_t i) const {
    const Line line = m_lines[i];
    if (line & kChanged) return m_changed[static_cast<size_t>(line & kIndexMask)];
    return Decode(RawOf(line, nullptr));
}

void TextLines::Set(size_t i, std::u16string text) {
    const Line line = m_lines[i];
    if (line & kChanged) {
        m_changed[static_cast<size_t>(line & kIndexMask)] = std::move(text);
        return;
    }
    Ending ending = kNone;
    // The line's original ending is stored with the new text, so Serialize writes the same line
    // end after it.
    RawOf(line, &ending);
    m_changed.push_back(std::move(text));
    m_lines[i] = ChangedLine(m_changed.size() - 1, ending);
}

void TextLines::Insert(size_t i, std::u16string text) {
    m_changed.push_back(std::move(text));
    // A new line has no ending of its own, and Serialize gives it the file's newline; i may equal
    // size() to append.
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(i), ChangedLine(m_changed.size() - 1, kNone));
}

void TextLines::Erase(size_t first, size_t count) {
    // Removes only the line words; their bytes or texts stay stored but are no longer written.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(first),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(first + count));
}

void TextLines::EndEveryLineWith(std::u16string_view ending) {
    m_newline = ending;
    m_uniformEndings = true;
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
        // The round trip uses the same per-line decoding as reading, so ASCII and any text GBK
        // holds exactly stay GBK, while a character GBK lacks falls back to UTF-8.
        if (DecodeByteLine(gbk) == text) return gbk;
        return Utf16ToUtf8(text);
    }
    }
    return Utf16ToUtf8(text);
}

std::string TextLines::EndingBytes(Ending ending) const {
    switch (ending) {
    // Encoded like text, so in a UTF-16 file each CR or LF takes two bytes.
    case kLf: return EncodeLine(u"\n");
    case kCrLf: return EncodeLine(u"\r\n");
    case kCr: return EncodeLine(u"\r");
    case kNone: break;
    }
    return {};
}

std::string TextLines::Serialize() const {
    std::string out = m_bytes.substr(0, m_begin);
    const std::string newline = EncodeLine(m_newline);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line line = m_lines[i];
        const bool changed = (line & kChanged) != 0;
        Ending ending = kNone;
        if (changed) {
            out += EncodeLine(m_changed[static_cast<size_t>(line & kIndexMask)]);
            ending = static_cast<Ending>((line >> kEndingShift) & 3);
        } else {
            out += RawOf(line, &ending);
        }
        if (m_uniformEndings) out += newline;
        else if (ending != kNone) out += EndingBytes(ending);
        else if (changed || i + 1 < m_lines.size()) out += newline;
    }
    // Restores the odd trailing byte of a UTF-16 file.
    out.append(m_bytes, m_end, std::string::npos);
    return out;
}

bool ReadTextLines(const std::string& nativePath, TextLines& lines) {
    lines = TextLines();
    // PreferredReadPath picks the per-user copy when there is one, and anything that is not a
    // regular file reads as false.
    const std::string path = PreferredReadPath(nativePath);
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) return false;
    lines = TextLines::Parse(std::move(bytes));
    return true;
}

}  // namespace qv
