// The spreadsheet object model on real workbook files: what is written reads back, bad files
// fail clearly, and a finished workbook is handed over as a new file.
#include "platform/office/Excel.h"
#include "platform/office/Handover.h"
#include "platform/office/OfficeZip.h"
#include "platform/office/WorkbookFile.h"

#include "OfficeTestFiles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <zip.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

using officetest::Native;

// The application with the calls the program makes before any work.
Excel::_Application StartExcel() {
    // Each test gets its application through this helper, so it runs after the same calls the
    // program makes. A failed CreateDispatch is reported with EXPECT rather than ASSERT because a
    // gtest ASSERT cannot be used in a function that returns a value, so the test goes on with the
    // application it got.
    Excel::_Application app;
    EXPECT_TRUE(app.CreateDispatch(u"Excel.Application"));
    app.SetUserControl(FALSE);
    app.SetDisplayAlerts(FALSE);
    app.SetVisible(FALSE);
    return app;
}

// Runs f and returns the description of the automation exception it throws ("" when none).
template <class F>
std::string Failure(F f) {
    // The caught exception is a heap object passed by pointer, so it is released with Delete once
    // its message is copied. An exception with an empty message becomes "(no description)", so
    // callers can tell any thrown failure apart from the empty string that means nothing was
    // thrown.
    try {
        f();
    } catch (COleDispatchException* e) {
        const std::string text = e->GetErrorMessage().ToUtf8();
        e->Delete();
        return text.empty() ? "(no description)" : text;
    }
    return {};
}

TEST(OfficeReferences, ColumnLettersAndCellReferences) {
    // Columns are numbered from 1: 27 is one past Z, giving AA, and 16384 is the last column, XFD.
    // Column 0 has no letters and yields the empty string.
    EXPECT_EQ(qv::office::ColumnLetters(1), "A");
    EXPECT_EQ(qv::office::ColumnLetters(27), "AA");
    EXPECT_EQ(qv::office::ColumnLetters(16384), "XFD");
    EXPECT_EQ(qv::office::ColumnLetters(0), "");
    qv::office::Area a;
    // Dollar signs are accepted and dropped. Rows go to r1/r2 and columns to c1/c2, so B3:C4 gives
    // rows 3 to 4 and columns 2 to 3.
    ASSERT_TRUE(qv::office::ParseAreaRef("$B$3:C4", a));
    EXPECT_EQ(a.r1, 3);
    EXPECT_EQ(a.c1, 2);
    EXPECT_EQ(a.r2, 4);
    EXPECT_EQ(a.c2, 3);
    // A reference made of whole rows spans every column, so its right edge is the last column,
    // 16384.
    ASSERT_TRUE(qv::office::ParseAreaRef("$1:$2", a));
    EXPECT_EQ(a.c2, 16384);
    // Rows start at 1 and the letters must come before the row number, so both of these are
    // rejected.
    EXPECT_FALSE(qv::office::ParseAreaRef("A0", a));
    EXPECT_FALSE(qv::office::ParseAreaRef("1A", a));
}

TEST(OfficeWorkbook, WrittenCellsFormatsAndSizesReadBack) {
    qvtest::TempDir dir;
    const fs::path file = dir / "写入.xlsx";
    {
        Excel::_Application app = StartExcel();
        Excel::_Workbook book = app.GetWorkbooks().Add();
        Excel::_Worksheet sheet = book.GetWorksheets().GetItem(1);
        sheet.SetName(u"参数");
        sheet.GetRange(u"A1").SetValue(CString(u"订货号"));
        sheet.GetRange(u"B1").SetValue(12.5);
        // Although it is set as text, "42" is stored as a number. D1 below gets the text format
        // "@" first, and so it keeps "007" with its leading zeros.
        sheet.GetRange(u"C1").SetValue(CString(u"42"));  // reads as a number
        Excel::Range text = sheet.GetRange(u"D1");
        text.SetNumberFormatLocal(u"@");
        text.SetValue(CString(u"007"));  // stays text
        Excel::Range b2 = sheet.GetRange(u"B2", u"C3");
        // The merge covers B2:C3. The value goes into its top-left cell B2, and the four edge
        // borders go round the whole area.
        b2.Merge();
        sheet.GetRange(u"B2").SetValue(CString(u"合并"));
        for (long edge : {Excel::xlEdgeLeft, Excel::xlEdgeTop, Excel::xlEdgeBottom, Excel::xlEdgeRight})
            b2.GetBorders().GetItem(edge).SetLineStyle(Excel::xlContinuous);
        sheet.GetRange(u"A1").GetEntireRow().SetRowHeight(30);
        sheet.GetRange(u"B1").GetEntireColumn().SetColumnWidth(20);
        Excel::Font font = sheet.GetRange(u"A1").GetFont();
        font.SetName(u"黑体");
        font.SetSize(14);
        font.SetColorIndex(3);
        sheet.GetRange(u"A1").SetHorizontalAlignment(Excel::xlCenter);
        sheet.GetRange(u"A1").SetVerticalAlignment(Excel::xlTop);
        sheet.GetRange(u"E1").SetValue(0.25);
        sheet.GetRange(u"E1").SetNumberFormatLocal(u"0.0%");
        sheet.GetPageSetup().SetPrintTitleRows(u"$1:$1");
        book.SaveAs(Native(file));
        app.Quit();
    }
    // A fresh application reads the saved file back.
    Excel::_Application app = StartExcel();
    Excel::_Workbook book = app.GetWorkbooks().Open(Native(file), TRUE);
    Excel::_Worksheet sheet = book.GetWorksheets().GetItem(1);
    EXPECT_EQ(sheet.GetName(), u"参数");
    EXPECT_EQ(sheet.GetRange(u"A1").GetText(), u"订货号");
    EXPECT_EQ(sheet.GetRange(u"B1").GetText(), u"12.5");
    EXPECT_EQ(sheet.GetRange(u"C1").GetText(), u"42");
    EXPECT_EQ(sheet.GetRange(u"D1").GetText(), u"007");
    EXPECT_EQ(sheet.GetRange(u"D1").GetNumberFormatLocal(), u"@");
    EXPECT_EQ(sheet.GetRange(u"E1").GetText(), u"25.0%");
    // Asking the bottom-right cell C3 about its merge leads back to the whole area, which starts
    // at row 2, column 2, is two by two, and holds its text in its first cell.
    Excel::Range c3 = sheet.GetRange(u"C3");
    EXPECT_TRUE(c3.GetMergeCells());
    Excel::Range area = c3.GetMergeArea();
    EXPECT_EQ(area.GetRow(), 2);
    EXPECT_EQ(area.GetColumn(), 2);
    EXPECT_EQ(area.GetRows().GetCount(), 2);
    EXPECT_EQ(area.GetColumns().GetCount(), 2);
    EXPECT_EQ(area.GetItem(1, 1).GetText(), u"合并");
    for (long edge : {Excel::xlEdgeLeft, Excel::xlEdgeTop, Excel::xlEdgeBottom, Excel::xlEdgeRight})
        EXPECT_EQ(area.GetBorders().GetItem(edge).GetLineStyle(), Excel::xlContinuous) << edge;
    // A1 was given no border, so its edge reads as xlNone. B1 was given no alignment, so it reads
    // the defaults, general and bottom.
    EXPECT_EQ(sheet.GetRange(u"A1").GetBorders().GetItem(Excel::xlEdgeLeft).GetLineStyle(), Excel::xlNone);
    EXPECT_DOUBLE_EQ(sheet.GetRange(u"A1").GetRowHeight(), 30);
    EXPECT_DOUBLE_EQ(sheet.GetRange(u"B1").GetColumnWidth(), 20);
    // At 0.75 points per pixel, the 145 pixels are 108.75 points.
    EXPECT_DOUBLE_EQ(sheet.GetRange(u"B1").GetWidth(), 108.75);  // 20 characters: 145 pixels
    Excel::Font font = sheet.GetRange(u"A1").GetFont();
    EXPECT_EQ(font.GetName(), u"黑体");
    EXPECT_DOUBLE_EQ(font.GetSize(), 14);
    EXPECT_EQ(font.GetColorIndex(), 3);
    EXPECT_EQ(sheet.GetRange(u"A1").GetHorizontalAlignment(), Excel::xlCenter);
    EXPECT_EQ(sheet.GetRange(u"A1").GetVerticalAlignment(), Excel::xlTop);
    EXPECT_EQ(sheet.GetRange(u"B1").GetHorizontalAlignment(), Excel::xlGeneral);
    EXPECT_EQ(sheet.GetRange(u"B1").GetVerticalAlignment(), Excel::xlBottom);
    EXPECT_EQ(sheet.GetPageSetup().GetPrintTitleRows(), u"$1:$1");
    // Cells were written in rows 1 to 3 (the merge reaches row 3) and in columns A to E, so the
    // used range is 3 rows by 5 columns.
    Excel::Range used = sheet.GetUsedRange();
    EXPECT_EQ(used.GetRows().GetCount(), 3);
    EXPECT_EQ(used.GetColumns().GetCount(), 5);
}

