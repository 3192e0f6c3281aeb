// The program's wrapper around one spreadsheet application and one workbook: opens or creates
// the workbook, selects worksheets, reads and writes cells, row heights and column widths, reads
// a whole worksheet into a CExcelTable or writes one back. Rows and columns count from 1.
#pragma once

#include "office/CExcelTable.h"
#include "platform/Afx.h"
#include "platform/office/Excel.h"

// The spreadsheet's column letters: 1..26 "A".."Z", 27..256 two letters ("AA".."IV"); any
// other number gives an empty text.
CString ExcelColumnName(int column);

class CExcelCom {
public:
    CExcelCom() = default;
    // Open(path, TRUE, FALSE), then SelectSheet(sheet) or SelectSheetByName(sheetName).
    CExcelCom(const CString& path, int sheet);
    CExcelCom(const CString& path, const CString& sheetName);
    virtual ~CExcelCom();

    // Starts the application ("Cannot start Excel" when it cannot) and opens the workbook: an
    // empty path makes a new one; not read-only, a file another program holds open fails.
    BOOL Open(const CString& path, BOOL quitOnDestroy = TRUE, BOOL readOnly = FALSE);
    // Opens a further workbook with the running application; the file only has to exist.
    BOOL OpenWorkbook(const CString& path, BOOL readOnly);
    void Close();
    // Saves over the file opened; "保存错误!" when that fails.
    void Save();
    void SaveAs(const CString& path);
    // Hands the workbook to the user (a new file given to the desktop's opener). TRUE.
    BOOL Show();
    void AutoFitUsedRange();
    BOOL IsOpen() const { return m_bOpen; }

    BOOL SelectSheet(int n);
    BOOL SelectSheetByName(const CString& name);
    int GetSheetCount();
    CString GetSheetName(int n);
    int GetSheetNames(CStringArray& names);
    // The first sheet whose name equals name ignoring case, from 1; -1 when none.
    int FindSheet(const CString& name);
    BOOL RenameSheet(int n, const CString& name);
    BOOL AddSheet(const CString& name, int n);
    // A copy of sheet from placed right after sheet to; FALSE when either is missing.
    BOOL CopySheet(const CString& from, const CString& to);

    int GetUsedRowCount();
    int GetUsedColumnCount();
    double GetRowHeight(int row);
    BOOL SetRowHeight(int row, double height);
    double GetColumnWidth(int column);
    BOOL SetColumnWidth(int column, double width);
    BOOL InsertRow(int row);
    BOOL DeleteRow(int row);
    BOOL SetCellInt(int row, int column, int value);
    BOOL SetCellDouble(int row, int column, double value);
    // The cell's format becomes text ("@") first, so the text stays text.
    BOOL SetCellText(int row, int column, const CString& text);
    CString GetCellText(int row, int column);
    BOOL MergeCells(int row, int column, int rows, int columns);
    BOOL GetPrintTitles(int& firstRow, int& lastRow, CString& firstColumn, CString& lastColumn);

    // The used rows and columns of the current sheet from A1 into the table: texts, and without
    // textOnly also merges, borders, sizes, fonts and alignment. "Excel调用错误!" on failure
    // (the workbook closed); a used range of more than kMaxTableCells cells is refused by the
    // sheet's name (see SheetFitsTable) and the workbook stays open.
    static constexpr long long kMaxTableCells = 1'000'000;
    // Whether the current sheet's used range fits the table; when not, the user is told which
    // sheet cannot be read.
    BOOL SheetFitsTable();
    BOOL ReadSheet(CExcelTable& table, BOOL textOnly, BOOL showProgress);
    BOOL WriteTable(CExcelTable& table, BOOL textOnly, BOOL showProgress);

private:
    BOOL OpenBook(const CString& path, BOOL readOnly);
    CString CellName(int row, int column) const;
    void CallFailed();

    BOOL m_bOpen = FALSE;
    BOOL m_bQuitOnDestroy = TRUE;
    Excel::_Application m_app;
    Excel::Workbooks m_books;
    Excel::_Workbook m_book;
    Excel::Worksheets m_sheets;
    Excel::_Worksheet m_sheet;
    Excel::Range m_range;
};
