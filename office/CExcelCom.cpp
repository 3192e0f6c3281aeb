/*
 * Drives Excel through OLE automation. Open creates the Excel application object, hides it, opens
 * or adds a workbook and makes its first worksheet current; most later calls act on that current
 * sheet, addressing cells by A1 references built from 1-based row and column numbers. Automation
 * calls run inside Try, which turns a thrown dispatch exception into FALSE, so failures surface as
 * FALSE, zero or empty text. ReadSheet and WriteTable copy a whole sheet to or from a CExcelTable
 * cell by cell, with text, merge areas, borders, sizes, font and alignment, under an optional
 * cancellable progress window; their failure closes Excel.
 */
#include "office/CExcelCom.h"

#include "platform/office/FileLock.h"
#include "platform/sys/PathResolve.h"
#include "ui/CProgressWnd.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Runs an automation call; FALSE (the exception deleted) when it throws.
template <class F>
BOOL Try(F f) {
    try {
        f();
        return TRUE;
    } catch (COleDispatchException* e) {
        e->Delete();
        return FALSE;
    }
}

}  // namespace

// Only 1 to 256 get a name, other numbers an empty one; 28 gives (27/26 = 1) "A" and (27%26 = 1)
// "B", so "AB", and 256 gives "IV".
CString ExcelColumnName(int column) {
    CString name;
    if (column >= 1 && column <= 26) {
        name = CString(static_cast<char16_t>(u'A' + column - 1));
    } else if (column >= 27 && column <= 256) {
        name = CString(static_cast<char16_t>(u'A' + (column - 1) / 26 - 1));
        name += static_cast<char16_t>(u'A' + (column - 1) % 26);
    }
    return name;
}

// Opens the file for writing with Excel quit on destruction, then selects the sheet; a failed open
// leaves no sheet selected.
CExcelCom::CExcelCom(const CString& path, int sheet) {
    if (Open(path, TRUE, FALSE)) SelectSheet(sheet);
}

CExcelCom::CExcelCom(const CString& path, const CString& sheetName) {
    if (Open(path, TRUE, FALSE)) SelectSheetByName(sheetName);
}

CExcelCom::~CExcelCom() {
    if (m_bQuitOnDestroy) Close();
}

// Builds an A1 reference such as "AB7"; a column outside 1 to 256 gives just the row number.
CString CExcelCom::CellName(int row, int column) const {
    CString name;
    name.Format(u"%s%d", ExcelColumnName(column).GetString(), row);
    return name;
}

BOOL CExcelCom::Open(const CString& path, BOOL quitOnDestroy, BOOL readOnly) {
    m_bQuitOnDestroy = quitOnDestroy;
    // The message box is shown only when the automation object cannot be created.
    if (!m_app.CreateDispatch(u"Excel.Application")) {
        AfxMessageBox(u"Cannot start Excel");
        return FALSE;
    }
    const BOOL ok = Try([&] {
        // Keeps Excel hidden and out of the user's control and suppresses its alerts while it is
        // automated.
        m_app.SetUserControl(FALSE);
        m_app.SetDisplayAlerts(FALSE);
        m_app.SetVisible(FALSE);
        m_books = m_app.GetWorkbooks();
    });
    if (!ok) return FALSE;
    // Skipped for an empty path and in read-only mode; when the check fails, Excel stays started
    // but the object is not marked open.
    if (!path.IsEmpty() && !readOnly) {
        // Exclusive reading: the file exists and no other program holds it open.
        const std::string native = qv::ResolvePath(path);
        if (!qv::PathExists(path) || qv::office::FileHeldByAnotherProgram(native)) return FALSE;
    }
    // An empty path adds a new workbook instead of opening one.
    if (!OpenBook(path, readOnly)) return FALSE;
    m_bOpen = TRUE;
    return TRUE;
}