TEST(OfficeWorkbook, UsedRangeStartsAtItsFirstCell) {
    qvtest::TempDir dir;
    const fs::path file = dir / "used.xlsx";
    // Only C3 and D4 hold values, so the used range begins at C3 rather than A1 and is two rows by
    // two columns.
    officetest::WriteRawWorkbook(file, "<sheetData><row r=\"3\"><c r=\"C3\"><v>1</v></c></row><row r=\"4\"><c r=\"D4\"><v>2</v></c></row></sheetData>");
    Excel::_Application app = StartExcel();
    Excel::_Worksheet sheet = app.GetWorkbooks().Open(Native(file), TRUE).GetWorksheets().GetItem(1);
    Excel::Range used = sheet.GetUsedRange();
    EXPECT_EQ(used.GetRow(), 3);
    EXPECT_EQ(used.GetColumn(), 3);
    EXPECT_EQ(used.GetRows().GetCount(), 2);
    EXPECT_EQ(used.GetColumns().GetCount(), 2);
}

TEST(OfficeWorkbook, FindVisitsTheHeldCellsInRowsAndComesRound) {
    qvtest::TempDir dir;
    const fs::path file = dir / "find.xlsx";
    // Texts with the sign are found, a number and a text without it are passed over, and the far
    // corner is found as quickly as any.
    officetest::WriteRawWorkbook(file, "<sheetData><row r=\"3\"><c r=\"C3\" t=\"inlineStr\"><is><t>a%b</t></is></c><c r=\"E3\"><v>1</v></c></row>"
                                       "<row r=\"5\"><c r=\"B5\" t=\"inlineStr\"><is><t>%</t></is></c><c r=\"C5\" t=\"inlineStr\"><is><t>AB</t></is></c></row>"
                                       "<row r=\"1048576\"><c r=\"XFD1048576\" t=\"inlineStr\"><is><t>x%</t></is></c></row></sheetData>");
    Excel::_Application app = StartExcel();
    Excel::_Worksheet sheet = app.GetWorkbooks().Open(Native(file), TRUE).GetWorksheets().GetItem(1);
    Excel::Range used = sheet.GetUsedRange();
    std::vector<std::pair<long, long>> found;
    // The search starts after the used range's last cell, XFD1048576, so it comes round to the
    // first match, C3. Held cells are visited row by row, giving C3, then B5, then the far corner,
    // then C3 again.
    Excel::Range cell = used.Find(u"%", used.GetItem(used.GetRows().GetCount(), used.GetColumns().GetCount()));
    // The loop stops after four finds, because a search that keeps coming round would never end. A
    // null dispatch means nothing was found.
    for (int i = 0; i < 4 && cell.m_lpDispatch; ++i, cell = used.Find(u"%", cell)) found.emplace_back(cell.GetRow(), cell.GetColumn());
    EXPECT_EQ(found, (std::vector<std::pair<long, long>>{{3, 3}, {5, 2}, {1048576, 16384}, {3, 3}}));
    // The only texts holding the sign are "a%b", "%" and "x%", and none has an uppercase A before
    // it, so "A%" finds nothing.
    EXPECT_EQ(used.Find(u"A%", used.GetItem(1, 1)).m_lpDispatch, nullptr) << "case counts";
    // Within a smaller range only its own cells; the cell searched after is looked at last.
    Excel::Range row5 = sheet.GetRange(u"A5:C5");
    // Searching after C5, the last cell of A5:C5, wraps round and reaches C5 itself last, so the
    // one "AB" is still found.
    Excel::Range ab = row5.Find(u"AB", row5.GetItem(1, 3));
    ASSERT_NE(ab.m_lpDispatch, nullptr);
    EXPECT_EQ(ab.GetColumn(), 3);
    // "x%" sits in the far corner, outside A5:C5, so the search over the row finds nothing.
    EXPECT_EQ(row5.Find(u"x", row5.GetItem(1, 1)).m_lpDispatch, nullptr);
}

