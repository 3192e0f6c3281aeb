// Workbook access and the cell table on real workbook files.
#include "office/CExcelCom.h"
#include "office/CExcelTable.h"
#include "platform/office/OfficeZip.h"

#include "OfficeTestFiles.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

using officetest::Native;

// Tests on this fixture check Host().MessageBoxes() to see whether a message box was shown.
class ExcelComTest : public qvtest::WinTest {};

TEST(ExcelColumnName, LettersOfColumnsOneTo256) {
    // Column letters count base 26 without a zero digit: 27 is AA, 52 is AZ (1×26+26), 53 is BA
    // and 256 is IV (9×26+22). Columns outside 1..256 give an empty name.
    const std::pair<int, const char16_t*> cases[] = {{1, u"A"}, {26, u"Z"}, {27, u"AA"}, {52, u"AZ"}, {53, u"BA"}, {256, u"IV"}, {0, u""}, {257, u""}, {-3, u""}};
    for (const auto& [column, name] : cases) EXPECT_EQ(ExcelColumnName(column), CString(name)) << column;
}

TEST(CExcelTable, SizesCellsAndCopies) {
    CExcelTable table;
    table.SetRowCount(3);
    table.SetColumnCount(2);
    EXPECT_EQ(table.GetRowCount(), 3);
    EXPECT_EQ(table.GetColumnCount(), 2);
    // Cell indices are zero-based, so (2, 1) is the last row and second column of the 3×2 table.
    ASSERT_NE(table.GetCell(2, 1), nullptr);
    EXPECT_TRUE(table.SetText(0, 1, u"甲"));
    // Growing the column count keeps existing cells and their text.
    table.SetColumnCount(4);
    EXPECT_EQ(table.GetText(0, 1), u"甲");
    EXPECT_NE(table.GetCell(2, 3), nullptr);
    // Columns given up and taken again are new cells; the others stay where they were.
    CCell* kept = table.GetCell(0, 1);
    EXPECT_TRUE(table.SetText(0, 3, u"乙"));
    table.GetCell(0, 3)->SetRow(7);
    // Shrinking to 3 and to 2 both drop column 3. Growing back to 5 creates a fresh cell there
    // with empty text and row -1, while column 1 keeps the same object. Each pass restores text
    // and row so the next pass tests the same thing.
    for (int fewer : {3, 2}) {
        table.SetColumnCount(fewer);
        EXPECT_EQ(table.GetCell(0, 3), nullptr) << fewer;
        table.SetColumnCount(5);
        EXPECT_EQ(table.GetCell(0, 1), kept) << fewer;
        EXPECT_EQ(table.GetText(0, 3), u"") << fewer;
        EXPECT_EQ(table.GetCell(0, 3)->GetRow(), -1) << fewer;
        EXPECT_TRUE(table.SetText(0, 3, u"乙"));
        table.GetCell(0, 3)->SetRow(7);
    }
    EXPECT_NE(table.GetCell(2, 4), nullptr);
    table.SetColumnCount(4);
    // Out-of-range indices give null, and SetText refuses row 3 of a 3-row table.
    EXPECT_EQ(table.GetCell(-1, 0), nullptr);
    EXPECT_EQ(table.GetCell(0, table.GetColumnCount()), nullptr);
    EXPECT_FALSE(table.SetText(3, 0, u"x"));
    // A new cell spans one row and one column, counts as one merged cell, and has row and column
    // -1 until it is placed.
    const CCell* fresh = table.GetCell(1, 1);
    EXPECT_EQ(fresh->GetRowSpan(), 1);
    EXPECT_EQ(fresh->GetColumnSpan(), 1);
    EXPECT_EQ(fresh->GetMergeCellCount(), 1);
    EXPECT_EQ(fresh->GetRow(), -1);
    EXPECT_EQ(fresh->GetColumn(), -1);
    EXPECT_STREQ(fresh->GetRuntimeClass()->m_lpszClassName, "CCell");
    // The copy is deep: it holds its own cell objects. Self-assignment must leave its content
    // intact.
    CExcelTable copy(table);
    copy = copy;
    EXPECT_EQ(copy.GetText(0, 1), u"甲");
    EXPECT_NE(copy.GetCell(0, 1), table.GetCell(0, 1));
    // Deleting row 0 moves the former row 1 up, so the text there is now empty; a row past the end
    // is refused.
    EXPECT_TRUE(table.DeleteRow(0));
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetText(0, 1), u"");
    EXPECT_FALSE(table.DeleteRow(5));
    // Emptying the original leaves the copy's three rows untouched.
    table.SetRowCount(0);
    EXPECT_EQ(table.GetCell(0, 0), nullptr);
    EXPECT_EQ(copy.GetRowCount(), 3);
}