BOOL CExcelCom::OpenBook(const CString& path, BOOL readOnly) {
    CString unread;
    const BOOL ok = Try([&] {
        if (path.IsEmpty()) m_book = m_books.Add();
        else if (readOnly) m_book = m_books.Open(path, TRUE);
        else m_book = m_books.Open(path);
        // The first worksheet becomes the current sheet for every later call.
        m_sheets = m_book.GetWorksheets();
        m_sheet = m_sheets.GetItem(1);
        unread = m_book.GetUnreadSheets();
    });
    // The sheets that can be read are open; those that cannot are named.
    if (ok && !unread.IsEmpty()) AfxMessageBox(u"以下工作表无法读取:\n" + unread);
    return ok;
}

BOOL CExcelCom::OpenWorkbook(const CString& path, BOOL readOnly) {
    // Needs the Workbooks object from an earlier Open; the book opened here replaces the current
    // book and sheet.
    if (!m_books.m_lpDispatch || !qv::PathExists(path)) return FALSE;
    return OpenBook(path, readOnly);
}

void CExcelCom::Close() {
    // Clears the open flag first; the dispatches are released even when closing or quitting
    // throws.
    m_bOpen = FALSE;
    Try([&] {
        if (m_books.m_lpDispatch) m_books.Close();
        if (m_app.m_lpDispatch) m_app.Quit();
    });
    m_range.ReleaseDispatch();
    m_sheet.ReleaseDispatch();
    m_sheets.ReleaseDispatch();
    m_book.ReleaseDispatch();
    m_books.ReleaseDispatch();
    m_app.ReleaseDispatch();
}

void CExcelCom::Save() {
    if (!Try([&] { m_book.Save(); })) AfxMessageBox(u"保存错误!");
}

void CExcelCom::SaveAs(const CString& path) {
    Try([&] { m_book.SaveAs(path); });
}

BOOL CExcelCom::Show() {
    // Returns TRUE even when showing fails.
    Try([&] { m_app.SetVisible(TRUE); });
    return TRUE;
}

void CExcelCom::AutoFitUsedRange() {
    Try([&] {
        Excel::Range used = m_sheet.GetUsedRange();
        used.GetRows().AutoFit();
        used.GetColumns().AutoFit();
    });
}

BOOL CExcelCom::SelectSheet(int n) {
    // Sheet numbers are 1-based; an index past the last sheet throws inside Try and gives FALSE.
    if (n < 1) return FALSE;
    return Try([&] {
        m_sheet = m_sheets.GetItem(n);
        m_sheet.Select();
    });
}

BOOL CExcelCom::SelectSheetByName(const CString& name) {
    if (name.IsEmpty()) return FALSE;
    const int count = GetSheetCount();
    // Exact, case-sensitive match, unlike FindSheet, which ignores case.
    for (int i = 1; i <= count; ++i)
        if (GetSheetName(i) == name) return SelectSheet(i);
    return FALSE;
}

int CExcelCom::GetSheetCount() {
    long count = 0;
    // Zero when the call fails, so the loops over sheets then do nothing.
    if (!Try([&] { count = m_sheets.GetCount(); })) return 0;
    return static_cast<int>(count);
}

CString CExcelCom::GetSheetName(int n) {
    CString name;
    Try([&] { name = m_sheets.GetItem(n).GetName(); });
    return name;
}

int CExcelCom::GetSheetNames(CStringArray& names) {
    const int count = GetSheetCount();
    for (int i = 1; i <= count; ++i) {
        const CString name = GetSheetName(i);
        // Sheets whose name cannot be read are skipped; names are appended to the caller's array
        // and its total size is returned.
        if (!name.IsEmpty()) names.Add(name);
    }
    return names.GetSize();
}

int CExcelCom::FindSheet(const CString& name) {
    const int count = GetSheetCount();
    for (int i = 1; i <= count; ++i)
        if (GetSheetName(i).CompareNoCase(name) == 0) return i;
    return -1;
}

