/*
 * Implements the Excel wrapper classes over the engine's automation objects, reading and editing
 * the shared Workbook model behind them. Each wrapper method first takes its holder from m_object,
 * checks that it is the expected kind, and checks that its book is still open (for sheets and
 * ranges, also that the sheet still belongs to the book); only then does it act. Objects point
 * downward: an ExcelApp holds ExcelBook entries, sheet, page and range holders point at a book and
 * a Sheet, and Borders, Border and Font holders point at an ExcelRange. Edits set the book's
 * changed flag, which SetVisible consults when handing books over as files. Failures throw the
 * automation error rather than returning codes.
 */
#include "platform/office/Excel.h"

#include "platform/office/AutomationObjects.h"
#include "platform/office/Handover.h"
#include "platform/office/LegacyConvert.h"
#include "platform/office/NumberFormat.h"
#include "platform/sys/PathResolve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

using qv::office::Area;
using qv::office::Cell;
using qv::office::CellFormat;
using qv::office::ExcelApp;
using qv::office::ExcelBook;
using qv::office::ExcelRange;
using qv::office::Sheet;
using qv::office::ThrowAutomationError;

namespace fs = std::filesystem;

namespace {

// The sheet's row and column bounds. MakeRange rejects areas beyond them, and whole-row,
// whole-column and whole-sheet ranges are built to span them.
constexpr int kMaxRows = 1048576, kMaxColumns = 16384;
// Operations that touch each cell of a range refuse ranges beyond this many cells.
constexpr long long kMaxCellsTouched = 4'000'000;

std::string U8(const CString& s) { return s.ToUtf8(); }
CString W(const std::string& s) { return CString::FromUtf8(s); }

// Returns the book only while it exists and is open. Close and Quit clear open, so a holder kept
// after them throws here instead of editing a workbook that no application owns.
ExcelBook& Live(const std::shared_ptr<ExcelBook>& book) {
    if (!book || !book->open) ThrowAutomationError("the workbook is closed");
    return *book;
}

// The file name without its directory and last extension; for example, a path ending in
// "Report.xlsx" gives "Report".
std::string StemOf(const std::string& nativePath) { return fs::path(nativePath).stem().string(); }

// Rejects areas outside the sheet and inverted areas (r1 > r2 or c1 > c2); for example, {0,1,1,1}
// throws because row 0 does not exist. count records whether the holder came from GetRows or
// GetColumns, which changes what GetCount and AutoFit do.
Excel::Range MakeRange(const std::shared_ptr<ExcelBook>& book, const std::shared_ptr<Sheet>& sheet, Area area,
                       ExcelRange::Count count = ExcelRange::Cells) {
    if (area.r1 < 1 || area.c1 < 1 || area.r2 > kMaxRows || area.c2 > kMaxColumns || area.r1 > area.r2 || area.c1 > area.c2)
        ThrowAutomationError("the range lies outside the worksheet");
    auto r = std::make_shared<ExcelRange>();
    r->book = book, r->sheet = sheet, r->area = area, r->count = count;
    return Excel::Range(r);
}

// The count is computed in long long because a whole sheet has about 17 billion cells, which
// overflows int. For example, A1:D1000000 is exactly 4,000,000 cells and passes, while one more
// row fails.
void CheckSize(const Area& a) {
    const long long cells = static_cast<long long>(a.r2 - a.r1 + 1) * (a.c2 - a.c1 + 1);
    if (cells > kMaxCellsTouched) ThrowAutomationError("the range is too large for this operation");
}

// Changes the format of a cell (made present if it was not) through edit.
template <class F>
void EditFormat(ExcelBook& book, Sheet& sheet, int r, int c, F edit) {
    // At makes the cell present. A cell whose style is 0 falls back to its column's style, so that
    // setting one property on a fresh cell in a styled column keeps the column's other formatting.
    Cell& cell = sheet.At(r, c);
    int style = cell.style;
    if (style == 0) {
        auto cs = sheet.columnStyles.find(c);
        if (cs != sheet.columnStyles.end()) style = cs->second;
    }
    // The format is copied, edited and registered again, and only this cell takes the resulting
    // id. Other cells sharing the old style id are left untouched.
    CellFormat f = book.workbook->styles.Format(style);
    edit(f);
    cell.style = book.workbook->styles.AddFormat(f);
    book.changed = true;
}

// The size check comes first because every cell in the area is made present. Without it, a
// whole-column edit would create over a million cells.
template <class F>
void EditFormats(ExcelRange& r, F edit) {
    CheckSize(r.area);
    ExcelBook& book = Live(r.book);
    for (int row = r.area.r1; row <= r.area.r2; ++row)
        for (int col = r.area.c1; col <= r.area.c2; ++col) EditFormat(book, *r.sheet, row, col, edit);
}

// The read-only counterpart of EditFormat's lookup, with one difference: a present cell's own
// style wins even when it is 0. Only a missing cell takes its column's style, and 0 if the column
// has none.
int StyleAt(const Sheet& sheet, int r, int c) {
    const Cell* cell = sheet.Find(r, c);
    if (cell) return cell->style;
    auto cs = sheet.columnStyles.find(c);
    return cs != sheet.columnStyles.end() ? cs->second : 0;
}

const CellFormat& FormatAt(const ExcelBook& book, const Sheet& sheet, int r, int c) {
    return book.workbook->styles.Format(StyleAt(sheet, r, c));
}

// Accepts only plain decimal notation: an optional sign, digits with at most one point, and an
// optional exponent with its own sign and at least one digit. strtod runs only after this check,
// so "inf", "nan", hex, spaces and separators stay text. For example, "1e5" and ".5" pass, while
// "1e" and "." fail because no digit follows.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty() || text.size() > 64) return false;
    std::size_t i = 0;
    if (text[0] == '+' || text[0] == '-') i = 1;
    bool digit = false, point = false, exp = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.' && !point && !exp) point = true;
        else if ((c == 'e' || c == 'E') && digit && !exp) {
            exp = true;
            // Clearing digit here makes the exponent need digits of its own: in "2e", the loop
            // ends with digit false.
            digit = false;
            if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) ++i;
        } else return false;
    }
    if (!digit) return false;
    value = std::strtod(text.c_str(), nullptr);
    // Rejects overflow such as "1e999", for which strtod returns an infinite value.
    return std::isfinite(value);
}

// Maps the stylesheet's border style names to the line style numbers the wrappers use. An empty
// name means no border, and any name not listed here reads as xlContinuous.
long LineStyleOf(const std::string& style) {
    if (style.empty()) return Excel::xlNone;
    if (style == "dashed" || style == "mediumDashed") return -4115;
    if (style == "dotted") return -4118;
    if (style == "double") return -4119;
    if (style == "dashDot" || style == "mediumDashDot") return 4;
    if (style == "dashDotDot" || style == "mediumDashDotDot") return 5;
    if (style == "slantDashDot") return 13;
    return Excel::xlContinuous;
}