TEST(OfficeWorkbook, WholeRowsInsertAndDeleteMoveCellsAndMerges) {
    Excel::_Application app = StartExcel();
    Excel::_Worksheet sheet = app.GetWorkbooks().Add().GetWorksheets().GetItem(1);
    sheet.GetRange(u"A1").SetValue(CString(u"一"));
    sheet.GetRange(u"A2").SetValue(CString(u"二"));
    sheet.GetRange(u"A3", u"B3").Merge();
    // Inserting a whole row at 2 pushes "二" from A2 to A3 and moves the merge A3:B3 down to A4:B4,
    // so B4 reports being merged. Deleting row 1 afterwards moves both up by one row.
    sheet.GetRange(u"A2").GetEntireRow().Insert(Excel::xlShiftDown);
    EXPECT_EQ(sheet.GetRange(u"A2").GetText(), u"");
    EXPECT_EQ(sheet.GetRange(u"A3").GetText(), u"二");
    EXPECT_TRUE(sheet.GetRange(u"B4").GetMergeCells());
    sheet.GetRange(u"A1").GetEntireRow().Delete(Excel::xlShiftUp);
    EXPECT_EQ(sheet.GetRange(u"A2").GetText(), u"二");
    EXPECT_TRUE(sheet.GetRange(u"B3").GetMergeCells());
    // Inserting a single cell, rather than a whole row, must throw an automation exception with
    // some description.
    EXPECT_NE(Failure([&] { sheet.GetRange(u"A1").Insert(Excel::xlShiftDown); }), "");
}

TEST(OfficeWorkbook, AutoFitWidensColumnsToTheirTexts) {
    Excel::_Application app = StartExcel();
    Excel::_Worksheet sheet = app.GetWorkbooks().Add().GetWorksheets().GetItem(1);
    sheet.GetRange(u"A1").SetValue(CString(u"一个相当长的中文标题文字"));
    sheet.GetRange(u"B1").SetValue(CString(u"x"));
    // AutoFit on the used range's columns widens A past 20 for its long title and narrows B below
    // 3 for its single character.
    sheet.GetUsedRange().GetColumns().AutoFit();
    EXPECT_GT(sheet.GetRange(u"A1").GetColumnWidth(), 20);
    EXPECT_LT(sheet.GetRange(u"B1").GetColumnWidth(), 3);
}

// A zip whose one part unpacks far beyond the part limit while the zip itself stays small.
void WriteZipBomb(const fs::path& file) {
    zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info;
    // The entry's file info is zeroed before use.
    std::memset(&info, 0, sizeof info);
    ASSERT_EQ(zipOpenNewFileInZip64(zip, "xl/worksheets/sheet1.xml", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 1), ZIP_OK);
    const std::string chunk(1 << 20, ' ');
    // Each chunk is one MiB of spaces, which deflate at level 9 shrinks to very little. Writing
    // (kMaxPartBytes >> 20) + 1 chunks makes the part larger than kMaxPartBytes whatever its
    // value, while the zip itself stays small.
    for (std::size_t i = 0; i <= (qv::office::kMaxPartBytes >> 20); ++i)
        ASSERT_EQ(zipWriteInFileInZip(zip, chunk.data(), static_cast<unsigned>(chunk.size())), ZIP_OK);
    zipCloseFileInZip(zip);
    zipClose(zip, nullptr);
}

