// A workbook as the object model works on it: sheets of cells with values, number formats,
// fonts, borders and alignment, merged areas, row heights, column widths and print titles,
// read from and written to an Office Open XML package (.xlsx, .xltx, .xlsm). Texts are UTF-8.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv::office {

// The main namespace of a Strict workbook: one read in it is written back in it.
inline constexpr const char* kStrictSpreadsheetNamespace = "http://purl.oclc.org/ooxml/spreadsheetml/main";

// The most a workbook may take in memory while it is read and once read: its shared strings,
// its cell formats and the cells of its sheets (copies of a part that several sheets name
// included), and the parse trees of the parts read whole, counted as they are read. 32 times the
// unpacked package and 1024 times the file, at least 64 MiB, at most 1 GiB: a workbook's model
// takes a few times its XML, and a real workbook's XML packs far less than 30 to 1, so a small
// file cannot make the model grow without end.
constexpr std::size_t kMaxWorkbookBytes = std::size_t{1} << 30;
inline std::size_t WorkbookBudget(std::size_t packageBytes, std::size_t fileBytes) {
    auto scaled = [](std::size_t n, std::size_t factor) { return n > kMaxWorkbookBytes / factor ? kMaxWorkbookBytes : n * factor; };
    const std::size_t budget = std::min(scaled(packageBytes, 32), scaled(fileBytes, 1024));
    return std::max(budget, std::size_t{64} << 20);
}

struct FontSpec {
    std::string name = "宋体";
    double size = 11;
    bool bold = false, italic = false, underline = false;
    // The colour element as read ("rgb=\"FFFF0000\"", "theme=\"1\"", "indexed=\"10\""); empty: automatic.
    std::string color;
    // The underline's kind when not single ("double", "singleAccounting"...), and the font's other
    // elements as read (strikethrough, super- and subscript, outline, shadow, family, charset,
    // scheme), written back as they were.
    std::string underlineStyle;
    std::string effects;
    bool operator==(const FontSpec&) const = default;
};

// Edge styles by their file names ("thin", "medium", "double"...); empty: no line.
struct BorderSpec {
    std::string left, right, top, bottom;
    // Each edge's colour element as read (empty: automatic), the diagonal edge and the border's
    // own attributes (diagonalUp...) as read.
    std::string leftColor, rightColor, topColor, bottomColor;
    std::string diagonal, attributes;
    bool operator==(const BorderSpec&) const = default;
};

struct CellFormat {
    int numFmtId = 0, fontId = 0, fillId = 0, borderId = 0;
    std::string horizontal, vertical;
    bool wrap = false;
    int xfId = 0;  // the cell style it is based on
    // Kept as read: the alignment's other attributes (indent, shrinkToFit, textRotation...), the
    // cell protection element, and the format's other attributes (quotePrefix, applyProtection...).
    std::string alignmentExtra, protection, attributes;
    bool operator==(const CellFormat&) const = default;
};

struct Styles {
    std::map<int, std::string> numFmts;  // custom number formats, id 164 and up
    std::vector<FontSpec> fonts{FontSpec{}};
    std::vector<std::string> fills{"<fill><patternFill patternType=\"none\"/></fill>", "<fill><patternFill patternType=\"gray125\"/></fill>"};
    std::vector<BorderSpec> borders{BorderSpec{}};
    std::vector<CellFormat> xfs{CellFormat{}};
    std::string rootAttributes;  // the part root's namespace declarations, for the kept elements
    std::string differentialFormats;  // the file's <dxfs> as read (conditional formats use them)
    // The number format code of each of those formats; empty where it has none.
    std::vector<std::string> differentialNumberFormats;
    // The file's cell styles, their base formats, its colour palette, table styles and
    // extensions, as read; empty: ours.
    std::string cellStyleXfs, cellStyles, colors, tableStyles, extensions;

    std::string FormatCode(int xf) const;
    const CellFormat& Format(int xf) const;
    int AddFormat(const CellFormat& f);
    int AddFont(const FontSpec& f);
    int AddBorder(const BorderSpec& b);
    int NumFmtId(const std::string& code);
    // The formats the legacy-file converter (in its US English profile) writes for the built-in
    // short date and short date with time become those built-in ids again, so a converted .xls
    // shows its dates as the .xlsx of the same workbook ("2001/1/1", not "1/1/2001").
    void TakeBackBuiltinFormats();
};

