// A text file (settings files, text lists) as lines that can be changed one at a time and
// written back: lines left alone are written back byte for byte as they were read, so a rewrite
// never touches text it did not mean to change.
//
// Lines end at CR LF, LF or a lone CR. Encodings: a UTF-16LE file (BOM) stays UTF-16LE, a UTF-8
// file with BOM stays UTF-8. Without a BOM each line is read on its own: as UTF-8 when its bytes
// are valid UTF-8, else as GBK (the "ANSI" code page), so one stray byte affects only its own
// line. A changed line of such a file is written in GBK when the file is not all UTF-8 and GBK
// holds the line exactly, else in UTF-8, which holds every text: nothing written is lost.
// A new file is UTF-8 with CR LF line ends.
#pragma once

#include "platform/sys/TextEncoding.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TextLines {
public:
    TextLines() = default;
    static TextLines Parse(std::string_view bytes);

    size_t size() const { return m_lines.size(); }
    const std::u16string& operator[](size_t i) const { return m_lines[i].text; }
    // The file's own kind: UTF-16LE, UTF-8 with BOM, UTF-8 (every line valid) or GBK (not all).
    TextEncoding Encoding() const { return m_encoding; }

    void Set(size_t i, std::u16string text);
    void Insert(size_t i, std::u16string text);
    void Erase(size_t first, size_t count = 1);
    // Every line, the last included, ends with this text from now on (in the file's encoding).
    void EndEveryLineWith(std::u16string_view ending);

    std::string Serialize() const;

private:
    struct Line {
        std::string raw;     // the bytes of the line as read, without its line end
        std::string ending;  // the bytes of its line end as read (empty for a last line without one)
        std::u16string text;
        bool changed = false;
    };
    std::string EncodeLine(const std::u16string& text) const;

    TextEncoding m_encoding = TextEncoding::Utf8;
    std::string m_bom;
    std::string m_tail;  // an odd last byte of a UTF-16 file: no character, kept as it was
    std::u16string m_newline = u"\r\n";
    std::vector<Line> m_lines;
};

// The lines of a file (its per-user copy when there is one, FileStore.h); false when it
// cannot be read (lines then empty).
bool ReadTextLines(const std::string& nativePath, TextLines& lines);

}  // namespace qv