BOOL CExcelCom::RenameSheet(int n, const CString& name) {
    return Try([&] { m_sheets.GetItem(n).SetName(name); });
}

BOOL CExcelCom::AddSheet(const CString& name, int n) {
    // Makes sheet n the active one first, so that Excel's Add places the new sheet before it.
    if (!SelectSheet(n)) return FALSE;
    return Try([&] {
        m_sheet = m_sheets.Add();
        m_sheet.SetName(name);
    });
}

BOOL CExcelCom::CopySheet(const CString& from, const CString& to) {
    const int source = FindSheet(from), target = FindSheet(to);
    if (source < 1 || target < 1) return FALSE;
    // Copies the sheet named from to just after the sheet named to, both found ignoring case.
    return Try([&] { m_sheets.GetItem(source).CopyAfter(m_sheets.GetItem(target)); });
}

int CExcelCom::GetUsedRowCount() {
    int n = 0;
    Try([&] {
        Excel::Range used = m_sheet.GetUsedRange();
        // The last used row, not the number of used rows: a used range starting at row 3 with 5
        // rows gives 3 + 5 - 1 = 7.
        n = static_cast<int>(used.GetRow() + used.GetRows().GetCount() - 1);
    });
    return n;
}

int CExcelCom::GetUsedColumnCount() {
    int n = 0;
    Try([&] {
        Excel::Range used = m_sheet.GetUsedRange();
        n = static_cast<int>(used.GetColumn() + used.GetColumns().GetCount() - 1);
    });
    return n;
}

double CExcelCom::GetRowHeight(int row) {
    double h = 0;
    const CString ref = CellName(row, 1);
    Try([&] {
        // m_range is shared scratch state, overwritten by each size call.
        m_range = m_sheet.GetRange(ref);
        h = m_range.GetRowHeight();
    });
    return h;
}

BOOL CExcelCom::SetRowHeight(int row, double height) {
    const CString ref = CellName(row, 1);
    Try([&] {
        m_range = m_sheet.GetRange(ref);
        m_range.SetRowHeight(height);
    });
    // TRUE even when the call throws, as in InsertRow and DeleteRow.
    return TRUE;
}

double CExcelCom::GetColumnWidth(int column) {
    double w = 0;
    const CString ref = CellName(1, column);
    Try([&] {
        m_range = m_sheet.GetRange(ref);
        w = m_range.GetColumnWidth();
    });
    return w;
}

BOOL CExcelCom::SetColumnWidth(int column, double width) {
    const CString ref = CellName(1, column);
    return Try([&] {
        m_range = m_sheet.GetRange(ref);
        m_range.SetColumnWidth(width);
    });
}

BOOL CExcelCom::InsertRow(int row) {
    const CString ref = CellName(row, 1);
    // Inserts an entire row at the given row, shifting it and the rows below down.
    Try([&] { m_sheet.GetRange(ref).GetEntireRow().Insert(Excel::xlShiftDown); });
    return TRUE;
}

BOOL CExcelCom::DeleteRow(int row) {
    const CString ref = CellName(row, 1);
    Try([&] { m_sheet.GetRange(ref).GetEntireRow().Delete(Excel::xlShiftUp); });
    return TRUE;
}

BOOL CExcelCom::SetCellInt(int row, int column, int value) {
    if (row < 1 || column < 1) return FALSE;
    return Try([&] { m_sheet.GetRange(CellName(row, column)).SetValue(value); });
}

BOOL CExcelCom::SetCellDouble(int row, int column, double value) {
    if (row < 1 || column < 1) return FALSE;
    return Try([&] { m_sheet.GetRange(CellName(row, column)).SetValue(value); });
}

BOOL CExcelCom::SetCellText(int row, int column, const CString& text) {
    if (row < 1 || column < 1) return FALSE;
    return Try([&] {
        Excel::Range cell = m_sheet.GetRange(CellName(row, column));
        // The "@" format keeps Excel from turning the text into a number or date.
        cell.SetNumberFormatLocal(u"@");
        cell.SetValue(text);
    });
}