// A value held once and shared, read-only, by the copies of whatever holds it: one pointer in
// place, none when there is no value.
template <class T>
class SharedValue {
public:
    SharedValue() = default;
    SharedValue(T&& value) : block_(new Block{{1}, std::move(value)}) {}
    SharedValue(const T& value) : SharedValue(T(value)) {}
    SharedValue(const SharedValue& other) noexcept : block_(other.block_) {
        if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    SharedValue(SharedValue&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    SharedValue& operator=(SharedValue other) noexcept {
        std::swap(block_, other.block_);
        return *this;
    }
    ~SharedValue() { reset(); }

    void reset() {
        if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
        block_ = nullptr;
    }
    explicit operator bool() const { return block_ != nullptr; }
    const T& operator*() const { return block_->value; }
    const T* operator->() const { return &block_->value; }
    long use_count() const { return block_ ? block_->refs.load(std::memory_order_relaxed) : 0; }

private:
    struct Block {
        std::atomic<long> refs;
        T value;
    };
    Block* block_ = nullptr;
};

// A cell's text, shared by the copies of a cell and by the cells that show the same item of the
// workbook's strings rather than copied into each.
class CellText {
public:
    CellText() = default;
    CellText(std::string&& text) {
        if (!text.empty()) value_ = SharedValue<std::string>(std::move(text));
    }
    CellText(const std::string& text) : CellText(std::string(text)) {}
    CellText(const char* text) : CellText(std::string(text)) {}

    const std::string& str() const { return value_ ? *value_ : None(); }
    operator const std::string&() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return !value_; }
    std::size_t size() const { return str().size(); }
    char front() const { return str().front(); }
    char back() const { return str().back(); }
    void clear() { value_.reset(); }

    friend bool operator==(const CellText& a, const CellText& b) { return a.str() == b.str(); }
    friend bool operator==(const CellText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const CellText& a, const char* b) { return a.str() == b; }
    friend std::ostream& operator<<(std::ostream& out, const CellText& t) { return out << t.str(); }

private:
    static const std::string& None() {
        static const std::string empty;
        return empty;
    }
    SharedValue<std::string> value_;
};

// A cell as a sheet holds a million of them: the value in place (a number unboxed, a text), and
// what only formula and rich-text cells carry held apart, shared between copies.
struct Cell {
    enum Type : unsigned char { Blank, Number, String, Boolean, Error };
    Type type = Blank;
    bool cached = true;   // false: a formula whose result the file does not hold
    int style = 0;
    double number = 0;
    CellText text;        // String and Error values

    // The formula text (empty when none), the formula element's raw attributes (shared
    // formulas), and a string's formatted runs as read (<r> elements) while text is theirs.
    struct Extra {
        std::string formula, formulaAttrs, rich;
    };
    SharedValue<Extra> extra;
    const std::string& Formula() const { return extra ? extra->formula : None(); }
    const std::string& FormulaAttrs() const { return extra ? extra->formulaAttrs : None(); }
    const std::string& Rich() const { return extra ? extra->rich : None(); }

private:
    static const std::string& None() {
        static const std::string empty;
        return empty;
    }
};

struct Area {
    int r1 = 1, c1 = 1, r2 = 1, c2 = 1;
    bool Contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    bool Intersects(const Area& o) const { return !(o.r2 < r1 || o.r1 > r2 || o.c2 < c1 || o.c1 > c2); }
};

struct DefinedName {
    std::string name, formula;
    std::string attributes;  // the name's other attributes as read (hidden, comment, function...)
};

// A run of columns the file gives as one element; ranges too wide to hold column by column
// (the hidden rest of a sheet, C:XFD) are kept like this and written back as they were.
struct ColumnSpan {
    int min = 1, max = 1;
    std::string attributes;  // all but min and max
};

// A sheet's cells by (row, column) from 1, in that order, as a map of them would give them: each
// row's cells in one array, so a cell takes its position and itself in place, not a tree node
// of its own. The positions are the keys: they are not to be changed through the iterators. A
// cell found or added stays where it is until a cell is added to its row or rows move.
class CellRows {
public:
    using Position = std::pair<int, int>;
    using Entry = std::pair<Position, Cell>;