TEST_F(ExcelComTest, ReadSheetFromA1OverTheUsedRangeWithMerges) {
    qvtest::TempDir dir;
    const fs::path file = dir / "表.xlsx";
    // Used range C3:D4; C3:D4 merged, with a border around it.
    officetest::WriteRawWorkbook(file,
                                 "<sheetData><row r=\"3\"><c r=\"C3\" t=\"s\"><v>0</v></c><c r=\"D3\"/></row>"
                                 "<row r=\"4\"><c r=\"C4\"/><c r=\"D4\"/></row></sheetData><mergeCells count=\"1\"><mergeCell ref=\"C3:D4\"/></mergeCells>",
                                 {"合并"});
    CExcelCom excel;
    // The third argument TRUE opens read-only, as the held-workbook test shows.
    ASSERT_TRUE(excel.Open(Native(file), TRUE, TRUE));
    EXPECT_TRUE(excel.SelectSheet(1));
    // The used range C3:D4 counts from A1, so 4 rows and 4 columns are reported.
    EXPECT_EQ(excel.GetUsedRowCount(), 4);
    EXPECT_EQ(excel.GetUsedColumnCount(), 4);
    EXPECT_EQ(excel.GetSheetName(1), u"S");
    CExcelTable table;
    ASSERT_TRUE(excel.ReadSheet(table, FALSE, TRUE));
    EXPECT_EQ(table.m_strName, u"S");
    EXPECT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(table.GetColumnCount(), 4);
    for (int r = 2; r <= 3; ++r)
        for (int c = 2; c <= 3; ++c) {
            const CCell* cell = table.GetCell(r, c);
            EXPECT_EQ(cell->GetRowSpan(), 2);
            EXPECT_EQ(cell->GetColumnSpan(), 2);
            EXPECT_EQ(cell->GetRow(), 3);
            EXPECT_EQ(cell->GetColumn(), 3);
            EXPECT_EQ(cell->m_bCovered, !(r == 2 && c == 2));
            EXPECT_EQ(cell->m_strText, u"合并");
        }
    const CCell* a1 = table.GetCell(0, 0);
    EXPECT_EQ(a1->GetRow(), 1);
    EXPECT_EQ(a1->GetColumn(), 1);
    EXPECT_EQ(a1->m_strText, u"");
    // 64 pixels at 0.75 points per pixel is 48 points.
    EXPECT_DOUBLE_EQ(a1->m_dWidth, 48);  // 8.43 characters: 64 pixels
    EXPECT_EQ(a1->m_nHAlign, 1);
    EXPECT_EQ(a1->m_nVAlign, -4107);
    EXPECT_TRUE(Host().MessageBoxes().empty());
}