// The inverse mapping, used for writing. xlContinuous writes "thin", so any other style read as
// xlContinuous and written back becomes thin. Numbers not listed throw instead of being stored.
std::string StyleOfLine(long lineStyle) {
    switch (lineStyle) {
    case Excel::xlNone: return {};
    case Excel::xlContinuous: return "thin";
    case -4115: return "dashed";
    case -4118: return "dotted";
    case -4119: return "double";
    case 4: return "dashDot";
    case 5: return "dashDotDot";
    case 13: return "slantDashDot";
    default: ThrowAutomationError("unknown line style " + std::to_string(lineStyle));
    }
}

// An empty or unlisted alignment name reads as xlGeneral. HorizontalName maps xlGeneral back to an
// empty name, so setting General clears the attribute.
long HorizontalOf(const std::string& h) {
    if (h == "left") return Excel::xlLeft;
    if (h == "center") return Excel::xlCenter;
    if (h == "right") return Excel::xlRight;
    if (h == "fill") return 5;
    if (h == "justify") return -4130;
    if (h == "centerContinuous") return 7;
    if (h == "distributed") return -4117;
    return Excel::xlGeneral;
}

std::string HorizontalName(long v) {
    switch (v) {
    case Excel::xlGeneral: return {};
    case Excel::xlLeft: return "left";
    case Excel::xlCenter: return "center";
    case Excel::xlRight: return "right";
    case 5: return "fill";
    case -4130: return "justify";
    case 7: return "centerContinuous";
    case -4117: return "distributed";
    default: ThrowAutomationError("unknown horizontal alignment " + std::to_string(v));
    }
}

// An empty or unlisted name reads as xlBottom. VerticalName writes xlBottom as an empty name, so
// the two functions form a round trip.
long VerticalOf(const std::string& v) {
    if (v == "top") return Excel::xlTop;
    if (v == "center") return Excel::xlCenter;
    if (v == "justify") return -4130;
    if (v == "distributed") return -4117;
    return Excel::xlBottom;
}

std::string VerticalName(long v) {
    switch (v) {
    case Excel::xlTop: return "top";
    case Excel::xlCenter: return "center";
    case Excel::xlBottom: return {};
    case -4130: return "justify";
    case -4117: return "distributed";
    default: ThrowAutomationError("unknown vertical alignment " + std::to_string(v));
    }
}

// Writes the workbook to a native path in the format its extension names.
bool WriteWorkbookAs(const qv::office::Workbook& wb, const std::string& path, std::string& error) {
    // For the legacy extensions, the workbook is first saved as an .xlsx beside the target and
    // then converted into place. The && skips the conversion when that save fails, and the
    // temporary file is removed in either case. Every other extension, templates included, gets
    // the package written directly.
    const std::string ext = qv::office::ExtensionOf(path);
    if (ext == "xls" || ext == "xlt") {
        const std::string temp = path + ".source.xlsx";
        bool ok = wb.Save(temp, error) &&
                  qv::office::ConvertFile(temp, ext == "xls" ? "xls:MS Excel 97" : "xlt:MS Excel 97 Vorlage/Template", ext, path, error);
        std::error_code ec;
        fs::remove(temp, ec);
        return ok;
    }
    return wb.Save(path, error);
}

// Starts from the default height times the number of rows and corrects only the rows with stored
// heights, so the loop visits map entries rather than every row. For example, rows 1–3 with a
// default of 15 and row 2 at 30 give 45 + 15 = 60.
double RowsHeight(const Sheet& s, int r1, int r2) {
    double total = s.defaultRowHeight * (r2 - r1 + 1);
    for (auto it = s.rowHeights.lower_bound(r1); it != s.rowHeights.end() && it->first <= r2; ++it) total += it->second - s.defaultRowHeight;
    return total;
}

// The same scheme in points. Widths are stored in characters and converted with
// ColumnWidthToPoints before they are added.
double ColumnsWidth(const Sheet& s, int c1, int c2) {
    double total = qv::office::ColumnWidthToPoints(s.defaultColumnWidth) * (c2 - c1 + 1);
    for (auto it = s.columnWidths.lower_bound(c1); it != s.columnWidths.end() && it->first <= c2; ++it)
        total += qv::office::ColumnWidthToPoints(it->second) - qv::office::ColumnWidthToPoints(s.defaultColumnWidth);
    return total;
}

// Display width of a text in characters of the default digit: wide (CJK) characters count two.
double TextWidth(const std::u16string& text) {
    // Counts UTF-16 units: each unit from U+1100 up counts two, except surrogates. A character
    // outside the BMP therefore counts its two surrogates at one each. For example, "ab中" gives 4.
    double w = 0;
    for (char16_t c : text) w += (c >= 0x1100 && !(c >= 0xD800 && c < 0xE000)) ? 2.0 : 1.0;
    return w;
}

}  // namespace

