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

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class TextLines {
public:
    TextLines() = default;
    static TextLines Parse(std::string_view bytes);
    // As Parse, keeping the bytes given rather than a copy.
    static TextLines Parse(std::string&& bytes);

    size_t size() const { return m_lines.size(); }
    // The text of the line, decoded as it is asked for.
    std::u16string operator[](size_t i) const;
    // The file's own kind: UTF-16LE, UTF-8 with BOM, UTF-8 (every line valid) or GBK (not all).
    TextEncoding Encoding() const { return m_encoding; }

    void Set(size_t i, std::u16string text);
    void Insert(size_t i, std::u16string text);
    void Erase(size_t first, size_t count = 1);
    // Every line, the last included, ends with this text from now on (in the file's encoding).
    void EndEveryLineWith(std::u16string_view ending);

    std::string Serialize() const;

private:
    // A settings file may hold millions of lines: each costs one word beside the file's bytes.
    // A line as read is where it starts in the bytes (its end and line end are found there); a
    // changed or new line is its text among m_changed and the line end it had (as read, none
    // for a new one).
    enum Ending : std::uint64_t { kNone, kLf, kCrLf, kCr };
    static constexpr std::uint64_t kChanged = std::uint64_t{1} << 63;
    static constexpr int kEndingShift = 61;
    static constexpr std::uint64_t kIndexMask = (std::uint64_t{1} << kEndingShift) - 1;
    using Line = std::uint64_t;
    static Line ChangedLine(std::uint64_t textIndex, Ending ending) {
        return kChanged | (static_cast<std::uint64_t>(ending) << kEndingShift) | textIndex;
    }
    void Split();
    // The bytes of a line as read (without its line end) and its line end.
    std::string_view RawOf(Line line, Ending* ending) const;
    std::u16string Decode(std::string_view raw) const;
    std::string EncodeLine(const std::u16string& text) const;
    std::string EndingBytes(Ending ending) const;

    TextEncoding m_encoding = TextEncoding::Utf8;
    std::string m_bytes;   // the file as read, its BOM and an odd last byte of a UTF-16 file included
    size_t m_begin = 0;    // where the lines start (after the BOM)
    size_t m_end = 0;      // where they end (before an odd last byte of a UTF-16 file)
    std::u16string m_newline = u"\r\n";
    bool m_uniformEndings = false;  // every line ends with m_newline
    std::vector<Line> m_lines;
    std::vector<std::u16string> m_changed;
};

// The lines of a file (its per-user copy when there is one, FileStore.h); false when it
// cannot be read (lines then empty).
bool ReadTextLines(const std::string& nativePath, TextLines& lines);

}  // namespace qv