CString CExcelCom::GetCellText(int row, int column) {
    CString text;
    if (row < 1 || column < 1) return text;
    // GetText gives the text as displayed, with the cell's number format applied.
    Try([&] { text = m_sheet.GetRange(CellName(row, column)).GetText(); });
    return text;
}

BOOL CExcelCom::MergeCells(int row, int column, int rows, int columns) {
    // The block starts at the given cell and spans rows by columns.
    return Try([&] { m_sheet.GetRange(CellName(row, column)).Resize(rows, columns).Merge(); });
}

BOOL CExcelCom::GetPrintTitles(int& firstRow, int& lastRow, CString& firstColumn, CString& lastColumn) {
    CString rows, columns;
    if (!Try([&] {
            Excel::PageSetup setup = m_sheet.GetPageSetup();
            rows = setup.GetPrintTitleRows();
            columns = setup.GetPrintTitleColumns();
        }))
        return FALSE;
    // "$first:$last": the text between the first character and ":", and after the character
    // that follows ":".
    int colon = rows.Find(u':');
    if (colon >= 0) {
        // For "$1:$3" the colon is at 2, so Mid(1, 1) gives "1" and Mid(4) gives "3"; without a
        // colon the outputs are left unchanged.
        firstRow = std::atoi(rows.Mid(1, colon - 1).ToUtf8().c_str());
        lastRow = std::atoi(rows.Mid(colon + 2).ToUtf8().c_str());
    }
    colon = columns.Find(u':');
    if (colon >= 0) {
        firstColumn = columns.Mid(1, colon - 1);
        lastColumn = columns.Mid(colon + 2);
    }
    return TRUE;
}

// Failure handler of ReadSheet and WriteTable: Excel is quit before the user is told.
void CExcelCom::CallFailed() {
    Close();
    AfxMessageBox(u"Excel调用错误!");
}

namespace {

// A modal progress window for a whole-sheet operation, or none.
std::unique_ptr<CProgressWnd> StartProgress(BOOL show, LPCTSTR title, const CString& text, int rows) {
    // The window advances one step per row.
    if (!show) return nullptr;
    auto wnd = std::make_unique<CProgressWnd>();
    wnd->BeginModal(title);
    wnd->SetText(u"%s", text.GetString());
    wnd->SetRange(0, rows, 1);
    return wnd;
}

// FALSE when the user closed or cancelled the progress window.
BOOL KeepGoing(CProgressWnd* wnd) {
    if (!wnd) return TRUE;
    // Checked before and after pumping messages, since pumping is where a cancel click or a close
    // arrives.
    if (!::IsWindow(wnd->m_hWnd) || wnd->Cancelled()) return FALSE;
    wnd->PumpMessages();
    return ::IsWindow(wnd->m_hWnd) && !wnd->Cancelled();
}

// The table holds up to a million texts at once: each in just the room it needs (a text made
// from UTF-8 has room for as many characters as the UTF-8 had bytes, three for each Chinese one).
void Keep(CString& to, const CString& shown) { to = CString(shown); }

// One bit per edge whose line style is not none, using CCell's border bits.
int BorderBits(Excel::Range& range) {
    int bits = 0;
    Excel::Borders borders = range.GetBorders();
    if (borders.GetItem(Excel::xlEdgeTop).GetLineStyle() != Excel::xlNone) bits |= CCell::kBorderTop;
    if (borders.GetItem(Excel::xlEdgeBottom).GetLineStyle() != Excel::xlNone) bits |= CCell::kBorderBottom;
    if (borders.GetItem(Excel::xlEdgeLeft).GetLineStyle() != Excel::xlNone) bits |= CCell::kBorderLeft;
    if (borders.GetItem(Excel::xlEdgeRight).GetLineStyle() != Excel::xlNone) bits |= CCell::kBorderRight;
    return bits;
}

// Only sets the edges whose bits are on; edges already drawn are never cleared.
void SetBorders(Excel::Range& range, int bits) {
    Excel::Borders borders = range.GetBorders();
    if (bits & CCell::kBorderTop) borders.GetItem(Excel::xlEdgeTop).SetLineStyle(Excel::xlContinuous);
    if (bits & CCell::kBorderBottom) borders.GetItem(Excel::xlEdgeBottom).SetLineStyle(Excel::xlContinuous);
    if (bits & CCell::kBorderLeft) borders.GetItem(Excel::xlEdgeLeft).SetLineStyle(Excel::xlContinuous);
    if (bits & CCell::kBorderRight) borders.GetItem(Excel::xlEdgeRight).SetLineStyle(Excel::xlContinuous);
}

}  // namespace