namespace Excel {

// ---- application ----

Workbooks _Application::GetWorkbooks() {
    // The holder is filled first, and Object<ExcelApp>() then throws if the driver holds nothing
    // or holds another kind. A Workbooks is therefore never returned without an application.
    auto books = std::make_shared<qv::office::ExcelBooks>();
    books->app = std::dynamic_pointer_cast<ExcelApp>(m_object);
    Object<ExcelApp>();
    return Workbooks(books);
}

void _Application::SetUserControl(BOOL value) { Object<ExcelApp>().userControl = value != FALSE; }
BOOL _Application::GetUserControl() { return Object<ExcelApp>().userControl; }
void _Application::SetDisplayAlerts(BOOL value) { Object<ExcelApp>().displayAlerts = value != FALSE; }
BOOL _Application::GetVisible() { return Object<ExcelApp>().visible; }

// Making the application visible hands each open book to the user as a file. A book is skipped
// when it has been written and not changed since. Every other book is saved through HandOver under
// its stem, or under a fixed default name, and savedPath then points at that file so a later Save
// writes there. A failure throws after earlier books have already been handed over. Hiding the
// application only clears the flag.
void _Application::SetVisible(BOOL value) {
    ExcelApp& app = Object<ExcelApp>();
    app.visible = value != FALSE;
    if (!app.visible) return;
    for (const auto& book : app.books) {
        if (!book->open || (!book->changed && !book->savedPath.empty())) continue;
        std::string path, error;
        const auto wb = book->workbook;
        if (!qv::office::HandOver(book->stem.empty() ? "工作簿" : book->stem, "xlsx",
                                  [&](const std::string& p, std::string& e) { return wb->Save(p, e); }, path, error))
            ThrowAutomationError("cannot write the workbook: " + error);
        book->savedPath = path;
        book->changed = false;
    }
}

// Books are marked closed before the list is cleared, so holders still pointing at them fail Live.
// Workbooks::Close does the same.
void _Application::Quit() {
    ExcelApp& app = Object<ExcelApp>();
    for (auto& b : app.books) b->open = false;
    app.books.clear();
}

// ---- workbooks ----

namespace {

// A new or template-based book starts as changed, so SetVisible hands it over even when nothing
// was edited; a book opened from a file starts unchanged. The application holds its books
// strongly, while each book refers back weakly, so the two do not keep each other alive.
_Workbook AddBook(const std::shared_ptr<ExcelApp>& app, std::shared_ptr<qv::office::Workbook> wb, const std::string& source,
                  const std::string& stem, bool readOnly, bool fromTemplate) {
    auto book = std::make_shared<ExcelBook>();
    book->app = app;
    book->workbook = std::move(wb);
    book->source = source;
    book->stem = stem;
    book->readOnly = readOnly;
    book->fromTemplate = fromTemplate;
    book->changed = source.empty() || fromTemplate;
    app->books.push_back(book);
    return _Workbook(book);
}

// Every Workbooks method resolves its application here; a holder of another kind, or one without
// an application, throws.
std::shared_ptr<ExcelApp> AppOf(const std::shared_ptr<qv::office::AutomationObject>& o) {
    auto books = std::dynamic_pointer_cast<qv::office::ExcelBooks>(o);
    if (!books || !books->app) ThrowAutomationError("the automation object is not attached");
    return books->app;
}

}  // namespace

// The new book has no source and no stem, so Save refuses it until SaveAs has given it a file.
_Workbook Workbooks::Add() { return AddBook(AppOf(m_object), qv::office::Workbook::New(), {}, {}, false, false); }

// source stays empty, so Save needs SaveAs first, while the template's stem names the handed-over
// file. A load failure throws before anything is added to the application.
_Workbook Workbooks::Add(const CString& templatePath) {
    const std::string native = qv::ResolvePath(templatePath);
    auto wb = qv::office::LoadWorkbookFile(native);
    return AddBook(AppOf(m_object), wb, {}, StemOf(native), false, true);
}

_Workbook Workbooks::Open(const CString& filename) { return Open(filename, FALSE); }

// A book counts as a template when its package says so or its extension is a template one. Such a
// book keeps its source path, but Save will not overwrite it until a SaveAs.
_Workbook Workbooks::Open(const CString& filename, BOOL readOnly) {
    const std::string native = qv::ResolvePath(filename);
    auto wb = qv::office::LoadWorkbookFile(native);
    const std::string ext = qv::office::ExtensionOf(native);
    const bool templ = wb->fromTemplate || ext == "xlt" || ext == "xltx" || ext == "xltm";
    return AddBook(AppOf(m_object), wb, native, StemOf(native), readOnly != FALSE, templ);
}

// Counts only open entries. Close and Quit both remove books from the list, so this normally
// equals the list's size.
long Workbooks::GetCount() {
    long n = 0;
    for (const auto& b : AppOf(m_object)->books) n += b->open ? 1 : 0;
    return n;
}

_Workbook Workbooks::GetItem(long n) {
    auto app = AppOf(m_object);
    // The index is 1-based, as in the object model; 0, or any index past the end, throws.
    if (n < 1 || n > static_cast<long>(app->books.size())) ThrowAutomationError("no workbook " + std::to_string(n));
    return _Workbook(app->books[static_cast<std::size_t>(n - 1)]);
}

// Closes every book without saving.
void Workbooks::Close() {
    auto app = AppOf(m_object);
    for (auto& b : app->books) b->open = false;
    app->books.clear();
}

// ---- workbook ----

Worksheets _Workbook::GetWorksheets() {
    // The holder is cast first, and Live then throws for a holder of another kind or a closed
    // book.
    auto sheets = std::make_shared<qv::office::ExcelSheets>();
    sheets->book = std::dynamic_pointer_cast<ExcelBook>(m_object);
    Live(sheets->book);
    return Worksheets(sheets);
}

// The target is the last written file if there is one, otherwise the opened source. A new book has
// neither, so it needs SaveAs. A read-only or template book may be saved only once a SaveAs or a
// handover has given it a file of its own. For example, Open on an .xlt followed by Save throws,
// but after SaveAs to y.xlsx, Save writes y.xlsx. The target's extension picks the format.
void _Workbook::Save() {
    ExcelBook& book = Live(std::dynamic_pointer_cast<ExcelBook>(m_object));
    const std::string target = !book.savedPath.empty() ? book.savedPath : book.source;
    if (target.empty()) ThrowAutomationError("a new workbook has no file to save to: use SaveAs");
    if (book.savedPath.empty() && (book.readOnly || book.fromTemplate))
        ThrowAutomationError("the workbook was opened read-only or from a template: use SaveAs");
    std::string error;
    if (!WriteWorkbookAs(*book.workbook, target, error)) ThrowAutomationError("cannot save the workbook: " + error);
    book.changed = false;
}

// Writes wherever it is asked. Afterwards the book is no longer read-only, and later Save calls go
// to the new path. This also clears the template restriction, because savedPath is now set.
void _Workbook::SaveAs(const CString& filename) {
    ExcelBook& book = Live(std::dynamic_pointer_cast<ExcelBook>(m_object));
    const std::string target = qv::ResolvePath(filename);
    std::string error;
    if (!WriteWorkbookAs(*book.workbook, target, error)) ThrowAutomationError("cannot save the workbook: " + error);
    book.savedPath = target;
    book.readOnly = false;
    book.changed = false;
}

// There is no Live check, so closing a book twice is allowed; only a holder of another kind
// throws. The book leaves the application's list if the application still exists, and holders of
// it then fail Live.
void _Workbook::Close() {
    auto book = std::dynamic_pointer_cast<ExcelBook>(m_object);
    if (!book) ThrowAutomationError("the automation object is not attached");
    book->open = false;
    if (auto app = book->app.lock()) std::erase(app->books, book);
}

// The last written path, otherwise the opened path. It is empty for a new or template-based book
// that has never been written.
CString _Workbook::GetFullName() {
    ExcelBook& book = Live(std::dynamic_pointer_cast<ExcelBook>(m_object));
    return W(!book.savedPath.empty() ? book.savedPath : book.source);
}

CString _Workbook::GetUnreadSheets() {
    ExcelBook& book = Live(std::dynamic_pointer_cast<ExcelBook>(m_object));
    CString names;
    // The names of sheets the loader could not read, joined by newlines; the result is empty when
    // every sheet was read.
    for (const std::string& name : book.workbook->unreadSheets) names += (names.IsEmpty() ? u"" : u"\n") + W(name);
    return names;
}

// ---- worksheets ----

namespace {

_Worksheet MakeSheet(const std::shared_ptr<ExcelBook>& book, std::shared_ptr<Sheet> sheet) {
    auto s = std::make_shared<qv::office::ExcelSheet>();
    s->book = book;
    s->sheet = std::move(sheet);
    return _Worksheet(s);
}

// Every Worksheets call starts here, checking the holder's kind and the book's liveness.
std::shared_ptr<ExcelBook> BookOfSheets(const std::shared_ptr<qv::office::AutomationObject>& o) {
    auto s = std::dynamic_pointer_cast<qv::office::ExcelSheets>(o);
    if (!s) ThrowAutomationError("the automation object is not attached");
    Live(s->book);
    return s->book;
}

// Numbering starts at the sheet count plus one and skips names in use, compared regardless of
// case. For example, with "Sheet1" and "sheet3" present, n starts at 3, finds it taken, and
// returns "Sheet4".
std::string FreeSheetName(const qv::office::Workbook& wb) {
    for (int n = static_cast<int>(wb.sheets.size()) + 1;; ++n) {
        const std::string name = "Sheet" + std::to_string(n);
        bool used = false;
        for (const auto& s : wb.sheets) used = used || CString::FromUtf8(s->name).CompareNoCase(CString::FromUtf8(name)) == 0;
        if (!used) return name;
    }
}

// Finds the sheet by identity, not by name. A sheet no longer in the workbook throws, which is how
// sheet and range holders notice a deleted sheet.
int IndexOf(const ExcelBook& book, const std::shared_ptr<Sheet>& sheet) {
    for (std::size_t i = 0; i < book.workbook->sheets.size(); ++i)
        if (book.workbook->sheets[i] == sheet) return static_cast<int>(i);
    ThrowAutomationError("the worksheet was deleted");
}

}  // namespace

_Worksheet Worksheets::GetItem(long n) {
    auto book = BookOfSheets(m_object);
    if (n < 1 || n > static_cast<long>(book->workbook->sheets.size())) ThrowAutomationError("no worksheet " + std::to_string(n));
    // The index is 1-based. Each call returns a fresh holder sharing the same Sheet, so edits made
    // through any holder are seen by all.
    return MakeSheet(book, book->workbook->sheets[static_cast<std::size_t>(n - 1)]);
}

long Worksheets::GetCount() { return static_cast<long>(BookOfSheets(m_object)->workbook->sheets.size()); }

_Worksheet Worksheets::Add() {
    auto book = BookOfSheets(m_object);
    auto sheet = std::make_shared<Sheet>();
    sheet->name = FreeSheetName(*book->workbook);
    auto& sheets = book->workbook->sheets;
    // The new sheet goes before the active one and becomes active; the clamp keeps a stale
    // activeSheet inside the list. For example, with three sheets and index 1 active, the new
    // sheet takes index 1 and the former second sheet moves to 2.
    const int at = std::clamp(book->activeSheet, 0, static_cast<int>(sheets.size()));
    sheets.insert(sheets.begin() + at, sheet);
    book->activeSheet = at;
    book->changed = true;
    return MakeSheet(book, sheet);
}

// ---- worksheet ----

namespace {

// Every worksheet call starts here. It checks the holder's kind, the book's liveness, and that the
// sheet still belongs to the book.
qv::office::ExcelSheet& SheetObject(const std::shared_ptr<qv::office::AutomationObject>& o) {
    auto* s = dynamic_cast<qv::office::ExcelSheet*>(o.get());
    if (!s) ThrowAutomationError("the automation object is not attached");
    Live(s->book);
    IndexOf(*s->book, s->sheet);
    return *s;
}

}  // namespace

CString _Worksheet::GetName() { return W(SheetObject(m_object).sheet->name); }

void _Worksheet::SetName(const CString& name) {
    auto& s = SheetObject(m_object);
    // The spreadsheet's rules for sheet names.
    if (name.IsEmpty() || name.GetLength() > 31 || name.FindOneOf(u":\\/?*[]") >= 0) ThrowAutomationError("invalid sheet name");
    // Duplicates are checked regardless of case and only against other sheets, so renaming a sheet
    // to itself in another case is allowed.
    for (const auto& other : s.book->workbook->sheets)
        if (other != s.sheet && W(other->name).CompareNoCase(name) == 0) ThrowAutomationError("a sheet of that name exists");
    s.sheet->name = U8(name);
    s.book->changed = true;
}

void _Worksheet::Select() {
    auto& s = SheetObject(m_object);
    // Only records the active sheet; changed is not set.
    s.book->activeSheet = IndexOf(*s.book, s.sheet);
}

long _Worksheet::GetIndex() {
    auto& s = SheetObject(m_object);
    return IndexOf(*s.book, s.sheet) + 1;
}

Range _Worksheet::GetRange(const CString& cell1) {
    auto& s = SheetObject(m_object);
    Area a;
    // ParseAreaRef accepts one reference for either a single cell or an area, and MakeRange then
    // checks the bounds.
    if (!qv::office::ParseAreaRef(U8(cell1), a)) ThrowAutomationError("invalid reference " + U8(cell1));
    return MakeRange(s.book, s.sheet, a);
}

Range _Worksheet::GetRange(const CString& cell1, const CString& cell2) {
    auto& s = SheetObject(m_object);
    Area a, b;
    if (!qv::office::ParseAreaRef(U8(cell1), a) || !qv::office::ParseAreaRef(U8(cell2), b))
        ThrowAutomationError("invalid reference " + U8(cell1) + ":" + U8(cell2));
    // The smallest area covering both references, whatever their order. For example, "C3" and
    // "A1:B5" give A1:C5.
    return MakeRange(s.book, s.sheet, {std::min(a.r1, b.r1), std::min(a.c1, b.c1), std::max(a.r2, b.r2), std::max(a.c2, b.c2)});
}

Range _Worksheet::GetCells() {
    auto& s = SheetObject(m_object);
    // The whole sheet. Calls that go through CheckSize refuse it, while GetCount in Rows or
    // Columns mode, GetEntireRow and similar calls still work.
    return MakeRange(s.book, s.sheet, {1, 1, kMaxRows, kMaxColumns});
}

Range _Worksheet::GetUsedRange() {
    auto& s = SheetObject(m_object);
    return MakeRange(s.book, s.sheet, s.sheet->Used());
}

PageSetup _Worksheet::GetPageSetup() {
    auto& s = SheetObject(m_object);
    // The page setup shares the book and sheet, so it edits the sheet's print titles in place.
    auto p = std::make_shared<qv::office::ExcelPageSetup>();
    p->book = s.book;
    p->sheet = s.sheet;
    return PageSetup(p);
}

namespace {

// Copies only within one workbook. The copy is a value copy of the Sheet with its relationships
// dropped by ForgetRelationships.
void CopySheet(qv::office::ExcelSheet& source, const std::shared_ptr<qv::office::AutomationObject>& other, bool after) {
    const auto* target = dynamic_cast<const qv::office::ExcelSheet*>(other.get());
    if (!target || target->book != source.book) ThrowAutomationError("the sheets belong to different workbooks");
    ExcelBook& book = *source.book;
    auto copy = std::make_shared<Sheet>(*source.sheet);
    copy->ForgetRelationships();
    // "Name (2)", "Name (3)"... as the spreadsheet names copies.
    for (int n = 2;; ++n) {
        const std::string name = source.sheet->name.substr(0, 26) + " (" + std::to_string(n) + ")";
        bool used = false;
        for (const auto& s : book.workbook->sheets) used = used || W(s->name).CompareNoCase(W(name)) == 0;
        if (!used) {
            copy->name = name;
            break;
        }
    }
    // Computed after naming, from the target's current index. Inserting before the target pushes
    // the target one place right, and the copy becomes the active sheet.
    const int at = IndexOf(book, target->sheet) + (after ? 1 : 0);
    book.workbook->sheets.insert(book.workbook->sheets.begin() + at, copy);
    book.activeSheet = at;
    book.changed = true;
}

}  // namespace

void _Worksheet::CopyBefore(const _Worksheet& before) { CopySheet(SheetObject(m_object), before.m_object, false); }
void _Worksheet::CopyAfter(const _Worksheet& after) { CopySheet(SheetObject(m_object), after.m_object, true); }

// ---- page setup ----

namespace {

// Checks the holder's kind and the book's liveness; unlike SheetObject, it does not check that the
// sheet is still in the book.
qv::office::ExcelPageSetup& PageObject(const std::shared_ptr<qv::office::AutomationObject>& o) {
    auto* p = dynamic_cast<qv::office::ExcelPageSetup*>(o.get());
    if (!p) ThrowAutomationError("the automation object is not attached");
    Live(p->book);
    return *p;
}

}  // namespace

CString PageSetup::GetPrintTitleRows() { return W(PageObject(m_object).sheet->printTitleRows); }
CString PageSetup::GetPrintTitleColumns() { return W(PageObject(m_object).sheet->printTitleColumns); }

void PageSetup::SetPrintTitleRows(const CString& rows) {
    auto& p = PageObject(m_object);
    Area a;
    // An empty value clears the titles. Any other value must parse to an area spanning every
    // column, and it is stored as given, not normalised.
    if (!rows.IsEmpty() && (!qv::office::ParseAreaRef(U8(rows), a) || a.c1 != 1 || a.c2 != kMaxColumns)) ThrowAutomationError("invalid print title rows");
    p.sheet->printTitleRows = U8(rows);
    p.book->changed = true;
}

void PageSetup::SetPrintTitleColumns(const CString& columns) {
    auto& p = PageObject(m_object);
    Area a;
    // The same rule for columns: a non-empty value must span every row.
    if (!columns.IsEmpty() && (!qv::office::ParseAreaRef(U8(columns), a) || a.r1 != 1 || a.r2 != kMaxRows)) ThrowAutomationError("invalid print title columns");
    p.sheet->printTitleColumns = U8(columns);
    p.book->changed = true;
}

// ---- range ----

namespace {

// Every range call starts here. It checks the holder's kind, the book's liveness and that the
// sheet is still in the book, and it returns the shared pointer so that Borders and Font can hold
// the range.
std::shared_ptr<ExcelRange> RangeOf(const std::shared_ptr<qv::office::AutomationObject>& o) {
    auto r = std::dynamic_pointer_cast<ExcelRange>(o);
    if (!r) ThrowAutomationError("the automation object is not attached");
    ExcelBook& book = Live(r->book);
    IndexOf(book, r->sheet);
    return r;
}

}  // namespace

Range Range::GetItem(long row, long column) {
    auto r = RangeOf(m_object);
    // 1-based offsets from the range's top-left cell, not limited to the range. For example,
    // Item(2,3) of B2 is row 3, column 4, that is D3. Results outside the sheet throw in
    // MakeRange.
    const long rr = r->area.r1 + row - 1, cc = r->area.c1 + column - 1;
    return MakeRange(r->book, r->sheet, {static_cast<int>(rr), static_cast<int>(cc), static_cast<int>(rr), static_cast<int>(cc)});
}

CString Range::GetText() {
    auto r = RangeOf(m_object);
    std::string text;
    // The top-left cell's text as the workbook displays it. A formula whose cached result is
    // missing throws instead of showing nothing.
    if (!r->book->workbook->DisplayText(*r->sheet, r->area.r1, r->area.c1, text))
        ThrowAutomationError("cell " + qv::office::ColumnLetters(r->area.c1) + std::to_string(r->area.r1) +
                             " holds a formula whose result the file does not keep; it cannot be shown");
    return W(text);
}

Range Range::Find(const CString& what, const Range& after) {
    // Searches only inside r's area, starting after the top-left cell of after. It matches
    // case-sensitive substrings of the display text. Only present cells are visited, so blank
    // cells never match, and an empty what matches the first present cell reached. Nothing found
    // gives a Range holding no object.
    auto r = RangeOf(m_object);
    auto a = RangeOf(after.m_object);
    const std::string needle = U8(what);
    const std::pair<int, int> start{a->area.r1, a->area.c1};
    auto holds = [&](const std::pair<int, int>& at) {
        if (!r->area.Contains(at.first, at.second)) return false;
        std::string text;
        return r->book->workbook->DisplayText(*r->sheet, at.first, at.second, text) && text.find(needle) != std::string::npos;
    };
    // The cells are kept in rows and then columns: those after the start, then from the first on
    // up to the start itself.
    const auto& cells = r->sheet->cells;
    // upper_bound gives the first key strictly after start in row-then-column order.
    for (auto it = cells.upper_bound(start); it != cells.end(); ++it)
        if (holds(it->first)) return MakeRange(r->book, r->sheet, {it->first.first, it->first.second, it->first.first, it->first.second});
    // The second pass includes the start cell itself, so it is checked last, after the search
    // wraps around.
    for (auto it = cells.begin(); it != cells.end() && it->first <= start; ++it)
        if (holds(it->first)) return MakeRange(r->book, r->sheet, {it->first.first, it->first.second, it->first.first, it->first.second});
    return Range();
}

CString Range::GetValue() {
    auto r = RangeOf(m_object);
    // The top-left cell's raw value: numbers in General format, booleans as TRUE or FALSE, and
    // strings and error texts as stored. The cell's number format is not applied, unlike GetText.
    // A missing cell, or any other type, gives an empty string.
    const Cell* c = r->sheet->Find(r->area.r1, r->area.c1);
    if (!c) return {};
    switch (c->type) {
    case Cell::Number: return W(qv::office::FormatGeneral(c->number));
    case Cell::Boolean: return c->number != 0 ? u"TRUE" : u"FALSE";
    case Cell::String:
    case Cell::Error: return W(c->text);
    default: return {};
    }
}

void Range::SetValue(const CString& value) {
    auto r = RangeOf(m_object);
    CheckSize(r->area);
    ExcelBook& book = *r->book;
    const std::string text = U8(value);
    for (int row = r->area.r1; row <= r->area.r2; ++row) {
        for (int col = r->area.c1; col <= r->area.c2; ++col) {
            // The looked-up style is written into the cell, so a cell made here keeps its column's
            // style. A text format ("@") stops number parsing; for example, "007" becomes the
            // number 7 in a General cell but stays "007" in a text cell.
            const int style = StyleAt(*r->sheet, row, col);
            const bool asText = book.workbook->styles.FormatCode(style) == "@";
            Cell& cell = r->sheet->At(row, col);
            cell.style = style;
            cell.extra.reset();
            cell.cached = true;
            double number = 0;
            // An empty value leaves a blank cell with its style, rather than removing it.
            if (text.empty()) {
                cell.type = Cell::Blank;
                cell.text.clear();
            } else if (!asText && ParseNumber(text, number)) {
                cell.type = Cell::Number;
                cell.number = number;
                cell.text.clear();
            } else {
                cell.type = Cell::String;
                cell.text = text;
            }
        }
    }
    book.changed = true;
}

void Range::SetValue(double value) {
    auto r = RangeOf(m_object);
    CheckSize(r->area);
    // NaN and infinities are refused before any cell is touched. Unlike the text overload, this
    // one does not copy the column's style onto new cells.
    if (!std::isfinite(value)) ThrowAutomationError("not a number");
    for (int row = r->area.r1; row <= r->area.r2; ++row)
        for (int col = r->area.c1; col <= r->area.c2; ++col) {
            Cell& cell = r->sheet->At(row, col);
            cell.extra.reset();
            cell.cached = true;
            cell.type = Cell::Number;
            cell.number = value;
            cell.text.clear();
        }
    r->book->changed = true;
}

CString Range::GetNumberFormatLocal() {
    auto r = RangeOf(m_object);
    const std::string code = r->book->workbook->styles.FormatCode(StyleAt(*r->sheet, r->area.r1, r->area.c1));
    // An empty code means General and is reported by its local name.
    return W(code.empty() ? "G/通用格式" : code);
}

void Range::SetNumberFormatLocal(const CString& format) {
    auto r = RangeOf(m_object);
    std::string code = U8(format);
    // The local name of General in the Chinese spreadsheet, and the English one.
    if (code == "G/通用格式" || code == "General") code.clear();
    // The id is resolved once, before the edit, and then applied to every cell of the range.
    const int id = r->book->workbook->styles.NumFmtId(code);
    EditFormats(*r, [&](CellFormat& f) { f.numFmtId = id; });
}

Range Range::GetRows() {
    auto r = RangeOf(m_object);
    // The same area with a mode that GetCount and AutoFit read; GetColumns does the same for
    // columns.
    return MakeRange(r->book, r->sheet, r->area, ExcelRange::Rows);
}

Range Range::GetColumns() {
    auto r = RangeOf(m_object);
    return MakeRange(r->book, r->sheet, r->area, ExcelRange::Columns);
}

// Returns rows, columns or cells according to the mode. For example, A1:C4 gives 4, 3 or 12. A
// cell count above the long range, as for the whole sheet, throws.
long Range::GetCount() {
    auto r = RangeOf(m_object);
    const long rows = r->area.r2 - r->area.r1 + 1, cols = r->area.c2 - r->area.c1 + 1;
    if (r->count == ExcelRange::Rows) return rows;
    if (r->count == ExcelRange::Columns) return cols;
    const long long cells = static_cast<long long>(rows) * cols;
    if (cells > 0x7FFFFFFF) ThrowAutomationError("the range holds too many cells to count");
    return static_cast<long>(cells);
}

long Range::GetRow() { return RangeOf(m_object)->area.r1; }
long Range::GetColumn() { return RangeOf(m_object)->area.c1; }

double Range::GetRowHeight() {
    auto r = RangeOf(m_object);
    return r->sheet->RowHeight(r->area.r1);
}

void Range::SetRowHeight(double points) {
    auto r = RangeOf(m_object);
    // The negated test also refuses NaN.
    if (!(points >= 0 && points <= 409)) ThrowAutomationError("row height out of range");
    // Caps the span so a whole-column range does not add a million map entries; the full sheet
    // height throws here.
    if (r->area.r2 - r->area.r1 > 65536) ThrowAutomationError("the range is too large for this operation");
    for (int row = r->area.r1; row <= r->area.r2; ++row) r->sheet->rowHeights[row] = points;
    r->book->changed = true;
}

double Range::GetColumnWidth() {
    auto r = RangeOf(m_object);
    return r->sheet->ColumnWidth(r->area.c1);
}

void Range::SetColumnWidth(double characters) {
    auto r = RangeOf(m_object);
    // No span cap is needed here, since a sheet has at most 16384 columns; NaN fails the negated
    // test.
    if (!(characters >= 0 && characters <= 255)) ThrowAutomationError("column width out of range");
    for (int col = r->area.c1; col <= r->area.c2; ++col) r->sheet->columnWidths[col] = characters;
    r->book->changed = true;
}

double Range::GetHeight() {
    auto r = RangeOf(m_object);
    return RowsHeight(*r->sheet, r->area.r1, r->area.r2);
}

double Range::GetWidth() {
    auto r = RangeOf(m_object);
    return ColumnsWidth(*r->sheet, r->area.c1, r->area.c2);
}

BOOL Range::GetMergeCells() {
    auto r = RangeOf(m_object);
    // TRUE only when the top-left cell lies in a merge that also covers the bottom-right cell. For
    // example, with A1:C3 merged, A1:B2 gives TRUE and B2:D4 gives FALSE.
    const Area* m = r->sheet->MergeAt(r->area.r1, r->area.c1);
    return m && m->Contains(r->area.r2, r->area.c2);
}

Range Range::GetMergeArea() {
    auto r = RangeOf(m_object);
    const Area* m = r->sheet->MergeAt(r->area.r1, r->area.c1);
    // The merge holding the top-left cell, otherwise that cell alone.
    return MakeRange(r->book, r->sheet, m ? *m : Area{r->area.r1, r->area.c1, r->area.r1, r->area.c1});
}

void Range::Merge() {
    auto r = RangeOf(m_object);
    Sheet& s = *r->sheet;
    // Merging a single cell does nothing and leaves changed untouched.
    if (r->area.r1 == r->area.r2 && r->area.c1 == r->area.c2) return;
    CheckSize(r->area);
    // Merges overlapping the area are removed first, so merges never overlap one another.
    std::erase_if(s.merges, [&](const Area& m) { return m.Intersects(r->area); });
    // Only the top-left value stays, as the spreadsheet keeps it with its alerts off.
    for (auto& [pos, cell] : s.cells) {
        // Cleared cells stay present as blanks and keep their styles; only cells already in the
        // map are visited.
        if (r->area.Contains(pos.first, pos.second) && !(pos.first == r->area.r1 && pos.second == r->area.c1)) {
            cell.type = Cell::Blank;
            cell.text.clear();
            cell.extra.reset();
            cell.cached = true;
        }
    }
    s.merges.push_back(r->area);
    r->book->changed = true;
}

void Range::UnMerge() {
    auto r = RangeOf(m_object);
    // Removes every merge that touches the area, including merges reaching beyond it. changed is
    // set even when nothing was removed.
    std::erase_if(r->sheet->merges, [&](const Area& m) { return m.Intersects(r->area); });
    r->book->changed = true;
}

Range Range::Resize(long rows, long columns) {
    auto r = RangeOf(m_object);
    if (rows < 1 || columns < 1) ThrowAutomationError("invalid size");
    // Keeps the top-left cell. The end is capped at one past the sheet's bound, so MakeRange
    // throws instead of an int overflowing. For example, A1 resized to 2 rows by 3 columns gives
    // A1:C2.
    return MakeRange(r->book, r->sheet,
                     {r->area.r1, r->area.c1, static_cast<int>(std::min<long>(kMaxRows + 1L, r->area.r1 + rows - 1)),
                      static_cast<int>(std::min<long>(kMaxColumns + 1L, r->area.c1 + columns - 1))});
}

Range Range::GetEntireRow() {
    auto r = RangeOf(m_object);
    return MakeRange(r->book, r->sheet, {r->area.r1, 1, r->area.r2, kMaxColumns});
}

Range Range::GetEntireColumn() {
    auto r = RangeOf(m_object);
    return MakeRange(r->book, r->sheet, {1, r->area.c1, kMaxRows, r->area.c2});
}

void Range::Insert(long shift) {
    auto r = RangeOf(m_object);
    // Only whole rows shifting down are supported. The rows are inserted one at a time at r1, each
    // pushing the rows below down by one.
    if (r->area.c1 != 1 || r->area.c2 != kMaxColumns || shift != xlShiftDown) ThrowAutomationError("only whole rows can be inserted");
    const int n = r->area.r2 - r->area.r1 + 1;
    // Refuses when the used rows would pass the last row of the sheet; an empty sheet skips the
    // test.
    if (r->sheet->Used().r2 + n > kMaxRows && !r->sheet->cells.empty()) ThrowAutomationError("no room below the used rows");
    for (int i = 0; i < n; ++i) r->sheet->InsertRow(r->area.r1);
    r->book->changed = true;
}

void Range::Delete(long shift) {
    auto r = RangeOf(m_object);
    if (r->area.c1 != 1 || r->area.c2 != kMaxColumns || shift != xlShiftUp) ThrowAutomationError("only whole rows can be deleted");
    const int n = r->area.r2 - r->area.r1 + 1;
    // Deleting at r1 n times removes rows r1 to r2, because each deletion moves the next row up
    // into r1.
    for (int i = 0; i < n; ++i) r->sheet->DeleteRow(r->area.r1);
    r->book->changed = true;
}

// Estimates sizes from font sizes and character counts rather than measuring text. Rows mode fits
// only heights, Columns mode only widths, and Cells mode both.
void Range::AutoFit() {
    auto r = RangeOf(m_object);
    Sheet& s = *r->sheet;
    ExcelBook& book = *r->book;
    const auto& styles = book.workbook->styles;
    // Sizes are relative to the first font, or 11 points when the stylesheet has none.
    const double baseSize = styles.fonts.empty() ? 11 : styles.fonts[0].size;
    if (r->count != ExcelRange::Columns) {
        // Rows: as tall as their largest font needs.
        std::map<int, double> largest;
        for (const auto& [pos, cell] : s.cells) {
            if (!r->area.Contains(pos.first, pos.second)) continue;
            const auto& f = styles.Format(cell.style);
            const double size = styles.fonts[static_cast<std::size_t>(std::clamp(f.fontId, 0, static_cast<int>(styles.fonts.size()) - 1))].size;
            largest[pos.first] = std::max(largest[pos.first], size);
        }
        // Rows past the used area are left alone. A row whose largest font is no bigger than the
        // base size loses its stored height and returns to the default. Larger fonts get 1.3 times
        // their size, rounded up to a multiple of 0.75; for example, 16 gives 20.8, and
        // ceil(27.73) × 0.75 = 21.
        const int last = std::min(r->area.r2, s.Used().r2);
        for (int row = r->area.r1; row <= last; ++row) {
            auto it = largest.find(row);
            if (it == largest.end() || it->second <= baseSize) s.rowHeights.erase(row);
            else s.rowHeights[row] = std::ceil(it->second * 1.3 / 0.75) * 0.75;
        }
    }
    if (r->count != ExcelRange::Rows) {
        // Columns: as wide as their widest displayed text.
        std::map<int, double> widest;
        for (const auto& [pos, cell] : s.cells) {
            // Merged cells are skipped, and a column with no displayed text keeps its width.
            if (!r->area.Contains(pos.first, pos.second) || s.MergeAt(pos.first, pos.second)) continue;
            std::string text;
            if (!book.workbook->DisplayText(s, pos.first, pos.second, text) || text.empty()) continue;
            const auto& f = styles.Format(cell.style);
            const double size = styles.fonts[static_cast<std::size_t>(std::clamp(f.fontId, 0, static_cast<int>(styles.fonts.size()) - 1))].size;
            // The text width is scaled by the font size relative to the base, plus 0.7 of padding,
            // rounded up to hundredths and capped at 255. For example, "Total" in the base font
            // gives 5.7.
            const double w = TextWidth(CString::FromUtf8(text).str()) * size / baseSize + 0.7;
            widest[pos.second] = std::max(widest[pos.second], std::min(255.0, std::ceil(w * 100) / 100));
        }
        for (const auto& [col, w] : widest) s.columnWidths[col] = w;
    }
    book.changed = true;
}

Borders Range::GetBorders() {
    auto p = std::make_shared<qv::office::ExcelBordersObject>();
    // The part holds the same ExcelRange, so it sees the range's area and mode. GetFont builds its
    // part the same way.
    p->range = RangeOf(m_object);
    return Borders(p);
}

Font Range::GetFont() {
    auto p = std::make_shared<qv::office::ExcelFontObject>();
    p->range = RangeOf(m_object);
    return Font(p);
}

long Range::GetHorizontalAlignment() {
    auto r = RangeOf(m_object);
    // Reads the top-left cell only.
    return HorizontalOf(FormatAt(*r->book, *r->sheet, r->area.r1, r->area.c1).horizontal);
}

void Range::SetHorizontalAlignment(long value) {
    auto r = RangeOf(m_object);
    // The name is resolved before any edit, so an unknown value throws with every cell unchanged.
    // SetVerticalAlignment works the same way.
    const std::string name = HorizontalName(value);
    EditFormats(*r, [&](CellFormat& f) { f.horizontal = name; });
}

long Range::GetVerticalAlignment() {
    auto r = RangeOf(m_object);
    return VerticalOf(FormatAt(*r->book, *r->sheet, r->area.r1, r->area.c1).vertical);
}

void Range::SetVerticalAlignment(long value) {
    auto r = RangeOf(m_object);
    const std::string name = VerticalName(value);
    EditFormats(*r, [&](CellFormat& f) { f.vertical = name; });
}

// Only validates the range; no selection is kept.
void Range::Select() { RangeOf(m_object); }

// ---- borders ----

Border Borders::GetItem(long edge) {
    auto* p = dynamic_cast<qv::office::ExcelBordersObject*>(m_object.get());
    if (!p) ThrowAutomationError("the automation object is not attached");
    // Only edge values from xlEdgeLeft to xlEdgeRight are accepted, and the range is validated
    // again here.
    if (edge < xlEdgeLeft || edge > xlEdgeRight) ThrowAutomationError("unknown border " + std::to_string(edge));
    auto b = std::make_shared<qv::office::ExcelBorder>();
    b->range = RangeOf(p->range);
    b->edge = edge;
    return Border(b);
}

namespace {

qv::office::ExcelBorder& BorderObject(const std::shared_ptr<qv::office::AutomationObject>& o) {
    auto* b = dynamic_cast<qv::office::ExcelBorder*>(o.get());
    if (!b) ThrowAutomationError("the automation object is not attached");
    RangeOf(b->range);
    return *b;
}

// Any edge value that is not left, top or bottom maps to the right side; GetItem has already
// limited the values.
std::string& EdgeOf(qv::office::BorderSpec& b, long edge) {
    switch (edge) {
    case xlEdgeLeft: return b.left;
    case xlEdgeTop: return b.top;
    case xlEdgeBottom: return b.bottom;
    default: return b.right;
    }
}

}  // namespace

long Border::GetLineStyle() {
    auto& b = BorderObject(m_object);
    const ExcelRange& r = *b.range;
    // The edge of the range: the first cell along it.
    const int row = b.edge == xlEdgeBottom ? r.area.r2 : r.area.r1;
    const int col = b.edge == xlEdgeRight ? r.area.c2 : r.area.c1;
    const auto& styles = r.book->workbook->styles;
    qv::office::BorderSpec spec = styles.borders[static_cast<std::size_t>(std::clamp(FormatAt(*r.book, *r.sheet, row, col).borderId, 0, static_cast<int>(styles.borders.size()) - 1))];
    return LineStyleOf(EdgeOf(spec, b.edge));
}

void Border::SetLineStyle(long style) {
    auto& b = BorderObject(m_object);
    ExcelRange& r = *b.range;
    const std::string name = StyleOfLine(style);
    // Narrows the area to the strip along the edge; for example, for B2:D5 with xlEdgeBottom, the
    // strip is B5:D5. Only that side of each cell's border spec changes, and the other sides are
    // kept.
    Area edge = r.area;
    if (b.edge == xlEdgeLeft) edge.c2 = edge.c1;
    if (b.edge == xlEdgeRight) edge.c1 = edge.c2;
    if (b.edge == xlEdgeTop) edge.r2 = edge.r1;
    if (b.edge == xlEdgeBottom) edge.r1 = edge.r2;
    CheckSize(edge);
    ExcelBook& book = *r.book;
    for (int row = edge.r1; row <= edge.r2; ++row)
        for (int col = edge.c1; col <= edge.c2; ++col)
            EditFormat(book, *r.sheet, row, col, [&](CellFormat& f) {
                qv::office::BorderSpec spec = book.workbook->styles.borders[static_cast<std::size_t>(f.borderId)];
                EdgeOf(spec, b.edge) = name;
                f.borderId = book.workbook->styles.AddBorder(spec);
            });
}

// ---- font ----

namespace {

// Font calls start here, checking the holder's kind and validating its range.
ExcelRange& FontRange(const std::shared_ptr<qv::office::AutomationObject>& o) {
    auto* f = dynamic_cast<qv::office::ExcelFontObject*>(o.get());
    if (!f) ThrowAutomationError("the automation object is not attached");
    return *RangeOf(f->range);
}

const qv::office::FontSpec& FontAt(const ExcelRange& r) {
    const auto& styles = r.book->workbook->styles;
    // Reads the top-left cell's font, with the id clamped into the font list.
    const int id = std::clamp(FormatAt(*r.book, *r.sheet, r.area.r1, r.area.c1).fontId, 0, static_cast<int>(styles.fonts.size()) - 1);
    return styles.fonts[static_cast<std::size_t>(id)];
}

// Copies each cell's font, edits the copy, and registers it again through EditFormats. The
// cell-count limit therefore applies, and the book is marked changed.
template <class F>
void EditFont(ExcelRange& r, F edit) {
    auto& styles = r.book->workbook->styles;
    EditFormats(r, [&](CellFormat& f) {
        qv::office::FontSpec font = styles.fonts[static_cast<std::size_t>(std::clamp(f.fontId, 0, static_cast<int>(styles.fonts.size()) - 1))];
        edit(font);
        f.fontId = styles.AddFont(font);
    });
}

}  // namespace

long Font::GetColorIndex() { return qv::office::ColorIndexOf(FontAt(FontRange(m_object)).color); }

void Font::SetColorIndex(long index) {
    // Accepts xlColorIndexAutomatic or a palette index from 1 to 56. The colour attributes are
    // computed once, before the cells are edited.
    if (index != xlColorIndexAutomatic && (index < 1 || index > 56)) ThrowAutomationError("colour index out of range");
    const std::string attrs = qv::office::ColorAttrsOfIndex(static_cast<int>(index));
    EditFont(FontRange(m_object), [&](qv::office::FontSpec& f) { f.color = attrs; });
}

double Font::GetSize() { return FontAt(FontRange(m_object)).size; }

void Font::SetSize(double size) {
    // The negated test refuses NaN as well as sizes outside 1 to 409 points.
    if (!(size >= 1 && size <= 409)) ThrowAutomationError("font size out of range");
    EditFont(FontRange(m_object), [&](qv::office::FontSpec& f) { f.size = size; });
}

CString Font::GetName() { return W(FontAt(FontRange(m_object)).name); }

void Font::SetName(const CString& name) {
    // An empty name throws before any cell is touched.
    if (name.IsEmpty()) ThrowAutomationError("empty font name");
    const std::string n = U8(name);
    EditFont(FontRange(m_object), [&](qv::office::FontSpec& f) { f.name = n; });
}

BOOL Font::GetBold() { return FontAt(FontRange(m_object)).bold; }

void Font::SetBold(BOOL bold) {
    EditFont(FontRange(m_object), [&](qv::office::FontSpec& f) { f.bold = bold != FALSE; });
}

}  // namespace Excel
