// The workbook model: cell references, styles, sheets and their rows. Reading a package into it
// is in WorkbookRead.cpp, writing it back in WorkbookWrite.cpp.
#include "platform/office/WorkbookFile.h"

#include "platform/base/CodePage.h"
#include "platform/office/NumberFormat.h"
#include "platform/office/OfficeXml.h"
#include "platform/office/OfficeZip.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>

namespace qv::office {

// ---- references ----

std::string ColumnLetters(int column) {
    std::string name;
    if (column < 1 || column > 16384) return name;
    // Builds the letters right to left in base 26 with no zero digit, hence the n - 1 at each
    // step. For 28: (27 % 26) gives 'B', then n = 27 / 26 = 1 gives 'A', so "AB". Columns outside
    // 1..16384 give an empty string.
    for (int n = column; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
    return name;
}

int ColumnNumber(const std::string& letters) {
    // More than three letters is refused before the loop, so n cannot grow past 26^3 and overflow.
    // "XFD" comes to 24*676 + 6*26 + 4 = 16384, the last column allowed.
    if (letters.empty() || letters.size() > 3) return 0;
    int n = 0;
    for (char ch : letters) {
        char c = ch;
        // Lowercase letters count the same as uppercase, so "ab" and "AB" both give 28.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return 0;
        n = n * 26 + (c - 'A' + 1);
    }
    return n <= 16384 ? n : 0;
}

namespace {

// Parses "[$]letters[$]digits" with either part optional; returns characters used.
bool ParsePart(const std::string& s, int& row, int& column) {
    // The whole string must be consumed: an optional '$' and letters, then an optional '$' and
    // digits, with nothing after. A part that is left out reads as 0.
    std::size_t i = 0;
    if (i < s.size() && s[i] == '$') ++i;
    std::size_t j = i;
    while (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) ++j;
    column = j > i ? ColumnNumber(s.substr(i, j - i)) : 0;
    // Letters that are present but name no column, such as "XFE" or "ABCD", fail the whole part.
    // No letters at all only leaves the column at 0.
    if (j > i && column == 0) return false;
    i = j;
    if (i < s.size() && s[i] == '$') ++i;
    j = i;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
    if (j != s.size()) return false;
    row = 0;
    if (j > i) {
        // More than seven digits is refused before atoi, so the conversion cannot overflow int.
        // The range check then keeps rows to 1..1048576.
        if (j - i > 7) return false;
        row = std::atoi(s.substr(i, j - i).c_str());
        if (row < 1 || row > 1048576) return false;
    }
    // "$" alone or an empty string has neither part and fails.
    return row > 0 || column > 0;
}

}  // namespace

bool ParseCellRef(const std::string& ref, int& row, int& column) {
    // A cell reference needs both parts, so "B" and "3" are refused here even though ParsePart
    // accepts them.
    return ParsePart(ref, row, column) && row > 0 && column > 0;
}

bool ParseAreaRef(const std::string& ref, Area& area) {
    const std::size_t colon = ref.find(':');
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    // With no colon, substr(0, npos) takes the whole string, and the single part is used for both
    // ends.
    if (!ParsePart(ref.substr(0, colon), r1, c1)) return false;
    if (colon == std::string::npos) {
        r2 = r1, c2 = c1;
    } else if (!ParsePart(ref.substr(colon + 1), r2, c2)) {
        return false;
    }
    // Both ends must name the same parts, so "A1:B" and "A:3" fail.
    if ((r1 == 0) != (r2 == 0) || (c1 == 0) != (c2 == 0)) return false;
    // "A:B" becomes rows 1..1048576 and columns 1..2. "1:3" becomes rows 1..3 and columns
    // 1..16384.
    if (r1 == 0) r1 = 1, r2 = 1048576;  // whole columns
    if (c1 == 0) c1 = 1, c2 = 16384;    // whole rows
    // The ends are put in order, so "C3:A1" gives the same area as "A1:C3".
    area = {std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    return true;
}

// Column widths in characters of the maximum digit width (7 pixels at the default font) with
// 5 pixels of padding, as the spreadsheet keeps them.
double ColumnWidthToPoints(double characters) {
    // The pixel width is rounded to a whole pixel before it becomes points at 0.75 per pixel. For
    // 8.43 characters: 8.43*7 + 5 = 64.01, which rounds to 64 pixels, or 48 points. Zero or
    // negative widths give 0.
    const double pixels = std::floor(characters * 7 + 5 + 0.5);
    return characters <= 0 ? 0 : pixels * 0.75;
}

namespace {

// Indexed by colour index minus one: ColorAttrsOfIndex reads entry index - 1, and ColorIndexOf
// returns position + 1.
const unsigned kPalette[56] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
    0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99,
    0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

std::string AttrValue(const std::string& attrs, const char* name) {
    const std::string key = std::string(name) + "=\"";
    const std::size_t p = attrs.find(key);
    if (p == std::string::npos) return {};
    const std::size_t e = attrs.find('"', p + key.size());
    // The text of the first match of name="…" up to the next quote. With no closing quote, e is
    // npos and the rest of the string is taken. An absent attribute gives an empty string.
    return attrs.substr(p + key.size(), e - p - key.size());
}

}  // namespace

int ColorIndexOf(const std::string& colorAttrs) {
    const std::string indexed = AttrValue(colorAttrs, "indexed");
    if (!indexed.empty()) {
        const int i = std::atoi(indexed.c_str());
        // Indexed values 8..63 map to 1..56, and 0..7 map to 1..8, so indexed 10 gives 3. Any
        // other indexed value, and a colour with neither attribute (a theme colour, for one),
        // gives -4105.
        if (i >= 8 && i <= 63) return i - 7;
        if (i >= 0 && i < 8) return i + 1;
        return -4105;
    }
    std::string rgb = AttrValue(colorAttrs, "rgb");
    // An eight-digit value carries a leading alpha byte, which is dropped: "FFFF0000" becomes
    // "FF0000".
    if (rgb.size() == 8) rgb = rgb.substr(2);
    if (rgb.size() != 6) return -4105;
    const unsigned v = static_cast<unsigned>(std::strtoul(rgb.c_str(), nullptr, 16));
    int best = 1;
    long bestDistance = -1;
    for (int i = 0; i < 56; ++i) {
        const long dr = static_cast<long>((v >> 16) & 255) - static_cast<long>((kPalette[i] >> 16) & 255);
        const long dg = static_cast<long>((v >> 8) & 255) - static_cast<long>((kPalette[i] >> 8) & 255);
        const long db = static_cast<long>(v & 255) - static_cast<long>(kPalette[i] & 255);
        const long d = dr * dr + dg * dg + db * db;
        // Picks the palette entry at the least squared RGB distance. The strict < keeps the lowest
        // index on a tie.
        if (bestDistance < 0 || d < bestDistance) best = i + 1, bestDistance = d;
    }
    return best;
}

std::string ColorAttrsOfIndex(int index) {
    if (index < 1 || index > 56) return {};
    char buf[40];
    // Always writes an opaque alpha byte "FF" in front of the six palette digits. Indexes outside
    // 1..56 give an empty string.
    std::snprintf(buf, sizeof buf, "rgb=\"FF%06X\"", kPalette[index - 1]);
    return buf;
}

// ---- styles ----

std::string Styles::FormatCode(int xf) const {
    const int id = Format(xf).numFmtId;
    auto it = numFmts.find(id);
    if (it != numFmts.end()) return it->second;
    const std::string code = BuiltinNumberFormat(id);
    // Custom codes are looked up before the built-in table. "General" comes back as an empty
    // string, the same as a format that has no code.
    return code == "General" ? std::string() : code;
}

const CellFormat& Styles::Format(int xf) const {
    // Out-of-range indexes, negative ones included, get this default-constructed format, so the
    // reference returned is always valid.
    static const CellFormat none;
    return (xf >= 0 && xf < static_cast<int>(xfs.size())) ? xfs[static_cast<std::size_t>(xf)] : none;
}

int Styles::AddFormat(const CellFormat& f) {
    // A linear search means equal formats share one index. Each added format costs a scan of those
    // already held.
    for (std::size_t i = 0; i < xfs.size(); ++i)
        if (xfs[i] == f) return static_cast<int>(i);
    xfs.push_back(f);
    return static_cast<int>(xfs.size() - 1);
}

int Styles::AddFont(const FontSpec& f) {
    for (std::size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i] == f) return static_cast<int>(i);
    fonts.push_back(f);
    return static_cast<int>(fonts.size() - 1);
}

int Styles::AddBorder(const BorderSpec& b) {
    for (std::size_t i = 0; i < borders.size(); ++i)
        if (borders[i] == b) return static_cast<int>(i);
    borders.push_back(b);
    return static_cast<int>(borders.size() - 1);
}

int Styles::NumFmtId(const std::string& code) {
    if (code.empty() || code == "General") return 0;
    // Only the built-in formats every reader shows alike; dates and currencies are written out,
    // since readers show their built-in ids in their own locale.
    for (int id : {1, 2, 3, 4, 9, 10, 11, 49})
        if (BuiltinNumberFormat(id) == code) return id;
    // A new code takes an id one past the highest custom id, never below 164. With ids {164, 170}
    // present, the next is 171. A code already held returns its existing id.
    int next = 164;
    for (const auto& [id, c] : numFmts) {
        if (c == code) return id;
        next = std::max(next, id + 1);
    }
    numFmts[next] = code;
    return next;
}

void Styles::TakeBackBuiltinFormats() {
    static const std::pair<const char*, int> kConverted[] = {
        {"[$-409]m/d/yyyy", 14},
        {"[$-409]m/d/yyyy\\ h:mm", 22},
    };
    // Cell formats are pointed at the built-in id before the custom entry is erased. erase returns
    // the following entry, so the loop never touches an erased node.
    for (auto it = numFmts.begin(); it != numFmts.end();) {
        int builtin = -1;
        for (const auto& [code, id] : kConverted)
            if (it->second == code) builtin = id;
        if (builtin < 0) {
            ++it;
            continue;
        }
        for (CellFormat& f : xfs)
            if (f.numFmtId == it->first) f.numFmtId = builtin;
        it = numFmts.erase(it);
    }
}

// ---- sheets ----

namespace {

// The comparator for lower_bound within a row; it compares only the column, because a row's
// entries are kept sorted by column.
bool ColumnBefore(const CellRows::Entry& e, int c) { return e.first.second < c; }

}  // namespace

const Cell* CellRows::Find(int r, int c) const {
    auto row = rows_.find(r);
    if (row == rows_.end()) return nullptr;
    // Binary search, which relies on At inserting each row's cells in column order.
    auto it = std::lower_bound(row->second.begin(), row->second.end(), c, ColumnBefore);
    return it != row->second.end() && it->first.second == c ? &it->second : nullptr;
}

Cell* CellRows::Find(int r, int c) { return const_cast<Cell*>(std::as_const(*this).Find(r, c)); }

Cell& CellRows::At(int r, int c) {
    std::vector<Entry>& row = rows_[r];
    // Cells mostly come in order: the row's end first.
    auto it = row.empty() || row.back().first.second < c ? row.end() : std::lower_bound(row.begin(), row.end(), c, ColumnBefore);
    if (it != row.end() && it->first.second == c) return it->second;
    // size_ grows only for a new entry. The insert may move the row's other cells in memory.
    ++size_;
    return row.insert(it, Entry{{r, c}, Cell{}})->second;
}

CellRows::const_iterator CellRows::upper_bound(const Position& at) const {
    auto row = rows_.lower_bound(at.first);
    // When row at.first has no entry, the first cell of the next row with cells is the answer.
    if (row == rows_.end() || row->first != at.first) return {row, rows_.end(), 0};
    auto it = std::lower_bound(row->second.begin(), row->second.end(), at.second + 1, ColumnBefore);
    // When the index equals the row's size, the iterator's SkipEmpty moves it on to the next
    // nonempty row.
    return {row, rows_.end(), static_cast<std::size_t>(it - row->second.begin())};
}

void CellRows::Reserve(int r, std::size_t n) {
    // rows_[r] creates the row even when n is 0. Iterators skip empty rows, and Find simply finds
    // no cell in one.
    std::vector<Entry>& row = rows_[r];
    row.reserve(row.size() + n);
}

void CellRows::InsertRow(int r) {
    std::map<int, std::vector<Entry>> moved;
    for (auto& [number, row] : rows_) {
        // The renumbering keeps row numbers ascending, so each emplace_hint at end() is correct.
        // Each entry's stored row is updated so that its position still matches its key.
        const int to = number >= r ? number + 1 : number;
        for (Entry& e : row) e.first.first = to;
        moved.emplace_hint(moved.end(), to, std::move(row));
    }
    rows_ = std::move(moved);
}

void CellRows::DeleteRow(int r) {
    std::map<int, std::vector<Entry>> moved;
    for (auto& [number, row] : rows_) {
        if (number == r) {
            // The deleted row's cells leave the count, and the row itself is not carried over.
            size_ -= row.size();
            continue;
        }
        const int to = number > r ? number - 1 : number;
        for (Entry& e : row) e.first.first = to;
        moved.emplace_hint(moved.end(), to, std::move(row));
    }
    rows_ = std::move(moved);
}

Cell* Sheet::Find(int r, int c) { return cells.Find(r, c); }

const Cell* Sheet::Find(int r, int c) const { return cells.Find(r, c); }

bool Sheet::ConditionalNumberFormat::Holds(double v) const {
    // lo and hi let "between" accept bounds in either order. The single-value comparisons use
    // first only, and an unknown comparison never holds.
    const double lo = std::min(first, second), hi = std::max(first, second);
    if (comparison == "between") return v >= lo && v <= hi;
    if (comparison == "notBetween") return v < lo || v > hi;
    if (comparison == "equal") return v == first;
    if (comparison == "notEqual") return v != first;
    if (comparison == "greaterThan") return v > first;
    if (comparison == "lessThan") return v < first;
    if (comparison == "greaterThanOrEqual") return v >= first;
    if (comparison == "lessThanOrEqual") return v <= first;
    return false;
}

// Of the rules that hold, the first in priority gives its number format.
const std::string* Sheet::ConditionalNumberFormatAt(int r, int c, double value) const {
    const ConditionalNumberFormat* found = nullptr;
    for (const ConditionalNumberFormat& f : conditionalNumberFormats) {
        // A lower priority value wins. A rule whose priority is not below the current winner's is
        // skipped before its areas are tested, so on a tie the earlier rule stays. Rules with
        // priorities 2 and then 1 that both hold give the format of priority 1.
        if (found && found->priority <= f.priority) continue;
        const bool inside = std::any_of(f.areas.begin(), f.areas.end(), [&](const Area& a) { return r >= a.r1 && r <= a.r2 && c >= a.c1 && c <= a.c2; });
        if (inside && f.Holds(value)) found = &f;
    }
    return found ? &found->code : nullptr;
}

Area Sheet::Used() const {
    // With no cells the answer is A1 even when merges exist, because merges are only looked at
    // after this check.
    if (cells.empty()) return {1, 1, 1, 1};
    // The bounds start inverted, so the first cell sets all four.
    Area a{1048576, 16384, 1, 1};
    for (const auto& [pos, cell] : cells) {
        a.r1 = std::min(a.r1, pos.first), a.r2 = std::max(a.r2, pos.first);
        a.c1 = std::min(a.c1, pos.second), a.c2 = std::max(a.c2, pos.second);
    }
    for (const Area& m : merges) {
        a.r1 = std::min(a.r1, m.r1), a.r2 = std::max(a.r2, m.r2);
        a.c1 = std::min(a.c1, m.c1), a.c2 = std::max(a.c2, m.c2);
    }
    return a;
}

void Sheet::ForgetRelationships() {
    partName.clear();
    // Only kept elements with these local names are dropped; the other kept elements stay with the
    // copy.
    std::erase_if(keptElements, [](const auto& e) {
        for (const char* name : {"drawing", "legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "controls", "tableParts", "hyperlinks"})
            if (e.first == name) return true;
        return false;
    });
}

double Sheet::RowHeight(int r) const {
    auto it = rowHeights.find(r);
    return it == rowHeights.end() ? defaultRowHeight : it->second;
}

double Sheet::ColumnWidth(int c) const {
    auto it = columnWidths.find(c);
    return it == columnWidths.end() ? defaultColumnWidth : it->second;
}

const Area* Sheet::MergeAt(int r, int c) const {
    for (const Area& m : merges)
        if (m.Contains(r, c)) return &m;
    return nullptr;
}

void Sheet::InsertRow(int r) {
    cells.InsertRow(r);
    std::map<int, double> heights;
    for (const auto& [row, h] : rowHeights) heights[row >= r ? row + 1 : row] = h;
    rowHeights = std::move(heights);
    std::map<int, std::string> attributes;
    for (auto& [row, a] : rowAttributes) attributes[row >= r ? row + 1 : row] = std::move(a);
    rowAttributes = std::move(attributes);
    for (Area& m : merges) {
        // Merges at or below row r move down whole, and a merge that spans r grows: rows 3–5 with
        // a row inserted at 4 become 3–6. Formula texts are not rewritten, only flagged.
        if (m.r1 >= r) ++m.r1, ++m.r2;
        else if (m.r2 >= r) ++m.r2;
    }
    formulasShifted = true;
}

void Sheet::DeleteRow(int r) {
    cells.DeleteRow(r);
    std::map<int, double> heights;
    for (const auto& [row, h] : rowHeights)
        if (row != r) heights[row > r ? row - 1 : row] = h;
    rowHeights = std::move(heights);
    std::map<int, std::string> attributes;
    for (auto& [row, a] : rowAttributes)
        if (row != r) attributes[row > r ? row - 1 : row] = std::move(a);
    rowAttributes = std::move(attributes);
    std::vector<Area> kept;
    for (Area m : merges) {
        // A merge lying only in row r goes. One that starts or ends at r, or spans it, loses a
        // row: rows 4–5 with row 4 deleted become 4–4.
        if (m.r1 == r && m.r2 == r) continue;
        if (m.r1 > r) --m.r1, --m.r2;
        else if (m.r2 >= r) --m.r2;
        // A merge shrunk to a single cell is dropped. A3:A4 with row 4 deleted becomes A3:A3 and
        // is removed.
        if (m.r1 == m.r2 && m.c1 == m.c2) continue;
        kept.push_back(m);
    }
    merges = std::move(kept);
    formulasShifted = true;
}

}  // namespace qv::office