TEST(OfficeWorkbook, BadFilesFailWithAClearError) {
    qvtest::TempDir dir;
    // A CSV text given a workbook's extension.
    qvtest::WriteFile(dir / "text.xlsx", "订货号,数量\nQVB1,1\n");
    officetest::WriteRawWorkbook(dir / "good.xlsx", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>", {"好"});
    const std::string good = qvtest::ReadFile(dir / "good.xlsx");
    // Half of a good file keeps its start but loses the end, where a zip keeps its central
    // directory.
    qvtest::WriteFile(dir / "damaged.xlsx", good.substr(0, good.size() / 2));
    std::string flipped = good;
    flipped[flipped.size() / 3] ^= 0x55;  // inside a compressed part
    qvtest::WriteFile(dir / "corrupt.xlsx", flipped);
    WriteZipBomb(dir / "bomb.xlsx");
    // An external entity that would read a file of this machine into a cell.
    qvtest::WriteFile(dir / "secret.txt", "SECRET");
    // The entity points at the file written just above. The loop below checks that no error text
    // carries that file's contents.
    officetest::WriteRawWorkbook(dir / "entity.xlsx",
                                 "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY x SYSTEM \"file://" + (dir / "secret.txt").string() +
                                     "\">]><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
                                     "<c r=\"A1\" t=\"inlineStr\"><is><t>&x;</t></is></c></row></sheetData></worksheet>");
    // The cell names shared string 7, but no shared strings are given.
    officetest::WriteRawWorkbook(dir / "index.xlsx", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row></sheetData>");
    // A cell that follows XFD; an element with more attributes than any real part has.
    officetest::WriteRawWorkbook(dir / "xfd.xlsx", "<sheetData><row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row></sheetData>");
    std::string attributes;
    // 600 attributes on one row element, against the 512 named in the expected error.
    for (int i = 0; i < 600; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
    officetest::WriteRawWorkbook(dir / "attributes.xlsx", "<sheetData><row r=\"1\"" + attributes + "/></sheetData>");
    // Thousands of sheets naming one part of 20 thousand cells.
    {
        std::string rows;
        for (int r = 1; r <= 2000; ++r) {
            rows += "<row r=\"" + std::to_string(r) + "\">";
            for (int c = 0; c < 10; ++c) rows += "<c r=\"" + std::string(1, static_cast<char>('A' + c)) + std::to_string(r) + "\"><v>1</v></c>";
            rows += "</row>";
        }
        officetest::WriteRawWorkbook(dir / "repeated.xlsx", "<sheetData>" + rows + "</sheetData>");
        qv::office::Package pkg;
        std::string error;
        ASSERT_TRUE(qv::office::ReadPackage((dir / "repeated.xlsx").string(), pkg, error)) << error;
        std::string sheets;
        // Every sheet names rId1, so all 3000 sheets read the same 20,000-cell part: 60 million
        // cells in all, from one small file.
        for (int i = 1; i <= 3000; ++i) sheets += "<sheet name=\"S" + std::to_string(i) + "\" sheetId=\"" + std::to_string(i) + "\" r:id=\"rId1\"/>";
        std::string& wb = pkg["xl/workbook.xml"];
        // This replaces what lies between <sheets> and </sheets>; 8 is the length of "<sheets>".
        wb.replace(wb.find("<sheets>") + 8, wb.find("</sheets>") - wb.find("<sheets>") - 8, sheets);
        ASSERT_TRUE(qv::office::WritePackage((dir / "repeated.xlsx").string(), pkg, error)) << error;
    }
    struct Case {
        const char* file;
        const char* reason;
    } cases[] = {
        {"missing.xlsx", "no such file"},       {"text.xlsx", "is not a workbook"},     {"damaged.xlsx", "cannot open"},
        {"corrupt.xlsx", "cannot open"},        {"bomb.xlsx", "size limit"},            {"entity.xlsx", "document type declaration"},
        {"index.xlsx", "shared string index"},        {"xfd.xlsx", "beyond the last column"}, {"attributes.xlsx", "more than 512 attributes"},
        {"repeated.xlsx", "more memory than its size allows"},
    };
    // Each case's reason is looked for as a part of the exception text, and no text may hold the
    // secret file's contents.
    Excel::_Application app = StartExcel();
    for (const Case& c : cases) {
        const std::string failure = Failure([&] { app.GetWorkbooks().Open(Native(dir / c.file), TRUE); });
        EXPECT_NE(failure.find(c.reason), std::string::npos) << c.file << ": " << failure;
        EXPECT_EQ(failure.find("SECRET"), std::string::npos);
    }
    // No failed open leaves a workbook behind in the collection.
    EXPECT_EQ(app.GetWorkbooks().GetCount(), 0);
}

// Small files whose strings or formats would unpack into gigabytes: the workbook is refused,
// saying which of its parts is too much, before its memory grows.
TEST(OfficeWorkbook, StringsFormatsAndCellsShareOneMemoryBudget) {
    qvtest::TempDir dir;
    // One cell showing shared string 0, used by several of the files below.
    const std::string cell = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>";
    // A million shared strings, each of them "x".
    officetest::WriteRawWorkbook(dir / "strings.xlsx", cell, std::vector<std::string>(1'000'000, "x"));
    officetest::WriteRawWorkbook(dir / "formats.xlsx", cell, {"x"});
    {
        qv::office::Package pkg;
        std::string error;
        ASSERT_TRUE(qv::office::ReadPackage((dir / "formats.xlsx").string(), pkg, error)) << error;
        std::string xfs;
        for (int i = 0; i < 1'000'000; ++i) xfs += "<xf/>";
        pkg["xl/styles.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                               "<cellXfs>" + xfs + "</cellXfs></styleSheet>";
        std::string& rels = pkg["xl/_rels/workbook.xml.rels"];
        // The styles part is only reached once the workbook's relationships name it, hence the
        // added relationship rId9.
        rels.insert(rels.find("</Relationships>"), "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>");
        ASSERT_TRUE(qv::office::WritePackage((dir / "formats.xlsx").string(), pkg, error)) << error;
    }
    // Many cells showing one long text: the model holds it once, but whatever shows them holds a
    // copy for each.
    {
        std::string cells;
        // 6000 cells each show one 20,000-character string. That is 120 million bytes once every
        // cell holds its own copy, well past 64 MB.
        for (int c = 1; c <= 6000; ++c) cells += "<c t=\"s\"><v>0</v></c>";
        officetest::WriteRawWorkbook(dir / "cells.xlsx", "<sheetData><row r=\"1\">" + cells + "</row></sheetData>", {std::string(20000, 'x')});
    }
    // A row of a million empty elements, built whole as the row is read; a workbook part of as many.
    std::string empties;
    for (int i = 0; i < 1'000'000; ++i) empties += "<x/>";
    officetest::WriteRawWorkbook(dir / "row.xlsx", "<sheetData><row r=\"1\">" + empties + "</row></sheetData>");
    officetest::WriteRawWorkbook(dir / "book.xlsx", cell, {"x"});
    {
        qv::office::Package pkg;
        std::string error;
        ASSERT_TRUE(qv::office::ReadPackage((dir / "book.xlsx").string(), pkg, error)) << error;
        std::string& wb = pkg["xl/workbook.xml"];
        // The empty elements go before <sheets>, inside the workbook part, so the part that grows
        // is the sheet list.
        wb.insert(wb.find("<sheets>"), empties);
        ASSERT_TRUE(qv::office::WritePackage((dir / "book.xlsx").string(), pkg, error)) << error;
    }
    for (const auto& [file, part] : {std::pair{"strings.xlsx", "shared strings"}, {"formats.xlsx", "cell formats"}, {"cells.xlsx", "sheets"},
                                     {"row.xlsx", "sheets"}, {"book.xlsx", "sheet list"}}) {
        // Each file stays under 200 KiB, and the error must name the part that is too much and the
        // 64 MB budget.
        EXPECT_LT(fs::file_size(dir / file), 200u << 10) << file;
        std::string error;
        EXPECT_FALSE(qv::office::Workbook::Load((dir / file).string(), error)) << file;
        EXPECT_EQ(error, std::string("the workbook's ") + part + " would take more memory than its size allows (64 MB)") << file;
    }
}

// A workbook's memory budget: 32 times its unpacked package, 1024 times its file, whichever is
// less; never below 64 MiB nor above 1 GiB, and no size so large that the factor overflows.
TEST(OfficeWorkbook, TheMemoryBudgetScalesWithThePackageAndTheFileWithinItsBounds) {
    constexpr std::size_t KiB = std::size_t{1} << 10, MiB = std::size_t{1} << 20, GiB = std::size_t{1} << 30;
    // The budget is the lesser of 32 times the package and 1024 times the file, kept between 64
    // MiB and 1 GiB. For example, 10 MiB of package gives 320 MiB against 1 TiB for the file, and
    // 200 KiB of file gives 200 MiB against 32 GiB for the package.
    struct Case {
        const char* what;
        std::size_t packageBytes, fileBytes, budget;
    } cases[] = {
        {"tiny: the floor", 1 * KiB, 1 * KiB, 64 * MiB},
        {"32 times the package", 10 * MiB, 1 * GiB, 320 * MiB},
        {"1024 times the file", 1 * GiB, 200 * KiB, 200 * MiB},
        {"both past the cap", 100 * MiB, 10 * MiB, 1 * GiB},
        {"the package just at the cap", 32 * MiB, 1 * GiB, 1 * GiB},
        {"the file just past the cap", 2 * GiB, 1 * MiB + 1, 1 * GiB},
        {"sizes that would overflow", SIZE_MAX, SIZE_MAX / 3, 1 * GiB},
    };
    // For the cap cases: 100 MiB of package is 3200 MiB and 10 MiB of file is 10 GiB, so the
    // result is 1 GiB. 32 MiB times 32 is exactly 1 GiB. One MiB plus a byte, times 1024, is 1024
    // bytes over 1 GiB. SIZE_MAX must give the cap, not a product that has wrapped round.
    for (const Case& c : cases)
        EXPECT_EQ(qv::office::WorkbookBudget(c.packageBytes, c.fileBytes), c.budget) << c.what;
    EXPECT_EQ(qv::office::kMaxWorkbookBytes, 1 * GiB);
}

TEST(OfficeWorkbook, CellsShowingOneStringShareItsText) {
    qvtest::TempDir dir;
    const fs::path file = dir / "shared.xlsx";
    // A1 and A2 both show string 0, and B1 shows string 1.
    officetest::WriteRawWorkbook(file, "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
                                       "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c></row></sheetData>",
                                 {"断路器 QVB1-63 型号 C16 额定电流", "接触器 QVC 系列 线圈电压"});
    std::string error;
    auto book = qv::office::Workbook::Load(file.string(), error);
    ASSERT_TRUE(book) << error;
    qv::office::Sheet& sheet = *book->sheets[0];
    const qv::office::Cell *a1 = sheet.Find(1, 1), *b1 = sheet.Find(1, 2), *a2 = sheet.Find(2, 1);
    ASSERT_TRUE(a1 && b1 && a2);
    EXPECT_EQ(a1->text, "断路器 QVB1-63 型号 C16 额定电流");
    EXPECT_EQ(b1->text, "接触器 QVC 系列 线圈电压");
    // Equal c_str pointers show that the two cells hold one buffer rather than two copies. Unequal
    // ones show that different strings are not merged.
    EXPECT_EQ(a2->text.c_str(), a1->text.c_str()) << "one text for the cells showing one string";
    EXPECT_NE(b1->text.c_str(), a1->text.c_str());
    // A cell given a text of its own leaves the others showing the string, in the model as in
    // a copy of the sheet.
    const qv::office::Sheet copy = sheet;
    // The copy of the sheet points at the same buffer as well.
    EXPECT_EQ(copy.Find(2, 1)->text.c_str(), a1->text.c_str());
    // Writing through At gives A1 a text of its own. A2 and the copy still show the shared string,
    // so the write does not reach through the shared buffer.
    sheet.At(1, 1).text = "另一个";
    EXPECT_EQ(sheet.Find(1, 1)->text, "另一个");
    EXPECT_EQ(sheet.Find(2, 1)->text, "断路器 QVB1-63 型号 C16 额定电流");
    EXPECT_EQ(copy.Find(1, 1)->text, "断路器 QVB1-63 型号 C16 额定电流");
    // Clearing A2 empties only A2; the copy keeps the text.
    sheet.At(2, 1).text.clear();
    EXPECT_TRUE(sheet.Find(2, 1)->text.empty());
    EXPECT_EQ(copy.Find(2, 1)->text, "断路器 QVB1-63 型号 C16 额定电流");
}

TEST(OfficeWorkbook, AFormulaWithoutItsResultReadsEmpty) {
    qvtest::TempDir dir;
    // B1 has a formula and its stored result 4. C1 has no <v>, D1 is a string formula without one,
    // and E1's <v> is empty, so these three read as empty. F1 is a plain value.
    officetest::WriteRawWorkbook(dir / "formula.xlsx",
                                 "<sheetData><row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><f>A1*2</f><v>4</v></c><c r=\"C1\"><f>A1*3</f></c>"
                                 "<c r=\"D1\" t=\"str\"><f>\"x\"</f></c><c r=\"E1\"><f>A1</f><v></v></c><c r=\"F1\"><v>7</v></c></row></sheetData>");
    Excel::_Application app = StartExcel();
    Excel::_Worksheet sheet = app.GetWorkbooks().Open(Native(dir / "formula.xlsx"), TRUE).GetWorksheets().GetItem(1);
    EXPECT_EQ(sheet.GetRange(u"B1").GetText(), u"4");
    for (const char16_t* cell : {u"C1", u"D1", u"E1"}) EXPECT_EQ(sheet.GetRange(cell).GetText(), u"") << CString(cell).ToUtf8();
    EXPECT_EQ(sheet.GetRange(u"F1").GetText(), u"7");
    // Written back, the formulas stay, with the results the file had.
    std::string error;
    auto book = qv::office::Workbook::Load((dir / "formula.xlsx").string(), error);
    ASSERT_TRUE(book) << error;
    ASSERT_TRUE(book->Save((dir / "again.xlsx").string(), error)) << error;
    qv::office::Package pkg;
    ASSERT_TRUE(qv::office::ReadPackage((dir / "again.xlsx").string(), pkg, error)) << error;
    const std::string& xml = pkg["xl/worksheets/sheet1.xml"];
    // B1 keeps its result, and C1 is written back with no <v>, so no result is made up for it.
    EXPECT_NE(xml.find("<c r=\"B1\"><f>A1*2</f><v>4</v></c>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<c r=\"C1\"><f>A1*3</f></c>"), std::string::npos) << xml;
}

// A formula whose result the file gives as an inline string shows that text, and is written
// back with it as its result.
TEST(OfficeWorkbook, AFormulaWithAnInlineStringResultShowsIt) {
    qvtest::TempDir dir;
    // In the file, the formula's & is escaped as &amp;. Formula() gives it back unescaped, as the
    // last check shows.
    officetest::WriteRawWorkbook(dir / "inline.xlsx", "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><f>\"String\"&amp;1</f><is><t>String1</t></is></c>"
                                                      "</row></sheetData>");
    std::string error;
    auto book = qv::office::Workbook::Load((dir / "inline.xlsx").string(), error);
    ASSERT_TRUE(book) << error;
    std::string text;
    // Row and column are counted from 1, so 1, 1 is A1.
    ASSERT_TRUE(book->DisplayText(*book->sheets[0], 1, 1, text));
    EXPECT_EQ(text, "String1");
    ASSERT_TRUE(book->Save((dir / "again.xlsx").string(), error)) << error;
    auto again = qv::office::Workbook::Load((dir / "again.xlsx").string(), error);
    ASSERT_TRUE(again) << error;
    ASSERT_TRUE(again->DisplayText(*again->sheets[0], 1, 1, text));
    EXPECT_EQ(text, "String1");
    EXPECT_EQ(again->sheets[0]->Find(1, 1)->Formula(), "\"String\"&1");
}

// A chart sheet is a sheet without cells: the workbook opens with its worksheets, and the chart
// sheet is written back in its place with its part, its drawing and the names of the sheets.
TEST(OfficeWorkbook, AChartSheetBesideAWorksheetStaysInItsPlace) {
    qvtest::TempDir dir;
    officetest::WriteChartSheetWorkbook(dir / "chart.xlsx");
    Excel::_Application app = StartExcel();
    Excel::_Workbook book = app.GetWorkbooks().Open(Native(dir / "chart.xlsx"));
    // The chart sheet is not a worksheet, so Worksheets holds only 数据, and item 1 is 数据 even
    // though the chart comes first in the workbook.
    ASSERT_EQ(book.GetWorksheets().GetCount(), 1);
    Excel::_Worksheet sheet = book.GetWorksheets().GetItem(1);
    EXPECT_EQ(sheet.GetName(), u"数据");
    EXPECT_EQ(sheet.GetRange(u"A1").GetText(), u"型号");
    EXPECT_EQ(sheet.GetPageSetup().GetPrintTitleRows(), u"$1:$1");
    sheet.GetRange(u"B1").SetValue(80.0);
    book.SaveAs(Native(dir / "again.xlsx"));

    qv::office::Package before, after;
    std::string error;
    ASSERT_TRUE(qv::office::ReadPackage((dir / "chart.xlsx").string(), before, error)) << error;
    ASSERT_TRUE(qv::office::ReadPackage((dir / "again.xlsx").string(), after, error)) << error;
    // The chart sheet's part, its relationships and its drawing must come back byte for byte.
    for (const char* part : {"xl/chartsheets/sheet1.xml", "xl/chartsheets/_rels/sheet1.xml.rels", "xl/drawings/drawing1.xml"}) EXPECT_EQ(after[part], before[part]) << part;
    const std::string& wb = after["xl/workbook.xml"];
    // The chart sheet keeps its first place, sheet id 1 and relationship rId3 ahead of 数据.
    EXPECT_NE(wb.find("<sheet name=\"图表\" sheetId=\"1\" r:id=\"rId3\"/><sheet name=\"数据\" sheetId=\"2\""), std::string::npos) << wb;
    // The print title of 数据 is defined with localSheetId 1, its zero-based position in the sheet
    // list counting the chart sheet before it.
    EXPECT_NE(wb.find("localSheetId=\"1\">'数据'!$1:$1<"), std::string::npos) << wb;
    EXPECT_NE(after["xl/_rels/workbook.xml.rels"].find("Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet\" "
                                                       "Target=\"chartsheets/sheet1.xml\""), std::string::npos);
    EXPECT_NE(after["[Content_Types].xml"].find("/xl/chartsheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.chartsheet+xml\""),
              std::string::npos);
    Excel::_Worksheet again = app.GetWorkbooks().Open(Native(dir / "again.xlsx"), TRUE).GetWorksheets().GetItem(1);
    EXPECT_EQ(again.GetRange(u"B1").GetText(), u"80");
    EXPECT_EQ(again.GetPageSetup().GetPrintTitleRows(), u"$1:$1");
}

// Escaped characters, ISO date cells: as the spreadsheet shows them, and written back so.
TEST(OfficeWorkbook, EscapedTextsAndIsoDatesReadAndWriteBack) {
    qvtest::TempDir dir;
    // String 0 holds _x000D_, the escape for a carriage return. String 1 escapes its own leading
    // underscore as a lowercase _x005f_, so it shows the literal text _x000D_. C1 has a tab escape
    // and a trailing escaped underscore. _x_1234_ is not a valid escape and stays as written.
    officetest::WriteRawWorkbook(dir / "texts.xlsx",
                                 "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                                 "<c r=\"C1\" t=\"inlineStr\"><is><t>A_x0009_B_x005F_</t></is></c><c r=\"D1\" t=\"s\"><v>2</v></c></row>"
                                 "<row r=\"2\"><c r=\"A2\" t=\"d\"><v>2020-01-01T01:01:01</v></c><c r=\"B2\" t=\"d\"><v>2001-01-01</v></c>"
                                 "<c r=\"C2\" t=\"d\"><v>1900-02-28</v></c><c r=\"D2\" t=\"d\"><v>1900-03-01</v></c></row></sheetData>",
                                 {"第一行_x000D_\n第二行", "_x005f_x000D_", "_x_1234_"});
    std::string error;
    auto book = qv::office::Workbook::Load((dir / "texts.xlsx").string(), error);
    ASSERT_TRUE(book) << error;
    const struct {
        int row, column;
        const char* shown;
    } cases[] = {
        {1, 1, "第一行\r\n第二行"}, {1, 2, "_x000D_"}, {1, 3, "A\tB_"}, {1, 4, "_x_1234_"},
        {2, 1, "2020/1/1 1:01"}, {2, 2, "2001/1/1"}, {2, 3, "1900/2/28"}, {2, 4, "1900/3/1"},
    };
    // The date cells (t="d") show as year/month/day, with hours and minutes when there is a time.
    // 1900-02-28 and 1900-03-01 lie either side of 29 February 1900, which spreadsheet serial
    // dates count as a day, and both must show as written.
    auto check = [&](const qv::office::Workbook& wb, const char* when) {
        for (const auto& c : cases) {
            std::string text;
            EXPECT_TRUE(wb.DisplayText(*wb.sheets[0], c.row, c.column, text));
            EXPECT_EQ(text, c.shown) << when << " " << c.row << "," << c.column;
        }
    };
    // The same checks run on the file as read and on what the model writes back.
    check(*book, "read");
    ASSERT_TRUE(book->Save((dir / "again.xlsx").string(), error)) << error;
    qv::office::Package pkg;
    ASSERT_TRUE(qv::office::ReadPackage((dir / "again.xlsx").string(), pkg, error)) << error;
    // On writing, the carriage return is escaped again, and the literal underscore is written as
    // _x005F_ in upper case.
    EXPECT_NE(pkg["xl/sharedStrings.xml"].find("第一行_x000D_\n第二行"), std::string::npos);
    EXPECT_NE(pkg["xl/sharedStrings.xml"].find("_x005F_x000D_"), std::string::npos);
    auto again = qv::office::Workbook::Load((dir / "again.xlsx").string(), error);
    ASSERT_TRUE(again) << error;
    check(*again, "written");
}

// A filled order form keeps what its template has and the model does not change.
TEST(OfficeWorkbook, AFilledTemplateKeepsWhatItDoesNotChange) {
    qvtest::TempDir dir;
    officetest::WriteFormTemplate(dir / "form.xlsx");
    {
        Excel::_Application app = StartExcel();
        Excel::_Workbook book = app.GetWorkbooks().Open(Native(dir / "form.xlsx"));
        Excel::_Worksheet sheet = book.GetWorksheets().GetItem(1);
        // The template is filled and saved through the automation objects; the model then loads
        // the result to check what was kept.
        sheet.GetRange(u"A2").SetValue(CString(u"QVB1-63"));
        sheet.GetRange(u"B1").SetValue(CString(u"42"));
        sheet.GetRange(u"B2").SetValue(CString(u"3P"));
        book.SaveAs(Native(dir / "filled.xlsx"));
    }
    std::string error;
    auto wb = qv::office::Workbook::Load((dir / "filled.xlsx").string(), error);
    ASSERT_TRUE(wb) << error;
    // Three sheets: the visible form with an empty state, then the hidden sheet and the very
    // hidden one.
    ASSERT_EQ(wb->sheets.size(), 3u);
    EXPECT_EQ(wb->sheets[0]->state, "");
    EXPECT_EQ(wb->sheets[1]->state, "hidden");
    EXPECT_EQ(wb->sheets[2]->state, "veryHidden");
    const qv::office::Sheet& form = *wb->sheets[0];
    std::string text;
    // A1's text is joined from its rich runs, and A3 lies in row 3, which the checks below find
    // hidden.
    for (const auto& [cell, shown] : std::vector<std::pair<std::pair<int, int>, std::string>>{{{1, 1}, "订货单"}, {{2, 1}, "QVB1-63"}, {{1, 2}, "42"}, {{2, 2}, "3P"}, {{3, 1}, "内部备注"}}) {
        EXPECT_TRUE(wb->DisplayText(form, cell.first, cell.second, text));
        EXPECT_EQ(text, shown);
    }
    // The rich text keeps the title's bold run and its red colour.
    EXPECT_NE(form.Find(1, 1)->Rich().find("<b/>"), std::string::npos);
    EXPECT_NE(form.Find(1, 1)->Rich().find("FFFF0000"), std::string::npos);
    ASSERT_TRUE(form.rowAttributes.count(3));
    EXPECT_NE(form.rowAttributes.at(3).find("hidden=\"1\""), std::string::npos);
    EXPECT_NE(form.rowAttributes.at(3).find("outlineLevel=\"1\""), std::string::npos);
    EXPECT_NE(form.columnAttributes.at(2).find("outlineLevel=\"1\""), std::string::npos);
    // The hidden columns after the outline column are held as one wide span, 3 to 16383, which is
    // C to XFC.
    ASSERT_EQ(form.wideColumns.size(), 1u);
    EXPECT_EQ(form.wideColumns[0].min, 3);
    EXPECT_EQ(form.wideColumns[0].max, 16383);
    EXPECT_NE(form.wideColumns[0].attributes.find("hidden=\"1\""), std::string::npos);
    EXPECT_NE(form.formatAttributes.find("outlineLevelRow=\"1\""), std::string::npos);
    ASSERT_EQ(wb->globalNames.size(), 1u);
    // The one defined name keeps its hidden flag as raw attribute text.
    EXPECT_EQ(wb->globalNames[0].attributes, " hidden=\"1\"");
    // Workbook parts and elements the model does not hold.
    for (const char* part : {"xl/pivotCache/pivotCacheDefinition1.xml", "xl/externalLinks/externalLink1.xml", "xl/externalLinks/_rels/externalLink1.xml.rels"})
        EXPECT_TRUE(wb->package.count(part)) << part;
    const std::string& workbookXml = wb->package.at("xl/workbook.xml");
    for (const char* kept : {"<workbookProtection lockStructure=\"1\"/>", "<calcPr calcId=\"145621\" fullCalcOnLoad=\"1\"/>",
                             "<pivotCaches><pivotCache cacheId=\"3\" r:id=\"rId6\"/></pivotCaches>", "<externalReference r:id=\"rId7\"/>",
                             "windowWidth=\"19000\""})
        EXPECT_NE(workbookXml.find(kept), std::string::npos) << kept;
    // The kept elements must come in the order the workbook schema requires: sheets, external
    // references, defined names, calculation properties, then pivot caches.
    EXPECT_LT(workbookXml.find("</sheets>"), workbookXml.find("<externalReferences>"));
    EXPECT_LT(workbookXml.find("<externalReferences>"), workbookXml.find("<definedNames>"));
    EXPECT_LT(workbookXml.find("<definedNames>"), workbookXml.find("<calcPr"));
    EXPECT_LT(workbookXml.find("<calcPr"), workbookXml.find("<pivotCaches>"));
    EXPECT_NE(wb->package.at("xl/_rels/workbook.xml.rels").find("Id=\"rId6\""), std::string::npos);
    // Formats: the border's colour, the font's strikethrough, alignment and protection.
    const qv::office::Styles& styles = wb->styles;
    // B1's format refers by index into the styles' border and font lists; the ids are cast to
    // index them.
    const qv::office::CellFormat& b1 = styles.Format(form.Find(1, 2)->style);
    EXPECT_EQ(styles.borders[static_cast<std::size_t>(b1.borderId)].bottom, "medium");
    EXPECT_EQ(styles.borders[static_cast<std::size_t>(b1.borderId)].leftColor, "rgb=\"FFFF0000\"");
    EXPECT_NE(styles.fonts[static_cast<std::size_t>(b1.fontId)].effects.find("<strike/>"), std::string::npos);
    EXPECT_EQ(b1.alignmentExtra, " indent=\"2\"");
    const qv::office::CellFormat& b2 = styles.Format(form.Find(2, 2)->style);
    EXPECT_NE(b2.alignmentExtra.find("shrinkToFit=\"1\""), std::string::npos);
    EXPECT_NE(b2.alignmentExtra.find("textRotation=\"90\""), std::string::npos);
    EXPECT_EQ(b2.protection, "<protection locked=\"0\"/>");
    EXPECT_NE(styles.cellStyles.find("常规"), std::string::npos);
}

TEST(OfficeWorkbook, VisibleWritesANewFileAndNeverTheTemplate) {
    qvtest::TempDir dir;
    // The template has the .xltx extension, but the file handed over must be .xlsx.
    const fs::path templ = dir / "QVB1-63订货单.xltx";
    officetest::WriteRawWorkbook(templ, "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>", {"%极数%"});
    const std::string before = qvtest::ReadFile(templ);
    // The documents folder is placed inside the temp directory, and the opener and display
    // variables are emptied for this test.
    qvtest::ScopedVariable docs("QV_DOCUMENTS_DIR", (dir / "文档").string());
    qvtest::ScopedVariable opener("QV_OPENER", "");
    qvtest::ScopedVariable display("DISPLAY", "");
    qvtest::ScopedVariable wayland("WAYLAND_DISPLAY", "");
    Excel::_Application app = StartExcel();
    Excel::_Worksheet sheet = app.GetWorkbooks().Open(Native(templ)).GetWorksheets().GetItem(1);
    sheet.GetRange(u"A1").SetValue(CString(u"3P"));
    const std::size_t handed = qv::office::HandedOverFiles().size();
    // Making the application visible is what hands the workbook over: exactly one new file must
    // join HandedOverFiles.
    app.SetVisible(TRUE);
    const auto files = qv::office::HandedOverFiles();
    ASSERT_EQ(files.size(), handed + 1);
    const fs::path result = files.back();
    EXPECT_EQ(result.parent_path(), dir / "文档");
    EXPECT_EQ(result.extension(), ".xlsx");
    // Its name starts with the template's name followed by a space.
    EXPECT_EQ(result.filename().string().rfind("QVB1-63订货单 ", 0), 0u) << result;
    // The template's bytes are left unchanged.
    EXPECT_EQ(qvtest::ReadFile(templ), before);
    Excel::_Worksheet back = app.GetWorkbooks().Open(Native(result), TRUE).GetWorksheets().GetItem(1);
    EXPECT_EQ(back.GetRange(u"A1").GetText(), u"3P");
    // Nothing but the result is left in the documents folder.
    int count = 0;
    // Only regular files are counted.
    for (const auto& e : fs::directory_iterator(dir / "文档")) count += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(count, 1);
}

TEST(OfficeWorkbook, CreateDispatchFailsWithoutTheConverter) {
    // With the converter pointed at a missing program, neither the Excel nor the Word dispatch can
    // be created, and a call on the empty Excel dispatch throws.
    qvtest::ScopedVariable converter("QV_SOFFICE", "/nonexistent/soffice");
    Excel::_Application excel;
    EXPECT_FALSE(excel.CreateDispatch(u"Excel.Application"));
    EXPECT_EQ(excel.m_lpDispatch, nullptr);
    COleDispatchDriver word;
    EXPECT_FALSE(word.CreateDispatch(u"Word.Application"));
    EXPECT_NE(Failure([&] { excel.GetWorkbooks(); }), "");
}

}  // namespace

namespace {

// The demo's selection table: a title over the columns, merged pole cells, widths, borders and
// number formats.
TEST(OfficeWorkbook, TheDemoSelectionTableIsFormatted) {
    Excel::_Application app = StartExcel();
    // The demo workbook is read from the Doc folder next to the program.
    Excel::_Worksheet sheet =
        app.GetWorkbooks().Open(Native(qvtest::ProgramDir() / "Doc" / "选型参数表.xlsx"), TRUE).GetWorksheets().GetItem(1);
    EXPECT_EQ(sheet.GetName(), u"QVB1-63");
    EXPECT_EQ(sheet.GetRange(u"A1").GetMergeArea().GetColumns().GetCount(), 6);
    EXPECT_EQ(sheet.GetRange(u"A2").GetText(), u"订货号");
    EXPECT_EQ(sheet.GetRange(u"A3").GetText(), u"QVB1-63 1P C6");
    // E3 shows one decimal place and D3 none.
    EXPECT_EQ(sheet.GetRange(u"E3").GetText(), u"6.0");
    EXPECT_EQ(sheet.GetRange(u"D3").GetText(), u"6");
    // B4 lies inside the pole merge, which starts at row 3, spans four rows and has 1P in its
    // first cell.
    Excel::Range poles = sheet.GetRange(u"B4").GetMergeArea();
    EXPECT_EQ(poles.GetRow(), 3);
    EXPECT_EQ(poles.GetRows().GetCount(), 4);
    EXPECT_EQ(poles.GetItem(1, 1).GetText(), u"1P");
    EXPECT_DOUBLE_EQ(sheet.GetRange(u"A1").GetColumnWidth(), 22);
    EXPECT_EQ(sheet.GetRange(u"C5").GetBorders().GetItem(Excel::xlEdgeBottom).GetLineStyle(), Excel::xlContinuous);
    // Rows 1 and 2, the title and the column headings, repeat on each printed page.
    EXPECT_EQ(sheet.GetPageSetup().GetPrintTitleRows(), u"$1:$2");
}

}  // namespace