TEST_F(ExcelComTest, WriteTableThenReadItBack) {
    qvtest::TempDir dir;
    CExcelTable table;
    table.SetColumnCount(3);
    table.SetRowCount(2);
    table.SetText(0, 0, u"订货号");
    table.SetText(0, 1, u"12.50");
    for (int c = 1; c <= 2; ++c) {
        CCell* cell = table.GetCell(1, c);
        // Cells 1 and 2 of row 1 describe one merge at 1-based row 2, column 2, one row by two
        // columns; the second cell is marked covered.
        cell->SetRow(2), cell->SetColumn(2), cell->SetRowSpan(1), cell->SetColumnSpan(2);
        cell->m_strText = u"合并";
        cell->m_bCovered = c == 2;
        cell->m_nBorder = CCell::kBorderTop | CCell::kBorderBottom | CCell::kBorderLeft | CCell::kBorderRight;
    }
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            table.GetCell(r, c)->m_dHeight = 20.5;
            table.GetCell(r, c)->m_dWidth = 75;  // points: 100 pixels
        }
    CExcelCom excel;
    ASSERT_TRUE(excel.Open(u"", TRUE, FALSE));
    ASSERT_TRUE(excel.WriteTable(table, FALSE, FALSE));
    EXPECT_EQ(excel.GetCellText(1, 1), u"订货号");
    // "12.50" reads back as "12.5", so the text was written as a number.
    EXPECT_EQ(excel.GetCellText(1, 2), u"12.5");
    EXPECT_DOUBLE_EQ(excel.GetRowHeight(1), 20);
    // In characters of the default font, 100 pixels is 13.57: (100 − 5 padding) / 7 pixels per
    // character. The same rule gives 8.43 × 7 + 5 = 64 for the default width.
    EXPECT_DOUBLE_EQ(excel.GetColumnWidth(2), 13.57);
    const fs::path file = dir / "写回.xlsx";
    excel.SaveAs(Native(file));
    excel.Close();
    CExcelCom back;
    ASSERT_TRUE(back.Open(Native(file), TRUE, TRUE));
    CExcelTable read;
    ASSERT_TRUE(back.ReadSheet(read, FALSE, FALSE));
    const CCell* merged = read.GetCell(1, 2);
    EXPECT_EQ(merged->GetColumnSpan(), 2);
    EXPECT_TRUE(merged->m_bCovered);
    EXPECT_EQ(merged->m_strText, u"合并");
    // The four border flags set on the merge read back as 15; A1 had none.
    EXPECT_EQ(merged->m_nBorder, 15);
    EXPECT_EQ(read.GetCell(0, 0)->m_nBorder, 0);
    EXPECT_DOUBLE_EQ(read.GetCell(0, 1)->m_dWidth, 75);
}

TEST_F(ExcelComTest, CellsSheetsAndPrintTitles) {
    qvtest::TempDir dir;
    CExcelCom excel;
    ASSERT_TRUE(excel.Open(u"", TRUE, FALSE));
    // Text keeps its leading zeros, while SetCellInt and SetCellDouble write numbers.
    EXPECT_TRUE(excel.SetCellText(1, 1, u"0012"));
    EXPECT_TRUE(excel.SetCellInt(1, 2, 12));
    EXPECT_TRUE(excel.SetCellDouble(1, 3, 0.5));
    // Rows are 1-based here: row 0 is refused when written and reads as empty.
    EXPECT_FALSE(excel.SetCellInt(0, 1, 1));
    EXPECT_EQ(excel.GetCellText(1, 1), u"0012");
    EXPECT_EQ(excel.GetCellText(1, 2), u"12");
    EXPECT_EQ(excel.GetCellText(1, 3), u"0.5");
    EXPECT_EQ(excel.GetCellText(0, 3), u"");
    EXPECT_TRUE(excel.MergeCells(2, 1, 2, 3));
    // Inserting at row 1 moves the old row 1 down to row 2; deleting row 1 moves it back.
    EXPECT_TRUE(excel.InsertRow(1));
    EXPECT_EQ(excel.GetCellText(2, 1), u"0012");
    EXPECT_TRUE(excel.DeleteRow(1));
    // The new sheet goes to position 1, so Sheet1 becomes sheet 2. FindSheet ignores case, while
    // SelectSheetByName does not.
    EXPECT_TRUE(excel.AddSheet(u"参数", 1));
    EXPECT_EQ(excel.GetSheetCount(), 2);
    EXPECT_EQ(excel.FindSheet(u"SHEET1"), 2);
    EXPECT_EQ(excel.FindSheet(u"无"), -1);
    EXPECT_TRUE(excel.SelectSheetByName(u"Sheet1"));
    EXPECT_FALSE(excel.SelectSheetByName(u"sheet1"));
    // The copy lands after the named sheet, so zero-based names[1] and 1-based sheet 2 are the
    // same sheet.
    EXPECT_TRUE(excel.CopySheet(u"Sheet1", u"参数"));
    CStringArray names;
    EXPECT_EQ(excel.GetSheetNames(names), 3);
    EXPECT_EQ(names[1], u"Sheet1 (2)");
    EXPECT_TRUE(excel.RenameSheet(2, u"副本"));
    EXPECT_EQ(excel.GetSheetName(2), u"副本");
    int first = 0, last = 0;
    CString firstColumn = u"unchanged", lastColumn = u"unchanged";
    // With no print titles set the call still succeeds: first stays 0 and the column names are
    // left as they were.
    EXPECT_TRUE(excel.GetPrintTitles(first, last, firstColumn, lastColumn));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(firstColumn, u"unchanged");
    EXPECT_TRUE(Host().MessageBoxes().empty());
}