BOOL CExcelCom::SheetFitsTable() {
    // The product is taken in 64 bits so that large row and column counts cannot overflow int
    // before the comparison.
    if (static_cast<long long>(GetUsedRowCount()) * GetUsedColumnCount() <= kMaxTableCells) return TRUE;
    CString name;
    Try([&] { name = m_sheet.GetName(); });
    AfxMessageBox(u"工作表<" + name + u">超过1000000个单元格, 无法读取!");
    return FALSE;
}

BOOL CExcelCom::ReadSheet(CExcelTable& table, BOOL textOnly, BOOL showProgress) {
    // A sheet whose used range reaches far out (one stray formatted cell at the sheet's end) would
    // need billions of cells in memory: refused by its name, before anything is allocated; the
    // workbook stays open for its other sheets.
    if (!SheetFitsTable()) return FALSE;
    const int columns = GetUsedColumnCount();
    const int rows = GetUsedRowCount();
    // Sized before reading; table cell (r - 1, c - 1) holds sheet cell (r, c).
    table.SetColumnCount(columns);
    table.SetRowCount(rows);
    CString sheetName;
    CString text;
    const BOOL ok = Try([&] {
        sheetName = m_sheet.GetName();
        table.m_strName = sheetName;
        CString line;
        line.Format(u"正在读取<%s>数据...", sheetName.GetString());
        std::unique_ptr<CProgressWnd> progress = StartProgress(showProgress, u"正在读取数据", line, rows);
        for (int r = 1; r <= rows; ++r) {
            for (int c = 1; c <= columns; ++c) {
                // A cancel leaves the lambda early with Try still reporting success, so ReadSheet
                // returns TRUE with the cells read so far.
                if (!KeepGoing(progress.get())) return;
                CCell* cell = table.GetCell(r - 1, c - 1);
                if (!cell) continue;
                Excel::Range range = m_sheet.GetRange(CellName(r, c));
                const BOOL merged = range.GetMergeCells();
                if (textOnly) {
                    // In text-only mode every cell of a merge area takes the text of the area's
                    // first cell.
                    Keep(cell->m_strText, merged ? range.GetMergeArea().GetItem(1, 1).GetText() : range.GetText());
                    cell->m_nRow = r;
                    cell->m_nColumn = c;
                    continue;
                }
                if (merged) {
                    Excel::Range area = range.GetMergeArea();
                    cell->m_nRowSpan = static_cast<int>(area.GetRows().GetCount());
                    cell->m_nColumnSpan = static_cast<int>(area.GetColumns().GetCount());
                    // Row and column become the area's top-left corner, and the cell is covered
                    // unless it is that corner; r = 4 in an area starting at row 3 is covered.
                    cell->m_nRow = static_cast<int>(area.GetRow());
                    cell->m_nColumn = static_cast<int>(area.GetColumn());
                    cell->m_nBorder = BorderBits(area);
                    Keep(cell->m_strText, area.GetItem(1, 1).GetText());
                    cell->m_bCovered = !(cell->m_nRow == r && cell->m_nColumn == c);
                } else {
                    cell->m_nRow = static_cast<int>(range.GetRow());
                    cell->m_nColumn = static_cast<int>(range.GetColumn());
                    cell->m_nBorder = BorderBits(range);
                    Keep(cell->m_strText, range.GetText());
                }
                cell->m_dHeight = range.GetHeight();
                cell->m_dWidth = range.GetWidth();
                Excel::Font font = range.GetFont();
                cell->m_nFontColorIndex = static_cast<int>(font.GetColorIndex());
                // lfHeight takes the font's point size, truncated to a whole number.
                cell->m_font.lfHeight = static_cast<LONG>(font.GetSize());
                // Cut to 31 characters so the name and its terminating zero fit the 32-character
                // LOGFONT face name.
                const CString face = font.GetName().Left(31);
                for (int i = 0; i < face.GetLength(); ++i) cell->m_font.lfFaceName[i] = face[i];
                cell->m_font.lfFaceName[face.GetLength()] = 0;
                cell->m_nHAlign = static_cast<int>(range.GetHorizontalAlignment());
                cell->m_nVAlign = static_cast<int>(range.GetVerticalAlignment());
            }
            if (progress && ::IsWindow(progress->m_hWnd)) progress->StepIt();
        }
    });
    if (!ok) {
        CallFailed();
        return FALSE;
    }
    return TRUE;
}

