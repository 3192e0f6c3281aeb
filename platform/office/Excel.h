// The spreadsheet application's object model, the calls the program makes of it: application,
// workbooks, worksheets, ranges with texts, values, number formats, merges, sizes, borders,
// fonts and alignment, whole-row insert and delete, AutoFit, print titles. Rows and columns are
// numbered from 1. Every failure throws a COleDispatchException*.
#pragma once

#include "platform/office/COleDispatchDriver.h"

namespace Excel {

// Constants of the object model the program passes.
constexpr long xlNone = -4142;
constexpr long xlContinuous = 1;
constexpr long xlEdgeLeft = 7, xlEdgeTop = 8, xlEdgeBottom = 9, xlEdgeRight = 10;
constexpr long xlShiftDown = -4121, xlShiftUp = -4162;
constexpr long xlGeneral = 1, xlLeft = -4131, xlCenter = -4108, xlRight = -4152, xlTop = -4160, xlBottom = -4107;
constexpr long xlColorIndexAutomatic = -4105;

class Workbooks;
class _Workbook;
class Worksheets;
class _Worksheet;
class Range;

class _Application : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    Workbooks GetWorkbooks();
    void SetUserControl(BOOL value);
    BOOL GetUserControl();
    void SetDisplayAlerts(BOOL value);
    // TRUE hands every open workbook to the user: each is written as a new file and given to
    // the desktop's opener (see platform/office/Handover.h).
    void SetVisible(BOOL value);
    BOOL GetVisible();
    // Closes every workbook without saving.
    void Quit();
};

class Workbooks : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // A new workbook with one sheet; or a new workbook made from a template file.
    _Workbook Add();
    _Workbook Add(const CString& templatePath);
    // .xlsx/.xltx/.xlsm read directly, .xls/.xlt converted; a missing file, a file that is not a
    // workbook, a damaged or oversized one throws.
    _Workbook Open(const CString& filename);
    _Workbook Open(const CString& filename, BOOL readOnly);
    long GetCount();
    _Workbook GetItem(long n);
    // Closes every workbook without saving.
    void Close();
};

class _Workbook : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    Worksheets GetWorksheets();
    // Writes the workbook over the file it was opened from (in that file's format); a read-only
    // or new workbook, or one opened from a template, cannot be saved so (throws).
    void Save();
    // Writes the workbook to path: .xls/.xlt through the converter, anything else as OOXML.
    void SaveAs(const CString& filename);
    void Close();
    CString GetFullName();
    // Ours: the sheets the file lists that could not be read and were left out, as the
    // spreadsheet repairs such a file, one name a line; empty when every sheet was read.
    CString GetUnreadSheets();
};

class Worksheets : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    _Worksheet GetItem(long n);
    long GetCount();
    // Adds one worksheet before the active sheet; it becomes the active sheet.
    _Worksheet Add();
};

class PageSetup : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    CString GetPrintTitleRows();
    void SetPrintTitleRows(const CString& rows);
    CString GetPrintTitleColumns();
    void SetPrintTitleColumns(const CString& columns);
};

class _Worksheet : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    CString GetName();
    void SetName(const CString& name);
    // Makes the sheet the active one.
    void Select();
    void Activate() { Select(); }
    long GetIndex();
    // "B3", "A1:C4", "$A$1", "2:2", "C:C".
    Range GetRange(const CString& cell1);
    Range GetRange(const CString& cell1, const CString& cell2);
    Range GetCells();
    Range GetUsedRange();
    PageSetup GetPageSetup();
    // A copy of this sheet placed before or after another sheet of the same workbook.
    void CopyBefore(const _Worksheet& before);
    void CopyAfter(const _Worksheet& after);
};

class Border : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    long GetLineStyle();
    void SetLineStyle(long style);
};

class Borders : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // 7 left, 8 top, 9 bottom, 10 right edge of the range.
    Border GetItem(long edge);
};

class Font : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    long GetColorIndex();
    void SetColorIndex(long index);
    double GetSize();
    void SetSize(double size);
    CString GetName();
    void SetName(const CString& name);
    BOOL GetBold();
    void SetBold(BOOL bold);
};

class Range : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    // The cell at (row, column) counted from this range's first cell, from 1.
    Range GetItem(long row, long column);
    // The displayed text of the first cell; a formula with no stored result throws.
    CString GetText();
    // The first cell's value as text (numbers in General form).
    CString GetValue();
    // The next cell of the range, in rows and then columns, after the cell after (one of the
    // range's) whose displayed text holds what as written (case counts); past the range's last
    // cell the search goes on from its first, as the spreadsheet's Find does, so after itself is
    // looked at last. An unattached range (m_lpDispatch null) when no cell holds it. Only the
    // cells the sheet holds are looked at: a search costs what the sheet holds, however large
    // the range.
    Range Find(const CString& what, const Range& after);
    // Written to every cell of the range. A text that reads as a number becomes a number
    // unless the cell's format is text ("@"), as typed into the spreadsheet.
    void SetValue(const CString& value);
    void SetValue(double value);
    void SetValue(int value) { SetValue(static_cast<double>(value)); }
    CString GetNumberFormatLocal();
    void SetNumberFormatLocal(const CString& format);
    CString GetNumberFormat() { return GetNumberFormatLocal(); }
    void SetNumberFormat(const CString& format) { SetNumberFormatLocal(format); }
    Range GetRows();
    Range GetColumns();
    // Cells, or rows of GetRows(), or columns of GetColumns().
    long GetCount();
    long GetRow();
    long GetColumn();
    // Points; a range of rows with different heights reads as the first row's.
    double GetRowHeight();
    void SetRowHeight(double points);
    // Characters of the default font's digit.
    double GetColumnWidth();
    void SetColumnWidth(double characters);
    // Points over the whole range.
    double GetHeight();
    double GetWidth();
    BOOL GetMergeCells();
    Range GetMergeArea();
    void Merge();
    void UnMerge();
    Range Resize(long rows, long columns);
    Range GetEntireRow();
    Range GetEntireColumn();
    // Whole rows only: Insert shifts the rows below down (xlShiftDown), Delete shifts them up.
    void Insert(long shift);
    void Delete(long shift);
    void AutoFit();
    Borders GetBorders();
    Font GetFont();
    long GetHorizontalAlignment();
    void SetHorizontalAlignment(long value);
    long GetVerticalAlignment();
    void SetVerticalAlignment(long value);
    void Select();
};

}  // namespace Excel