TEST_F(ExcelComTest, PrintTitlesReadFromTheFile) {
    qvtest::TempDir dir;
    const fs::path file = dir / "titles.xlsx";
    {
        CExcelCom excel;
        ASSERT_TRUE(excel.Open(u"", TRUE, FALSE));
        excel.SetCellText(1, 1, u"x");
        excel.Close();
    }
    Excel::_Application app;
    ASSERT_TRUE(app.CreateDispatch(u"Excel.Application"));
    Excel::_Workbook book = app.GetWorkbooks().Add();
    Excel::PageSetup setup = book.GetWorksheets().GetItem(1).GetPageSetup();
    // "$2:$3" and "$A:$B" come back as rows 2 to 3 and columns A to B.
    setup.SetPrintTitleRows(u"$2:$3");
    setup.SetPrintTitleColumns(u"$A:$B");
    book.SaveAs(Native(file));
    CExcelCom excel;
    ASSERT_TRUE(excel.Open(Native(file), TRUE, TRUE));
    int first = 0, last = 0;
    CString firstColumn, lastColumn;
    EXPECT_TRUE(excel.GetPrintTitles(first, last, firstColumn, lastColumn));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(firstColumn, u"A");
    EXPECT_EQ(lastColumn, u"B");
}

TEST_F(ExcelComTest, AWorkbookHeldByAnotherProgramOpensOnlyReadOnly) {
    qvtest::TempDir dir;
    const fs::path file = dir / "held.xlsx";
    officetest::WriteRawWorkbook(file, "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>");
    {
        CExcelCom excel;
        EXPECT_TRUE(excel.Open(Native(file), TRUE, FALSE));
    }
    // LibreOffice's mark beside a document it has open, and another program's lock.
    qvtest::WriteFile(dir / ".~lock.held.xlsx#", "user,host,/home/user,14.12.2026 10:00,\n");
    {
        CExcelCom excel;
        EXPECT_FALSE(excel.Open(Native(file), TRUE, FALSE));
        EXPECT_FALSE(excel.IsOpen());
        CExcelCom reader;
        EXPECT_TRUE(reader.Open(Native(file), TRUE, TRUE));
        EXPECT_EQ(reader.GetCellText(1, 1), u"1");
    }
    fs::remove(dir / ".~lock.held.xlsx#");
    const int fd = ::open(file.c_str(), O_RDONLY);
    // An exclusive flock held on the file has the same effect as the lock mark.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    {
        CExcelCom excel;
        EXPECT_FALSE(excel.Open(Native(file), TRUE, FALSE));
        CExcelCom reader;
        EXPECT_TRUE(reader.Open(Native(file), TRUE, TRUE));
    }
    ::close(fd);
    CExcelCom missing;
    // A missing file fails without a message box.
    EXPECT_FALSE(missing.Open(Native(dir / "missing.xlsx"), TRUE, TRUE));
    EXPECT_TRUE(Host().MessageBoxes().empty());
}

TEST_F(ExcelComTest, ReadSheetShowsTheRestOfASheetWithAFormulaWithoutResult) {
    qvtest::TempDir dir;
    const fs::path file = dir / "formula.xlsx";
    // A1 has a formula but no cached value; it reads as empty text while B1 is still read.
    officetest::WriteRawWorkbook(file, "<sheetData><row r=\"1\"><c r=\"A1\"><f>1+1</f></c><c r=\"B1\" t=\"s\"><v>0</v></c></row></sheetData>", {"型号"});
    CExcelCom excel;
    ASSERT_TRUE(excel.Open(Native(file), TRUE, TRUE));
    CExcelTable table;
    ASSERT_TRUE(excel.ReadSheet(table, TRUE, FALSE));
    EXPECT_TRUE(Host().MessageBoxes().empty());
    EXPECT_EQ(table.GetText(0, 0), u"");
    EXPECT_EQ(table.GetText(0, 1), u"型号");
}