BOOL CExcelCom::WriteTable(CExcelTable& table, BOOL textOnly, BOOL showProgress) {
    const BOOL ok = Try([&] {
        CString line;
        line.Format(u"正在写入<%s>数据...", m_sheet.GetName().GetString());
        std::unique_ptr<CProgressWnd> progress = StartProgress(showProgress, u"正在写入数据", line, table.GetRowCount());
        for (int i = 0; i < table.GetRowCount(); ++i) {
            for (int j = 0; j < table.GetColumnCount(); ++j) {
                // As in ReadSheet, a cancel ends the writing and WriteTable still returns TRUE.
                if (!KeepGoing(progress.get())) return;
                CCell* cell = table.GetCell(i, j);
                if (!cell) continue;
                Excel::Range range = m_sheet.GetRange(CellName(i + 1, j + 1));
                if (textOnly) {
                    range.SetValue(cell->m_strText);
                    continue;
                }
                // A cell of a merge area merges the whole block from its stored top-left corner
                // and spans; each cell of the area repeats this.
                if (cell->GetMergeCellCount() < 2) {
                    SetBorders(range, cell->m_nBorder);
                } else {
                    Excel::Range block = m_sheet.GetRange(CellName(cell->m_nRow, cell->m_nColumn)).Resize(cell->m_nRowSpan, cell->m_nColumnSpan);
                    block.Merge();
                    SetBorders(block, cell->m_nBorder);
                }
                // A covered cell's text is its area's, written once at the area's first cell; a
                // copy in a covered cell would lie hidden until the cells are unmerged.
                if (!cell->m_bCovered) range.SetValue(cell->m_strText);
                // Row height is truncated to whole points; each cell of the row sets it again, so
                // the last column's value wins.
                range.GetEntireRow().SetRowHeight(std::trunc(cell->m_dHeight));
                // The cell's width is in points (as read); the column width is in characters of
                // the default digit (7 pixels each, 5 pixels of padding).
                const double pixels = std::trunc(cell->m_dWidth) / 0.75;
                // A width of 48 points is 64 pixels, and (64 - 5) / 7 rounded to two places gives
                // 8.43 characters; 5 pixels or less give 0.
                range.GetEntireColumn().SetColumnWidth(pixels > 5 ? std::floor((pixels - 5) / 7 * 100 + 0.5) / 100 : 0);
            }
            if (progress && ::IsWindow(progress->m_hWnd)) progress->StepIt();
        }
    });
    if (!ok) {
        CallFailed();
        return FALSE;
    }
    return TRUE;
}