    template <bool Const>
    class Iterator {
        using RowIt = std::conditional_t<Const, std::map<int, std::vector<Entry>>::const_iterator, std::map<int, std::vector<Entry>>::iterator>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const Entry*, Entry*>;
        using reference = std::conditional_t<Const, const Entry&, Entry&>;

        Iterator() = default;
        Iterator(RowIt row, RowIt end, std::size_t i) : row_(row), end_(end), i_(i) { SkipEmpty(); }
        operator Iterator<true>() const { return Iterator<true>(row_, end_, i_); }
        reference operator*() const { return row_->second[i_]; }
        pointer operator->() const { return &row_->second[i_]; }
        Iterator& operator++() {
            if (++i_ == row_->second.size()) {
                ++row_;
                i_ = 0;
                SkipEmpty();
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator was = *this;
            ++*this;
            return was;
        }
        bool operator==(const Iterator& o) const { return row_ == o.row_ && (row_ == end_ || i_ == o.i_); }

    private:
        void SkipEmpty() {
            while (row_ != end_ && i_ >= row_->second.size()) ++row_, i_ = 0;
        }
        RowIt row_{}, end_{};
        std::size_t i_ = 0;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    iterator begin() { return {rows_.begin(), rows_.end(), 0}; }
    iterator end() { return {rows_.end(), rows_.end(), 0}; }
    const_iterator begin() const { return {rows_.begin(), rows_.end(), 0}; }
    const_iterator end() const { return {rows_.end(), rows_.end(), 0}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    Cell* Find(int r, int c);
    const Cell* Find(int r, int c) const;
    // The cell, a blank one added where there is none.
    Cell& At(int r, int c);
    Cell& operator[](const Position& at) { return At(at.first, at.second); }
    // The first cell after the position.
    const_iterator upper_bound(const Position& at) const;
    // Room for n more cells in row r, so that a row read cell by cell takes no more than it holds.
    void Reserve(int r, std::size_t n);
    // The rows from r on move one down; row r goes and the rows after it move up.
    void InsertRow(int r);
    void DeleteRow(int r);
    void clear() {
        rows_.clear();
        size_ = 0;
    }

private:
    std::map<int, std::vector<Entry>> rows_;
    std::size_t size_ = 0;
};

struct Sheet {
    std::string name;
    std::string state;  // "hidden", "veryHidden"; empty: visible
    CellRows cells;                              // (row, column) from 1
    std::map<int, double> rowHeights;            // points, rows with their own height
    std::map<int, double> columnWidths;          // characters (ColumnWidth), columns with their own width
    std::map<int, int> columnStyles;             // column default formats
    // What rows and columns carry besides heights, widths and styles (hidden, outlineLevel,
    // collapsed...), as attribute text, kept from the file; and the wide column ranges.
    std::map<int, std::string> rowAttributes, columnAttributes;
    std::vector<ColumnSpan> wideColumns;
    std::string formatAttributes;  // sheetFormatPr's other attributes (outline levels, zeroHeight...)
    double defaultRowHeight = 13.5;
    double defaultColumnWidth = 8.43;
    std::vector<Area> merges;
    std::string printTitleRows, printTitleColumns;  // "$1:$2", "$A:$B"
    // The conditional formats that compare a cell's number with numbers and give it a number
    // format of their own, as read (the kept conditional formatting elements write them back).
    struct ConditionalNumberFormat {
        std::vector<Area> areas;
        int priority = 0;
        std::string comparison;  // "greaterThan", "between"...
        double first = 0, second = 0;
        std::string code;
        bool Holds(double value) const;
    };
    std::vector<ConditionalNumberFormat> conditionalNumberFormats;
    // The number format a condition gives the number at (r, c), or null.
    const std::string* ConditionalNumberFormatAt(int r, int c, double value) const;
    bool formulasShifted = false;                 // rows moved: formula texts no longer hold

    // Kept from the file so that what this model does not hold (views, page setup, pictures and
    // their drawings, hyperlinks...) is written back: the part's name, its root's namespace
    // declarations, the elements around the sheet data that are written again as they were, and
    // the sheet's defined names other than the print titles (name, formula).
    std::string partName;
    std::string rootAttributes;
    std::vector<std::pair<std::string, std::string>> keptElements;  // local name, XML
    std::vector<DefinedName> localNames;
    // A copy of the sheet: the kept elements that refer to the original's relationships are dropped.
    void ForgetRelationships();

    Cell* Find(int r, int c);
    const Cell* Find(int r, int c) const;
    Cell& At(int r, int c) { return cells.At(r, c); }
    // First and last used row and column (cells present in the file, formatted blanks included);
    // A1 alone when the sheet is empty.
    Area Used() const;
    double RowHeight(int r) const;
    double ColumnWidth(int c) const;
    const Area* MergeAt(int r, int c) const;
    void InsertRow(int r);
    void DeleteRow(int r);
};

// A sheet that is not a worksheet (a chart sheet, a dialog or macro sheet): it has no cells, and
// its part and relationship stay as read and are written back in its place among the sheets.
// Like the spreadsheet's Worksheets, the model's sheets do not hold it.
struct OtherSheet {
    std::string name, state;
    std::string relationshipId;  // in the workbook part's relationships, kept with them
    std::size_t position = 0;    // the worksheets before it
    std::vector<DefinedName> localNames;
};

struct Workbook {
    std::vector<std::shared_ptr<Sheet>> sheets;
    std::vector<OtherSheet> otherSheets;
    Styles styles;
    bool date1904 = false;
    // The workbook came from a template part (.xltx/.dotx content type).
    bool fromTemplate = false;
    // The file is Strict Office Open XML: it is written back so, its parts and relationships
    // in the Strict namespaces as those it keeps.
    bool strict = false;
    // The package read, written back around the parts this model writes (themes, pictures,
    // document properties...); empty for a new workbook.
    std::map<std::string, std::string> package;
    std::string mainPart = "xl/workbook.xml";
    std::vector<std::string> replacedParts;             // the file's styles, strings, calculation chain
    std::vector<DefinedName> globalNames;  // defined names of the workbook
    // What workbook.xml holds besides sheets and names (file version, properties, protection,
    // views, calculation properties, external references, pivot caches, extensions), kept as
    // read with the root's namespace declarations; and how many sheets it listed.
    std::vector<std::pair<std::string, std::string>> keptElements;
    std::string rootAttributes;
    std::size_t sheetsRead = 0;
    // The sheets the file lists that could not be read (an entry without its part), left out.
    std::vector<std::string> unreadSheets;

    // A new workbook: one sheet, "Sheet1".
    static std::shared_ptr<Workbook> New();
    // Reads an OOXML workbook package; false with a reason in error.
    static std::shared_ptr<Workbook> Load(const std::string& nativePath, std::string& error);
    bool Save(const std::string& nativePath, std::string& error) const;

    // The cell's displayed text; a formula whose result the file does not hold shows empty.
    bool DisplayText(const Sheet& sheet, int r, int c, std::string& text) const;
};

// Texts in the file format's escapes: "_xHHHH_" is a UTF-16 code unit (carriage returns and
// control characters, which XML cannot carry), "_x005F_" an underscore that would start one.
std::string DecodeEscapes(const std::string& text);
std::string EncodeEscapes(const std::string& text);

// Column letters of a column number from 1 ("A", "AA", "XFD"); parse back; 0 when invalid.
std::string ColumnLetters(int column);
int ColumnNumber(const std::string& letters);
// "B3" -> (3, 2); false for anything else.
bool ParseCellRef(const std::string& ref, int& row, int& column);
// "A1", "A1:C3", "$A$1:$C$3", "A:B", "1:3" -> area; false for anything else.
bool ParseAreaRef(const std::string& ref, Area& area);

// Column widths: characters of the sheet's default digit <-> points.
double ColumnWidthToPoints(double characters);

// The spreadsheet's colour index (1..56) of a font colour element; -4105 for automatic.
int ColorIndexOf(const std::string& colorAttrs);
std::string ColorAttrsOfIndex(int index);

}  // namespace qv::office