TEST_F(ExcelComTest, ATableIsReadFromAWorkbookWithAChartSheet) {
    qvtest::TempDir dir;
    officetest::WriteChartSheetWorkbook(dir / "chart.xlsx");
    CExcelCom excel;
    ASSERT_TRUE(excel.Open(Native(dir / "chart.xlsx"), TRUE, TRUE));
    CExcelTable table;
    // The chart sheet is passed over and the table comes from the worksheet named in m_strName.
    ASSERT_TRUE(excel.ReadSheet(table, FALSE, FALSE));
    EXPECT_TRUE(Host().MessageBoxes().empty());
    EXPECT_EQ(table.m_strName, u"数据");
    EXPECT_EQ(table.GetText(0, 0), u"型号");
    EXPECT_EQ(table.GetText(0, 1), u"63");
}

TEST_F(ExcelComTest, ReadSheetRefusesAUsedRangeReachingTheSheetsEnd) {
    qvtest::TempDir dir;
    const fs::path file = dir / "far.xlsx";
    // A styled cell at XFD1048576 stretches the used range to the sheet's last row and column.
    officetest::WriteRawWorkbook(file, "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1048576\"><c r=\"XFD1048576\" s=\"0\"/></row></sheetData>");
    CExcelCom excel;
    ASSERT_TRUE(excel.Open(Native(file), TRUE, TRUE));
    EXPECT_EQ(excel.GetUsedRowCount(), 1048576);
    CExcelTable table;
    // ReadSheet refuses with one message and leaves the table empty.
    EXPECT_FALSE(excel.ReadSheet(table, TRUE, FALSE));
    EXPECT_EQ(table.GetRowCount(), 0);
    ASSERT_EQ(Host().MessageBoxes().size(), 1u);
    EXPECT_EQ(Host().MessageBoxes()[0].text, u"工作表<S>超过1000000个单元格, 无法读取!");
    // The workbook stays open for its other sheets.
    EXPECT_TRUE(excel.IsOpen());
    EXPECT_EQ(excel.GetSheetName(1), u"S");
}

// A sheet entry without its part (no relationship, or one naming no part) is left out and
// named; the workbook opens with the sheets it can.
TEST_F(ExcelComTest, ASheetEntryWithoutItsPartIsNamedAndTheOthersOpen) {
    qvtest::TempDir dir;
    const fs::path file = dir / "entries.xlsx";
    officetest::WriteRawWorkbook(file, "<sheetData><row r=\"1\"><c r=\"A1\"><v>63</v></c></row></sheetData>");
    qv::office::Package pkg;
    std::string error;
    ASSERT_TRUE(qv::office::ReadPackage(file.string(), pkg, error)) << error;
    std::string& wb = pkg["xl/workbook.xml"];
    // One entry with an empty r:id is inserted at the start and one naming rId9, which has no
    // relationship, at the end. Both are named in the message in order, and only S is counted.
    wb.replace(wb.find("<sheets>") + 8, 0, "<sheet name=\"Module\" sheetId=\"2\" r:id=\"\"/>");
    wb.replace(wb.find("</sheets>"), 0, "<sheet name=\"宏\" sheetId=\"3\" r:id=\"rId9\"/>");
    ASSERT_TRUE(qv::office::WritePackage(file.string(), pkg, error)) << error;
    CExcelCom excel;
    ASSERT_TRUE(excel.Open(Native(file), TRUE, TRUE));
    ASSERT_EQ(Host().MessageBoxes().size(), 1u);
    EXPECT_EQ(Host().MessageBoxes()[0].text, u"以下工作表无法读取:\nModule\n宏");
    EXPECT_EQ(excel.GetSheetCount(), 1);
    CExcelTable table;
    ASSERT_TRUE(excel.ReadSheet(table, TRUE, FALSE));
    EXPECT_EQ(table.m_strName, u"S");
    EXPECT_EQ(table.GetText(0, 0), u"63");
}

TEST_F(ExcelComTest, OpenWithoutTheConverterSaysExcelCannotStart) {
    // The converter path points to a program that does not exist, so opening a new workbook fails
    // with the single message below.
    qvtest::ScopedVariable converter("QV_SOFFICE", "/nonexistent/soffice");
    CExcelCom excel;
    EXPECT_FALSE(excel.Open(u"", TRUE, FALSE));
    ASSERT_EQ(Host().MessageBoxes().size(), 1u);
    EXPECT_EQ(Host().MessageBoxes()[0].text, u"Cannot start Excel");
}

}  // namespace
