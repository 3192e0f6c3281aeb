// The table page on a real workbook: the grid with the sheet's headers, sizes, merges and shown
// number formats, the picture and details rows, back, Esc, "SaveAs" and the export read back by
// LibreOffice; and what the page says when a node has no rows, a workbook or a picture is missing.
#include "browser/NodePages.h"
#include "browser/pages/CDlgTable.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/Navigate.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "platform/controls/CGridCtrl.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "platform/office/Handover.h"
#include "platform/office/LegacyConvert.h"
#include "platform/office/OfficeZip.h"
#include "platform/office/WorkbookFile.h"
#include "res/resource.h"
#include "tests/browser/ThumbnailTestSupport.h"
#include "tests/office/OfficeTestFiles.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace thumbtest {
namespace {

CString Text(const fs::path& p) { return CString::FromUtf8(p.string()); }

// A sheet whose used range starts at B2: a title merged over B2:D2, a header row, a merged pole
// cell over two rows, decimals shown with one place and a percentage; column C 20 characters
// wide, row 2 30 points high.
void WriteSheet(const fs::path& file) {
    using namespace qv::office;
    auto wb = Workbook::New();
    Sheet& s = *wb->sheets[0];
    s.name = "参数";
    CellFormat decimal;
    decimal.numFmtId = wb->styles.NumFmtId("0.0");
    const int decimalStyle = wb->styles.AddFormat(decimal);
    CellFormat percent;
    percent.numFmtId = wb->styles.NumFmtId("0%");
    const int percentStyle = wb->styles.AddFormat(percent);
    auto text = [&](int r, int c, const std::string& t) {
        Cell& cell = s.At(r, c);
        cell.type = Cell::String;
        cell.text = t;
    };
    auto number = [&](int r, int c, double v, int style) {
        Cell& cell = s.At(r, c);
        cell.type = Cell::Number;
        cell.number = v;
        cell.style = style;
    };
    text(2, 2, "选型参数");
    s.merges.push_back({2, 2, 2, 4});
    text(3, 2, "极数");
    text(3, 3, "分断能力(kA)");
    text(3, 4, "效率");
    text(4, 2, "1P");
    s.merges.push_back({4, 2, 5, 2});
    number(4, 3, 6, decimalStyle);
    number(5, 3, 10, decimalStyle);
    number(4, 4, 0.95, percentStyle);
    number(5, 4, 0.9, percentStyle);
    s.columnWidths[3] = 20;
    s.rowHeights[2] = 30;
    std::string error;
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(wb->Save(file.string(), error)) << error;
}

class TablePageTest : public ThumbnailTest {
protected:
    void SetUp() override {
        ThumbnailTest::SetUp();
        documents.emplace("QV_DOCUMENTS_DIR", (dir / "documents").string());
        opener.emplace("QV_OPENER", "");
        fs::create_directories(dir / "documents");
        qv::Headless().SetMessageBoxResponder([](const qv::MessageBoxRecord&) { return IDOK; });
    }
    void TearDown() override {
        if (page && ::IsWindow(page->GetSafeHwnd())) page->DestroyWindow();
        delete page;
        ThumbnailTest::TearDown();
    }
    // The standard node 50: the worksheet, a picture row and a document row, then one more.
    void MakeStandardNode(const char* workbookUrl = "<%InstallPath%>Doc\\参数表.xlsx") {
        WriteSheet(programDir / "Doc" / "参数表.xlsx");
        WriteBmp(programDir / "Image" / "参数.bmp", 40, 20, [](int, int) { return RGB(200, 30, 30); });
        MakeCatalogue({{50, 0, NodeType::Table, "", "", "表格", 1, 0},
                       {51, 50, NodeType::Table, "", workbookUrl, "参数表", 1, 0},
                       {52, 50, NodeType::Inert7, "<%InstallPath%>Image\\参数.bmp", "详细资料", "QVB1 参数", 2, 0},
                       {53, 50, NodeType::Document, "", "说明书", "说明", 3, 0},
                       {54, 50, NodeType::Document, "", "第三个", "不用", 4, 0}});
    }
    void Open(int folderId, bool withOwner = true) {
        page = new CDlgTable(nullptr);
        page->m_nFolderId = folderId;
        if (withOwner) page->m_pOwner = &Frame();
        page->Create(IDD_TABLE, &Frame());
        page->SetWindowPos(nullptr, 0, 0, 600, 640, SWP_NOZORDER | SWP_SHOWWINDOW);
        qv::PumpMessages();
    }
    std::vector<CString> Boxes() {
        std::vector<CString> texts;
        for (const auto& b : qv::Headless().MessageBoxes()) texts.push_back(b.caption + u"|" + b.text);
        return texts;
    }
    CDlgTable* page = nullptr;
    std::optional<qvtest::ScopedVariable> documents, opener;
    qv::ScriptedUser user;
};

TEST_F(TablePageTest, ShowsTheSheetInTheGridWithItsSizesMergesAndShownTexts) {
    MakeStandardNode();
    Open(50);
    ASSERT_TRUE(Boxes().empty()) << Boxes()[0].ToUtf8();
    CGridCtrl* grid = page->m_pGrid;
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(::IsWindow(grid->GetSafeHwnd()));
    EXPECT_EQ(grid->GetParent(), page->GetDlgItem(IDC_TABLE_AREA));
    EXPECT_EQ(grid->GetDlgCtrlID(), IDC_TABLE_GRID);
    // Used range B2:D5: the last used row and column are 5 and 4; one header row and column.
    EXPECT_EQ(grid->GetRowCount(), 6);
    EXPECT_EQ(grid->GetColumnCount(), 5);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(grid->GetFixedColumnCount(), 1);
    std::vector<CString> headers;
    for (int c = 1; c <= 4; ++c) headers.push_back(grid->GetItemText(0, c));
    EXPECT_EQ(headers, (std::vector<CString>{u"A", u"B", u"C", u"D"}));
    EXPECT_EQ(grid->GetItemText(3, 0), CString(u"3"));
    EXPECT_EQ(grid->GetColumnWidth(0), 15);
    EXPECT_EQ(grid->GetColumnWidth(3), 200);
    EXPECT_EQ(grid->GetRowHeight(0), 20);
    EXPECT_EQ(grid->GetRowHeight(2), static_cast<int>(30 * 10 / 6.313131313131313));
    EXPECT_EQ(grid->GetMergedRange(2, 3), CCellRange(2, 2, 2, 4));
    EXPECT_EQ(grid->GetMergedRange(5, 2), CCellRange(4, 2, 5, 2));
    EXPECT_EQ(grid->GetItemText(2, 2), CString(u"选型参数"));
    EXPECT_EQ(grid->GetItemText(2, 3), CString());
    EXPECT_EQ(grid->GetItemText(4, 2), CString(u"1P"));
    EXPECT_EQ(grid->GetItemText(5, 2), CString());
    EXPECT_EQ(grid->GetItemText(4, 3), CString(u"6.0"));
    EXPECT_EQ(grid->GetItemText(5, 4), CString(u"90%"));
    EXPECT_EQ(page->m_table.m_strName, CString(u"参数"));

    // The picture row gives the title, the picture and button 241; the next row button 242.
    EXPECT_EQ(page->m_strTitle, CString(u"QVB1 参数"));
    CString caption;
    page->GetDlgItemText(IDC_TABLE_DETAILS, caption);
    EXPECT_EQ(caption, CString(u"详细资料"));
    page->GetDlgItemText(IDC_TABLE_DETAILS2, caption);
    EXPECT_EQ(caption, CString(u"说明书"));
    EXPECT_TRUE(page->GetDlgItem(IDC_TABLE_DETAILS)->IsWindowVisible());
    EXPECT_TRUE(page->GetDlgItem(IDC_TABLE_DETAILS2)->IsWindowVisible());
    CRect pictureRect;
    page->GetDlgItem(IDC_TABLE_PICTURE)->GetWindowRect(&pictureRect);
    page->ScreenToClient(&pictureRect);
    qv::WindowImage image(page->GetSafeHwnd());
    EXPECT_EQ(image.ClientPixel(pictureRect.CenterPoint().x, pictureRect.CenterPoint().y), RGB(200, 30, 30));

    // The grid covers the table area, and follows it when the page grows.
    CRect area, gridRect;
    page->GetDlgItem(IDC_TABLE_AREA)->GetClientRect(&area);
    grid->GetWindowRect(&gridRect);
    EXPECT_EQ(gridRect.Width(), area.Width());
    page->SetWindowPos(nullptr, 0, 0, 700, 740, SWP_NOZORDER | SWP_NOMOVE);
    page->GetDlgItem(IDC_TABLE_AREA)->GetClientRect(&area);
    grid->GetWindowRect(&gridRect);
    EXPECT_EQ(gridRect.Size(), area.Size());

    // The merged title draws as one cell in the page's picture.
    qv::WindowImage after(grid->GetSafeHwnd());
    CRect title;
    grid->GetCellRect(2, 2, &title);
    const int inner = title.left + grid->GetColumnWidth(2) - 1;  // where B's grid line would be
    EXPECT_EQ(after.ClientPixel(inner, title.top + 3), ::GetSysColor(COLOR_WINDOW));
}

// A workbook whose first sheet is a chart sheet: the page shows its first worksheet.
TEST_F(TablePageTest, AWorkbookWithAChartSheetShowsItsWorksheet) {
    fs::create_directories(programDir / "Doc");
    officetest::WriteChartSheetWorkbook(programDir / "Doc" / "图表.xlsx");
    MakeCatalogue({{50, 0, NodeType::Table, "", "", "表格", 1, 0}, {51, 50, NodeType::Table, "", "<%InstallPath%>Doc\\图表.xlsx", "图表", 1, 0}});
    Open(50);
    ASSERT_TRUE(Boxes().empty()) << Boxes()[0].ToUtf8();
    ASSERT_NE(page->m_pGrid, nullptr);
    EXPECT_EQ(page->m_pGrid->GetItemText(1, 1), CString(u"型号"));
    EXPECT_EQ(page->m_pGrid->GetItemText(1, 2), CString(u"63"));
}

TEST_F(TablePageTest, DetailsBackAndKeysWhatTheUserCanDo) {
    MakeStandardNode();
    Open(50);
    Requests().clear();
    user.Click(page->GetDlgItem(IDC_TABLE_DETAILS));
    user.Click(page->GetDlgItem(IDC_TABLE_DETAILS2));
    user.Click(page->GetDlgItem(IDC_PAGE_BACK));
    ASSERT_EQ(Requests().size(), 3u);
    EXPECT_EQ(Requests()[0].code, NAV_OPEN_RECORD);
    auto* first = reinterpret_cast<CFolderRecord*>(Requests()[0].param);
    EXPECT_EQ(first->ID, 52);
    EXPECT_EQ(first->Owner, page);
    EXPECT_EQ(first->Image, g_strAppDir + u"Image\\参数.bmp");
    EXPECT_EQ(reinterpret_cast<CFolderRecord*>(Requests()[1].param)->ID, 53);
    EXPECT_EQ(Requests()[2].code, NAV_BACK_TO);
    EXPECT_EQ(Requests()[2].param, 50);
    // Esc and Enter do not close the page; the grid takes the arrow keys.
    user.Click(page->m_pGrid, CPoint(40, 70));
    user.PressKey(VK_ESCAPE);
    user.PressKey(VK_RETURN);
    EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
    const CCellID before = page->m_pGrid->GetFocusCell();
    user.PressKey(VK_DOWN);
    EXPECT_EQ(page->m_pGrid->GetFocusCell().row, before.row + 1);
}

TEST_F(TablePageTest, NoOwnerHidesBackAndSaveAsWritesTheJpeg) {
    MakeStandardNode();
    Open(50, false);
    EXPECT_FALSE(page->GetDlgItem(IDC_PAGE_BACK)->IsWindowVisible());
    qv::Headless().SetFileResponder([&](const qv::FileDialogRequest& request, std::vector<CString>& chosen) {
        EXPECT_EQ(request.filter, CString(u"jpeg Files (*.jpg)|*.jpg||"));
        chosen.push_back(Text(dir / "copy.JPG"));
        return true;
    });
    qv::Headless().WhenIdle([&] {
        HWND menu = qv::TopPopupMenuWindow();
        ASSERT_NE(menu, nullptr);
        user.Click(menu, CPoint(10, 10));
    });
    user.Click(page->GetDlgItem(IDC_TABLE_PICTURE), CPoint(20, 20));
    qv::PumpMessages();
    // A name ending in upper-case letters keeps them and gets ".jpg".
    ASSERT_TRUE(fs::exists(dir / "copy.JPG.jpg"));
    EXPECT_EQ(qvtest::ReadFile(dir / "copy.JPG.jpg").substr(0, 2), std::string("\xFF\xD8"));
}

TEST_F(TablePageTest, ExportWritesEveryCellIntoANewWorkbookThatLibreOfficeReads) {
    if (!qv::office::ConverterAvailable()) GTEST_SKIP() << "LibreOffice is not installed";
    MakeStandardNode();
    Open(50);
    const size_t before = qv::office::HandedOverFiles().size();
    user.Click(page->GetDlgItem(IDC_TABLE_EXPORT));
    const auto files = qv::office::HandedOverFiles();
    ASSERT_EQ(files.size(), before + 1);
    const fs::path exported = files.back();
    EXPECT_EQ(exported.parent_path(), dir / "documents");
    EXPECT_TRUE(Boxes().empty());
    // The workbook on disk is untouched.
    const auto csv = officetest::LibreOfficeCsv(exported);
    ASSERT_GE(csv.size(), 5u);
    EXPECT_EQ(csv[1], (std::vector<std::string>{"", "选型参数", "选型参数", "选型参数"}));
    EXPECT_EQ(csv[2], (std::vector<std::string>{"", "极数", "分断能力(kA)", "效率"}));
    EXPECT_EQ(csv[3][1], "1P");
    EXPECT_EQ(csv[3][2], "6");
    EXPECT_EQ(csv[4][3], "90%");
}

TEST_F(TablePageTest, ANodeWithoutRowsShowsTheStatement) {
    MakeCatalogue({{60, 0, NodeType::Table, "", "", "空", 1, 0}});
    Open(60);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], CString(u"|SELECT ID,ParentId,Type,Image,Link,Url,FolderName,IsNew FROM folder WHERE ParentId=60 ORDER BY NameOrder"));
    EXPECT_EQ(page->m_pGrid, nullptr);
}

TEST_F(TablePageTest, MissingWorkbooksAndPicturesAreToldAndTheOtherRowsStillCount) {
    // A workbook that is not there, one that is no workbook, one a password keeps, and a missing
    // picture.
    qvtest::WriteFile(programDir / "Doc" / "坏.xlsx", "not a workbook");
    fs::copy_file(qvtest::RealTestData() / "office" / "protected" / "password.xls", programDir / "Doc" / "密.xls");
    MakeCatalogue({{70, 0, NodeType::Table, "", "", "表", 1, 0},
                   {71, 70, NodeType::Table, "", "<%InstallPath%>Doc\\没有.xlsx\\", "甲", 1, 0},
                   {72, 70, NodeType::Table, "", "<安装目录>Doc\\坏.xlsx", "乙", 2, 0},
                   {74, 70, NodeType::Table, "", "<安装目录>Doc\\密.xls", "丁", 3, 0},
                   {73, 70, NodeType::Inert7, "<%InstallPath%>Image\\没有.bmp", "详细资料", "丙", 4, 0}});
    Open(70);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    // Each named as it is on disk, "/" between the folders.
    auto onDisk = [](CString path) {
        path.Replace(u"\\", u"/");
        return path;
    };
    EXPECT_EQ(boxes[0], u"Err|" + onDisk(g_strAppDir + u"Doc\\没有.xlsx") + u" Open Fail!");
    EXPECT_EQ(boxes[1], u"Err|" + onDisk(g_strAppDir + u"Doc\\坏.xlsx") + u" Open Fail!");
    EXPECT_EQ(boxes[2], u"Err|" + onDisk(g_strAppDir + u"Doc\\密.xls") + u" 受密码保护, 无法打开!");
    EXPECT_EQ(boxes[3], u"|" + onDisk(g_strAppDir + u"image\\没有.bmp") + u" No found!") << "the folder's case on disk";
    EXPECT_EQ(page->m_pGrid, nullptr);
    EXPECT_TRUE(page->GetDlgItem(IDC_TABLE_DETAILS)->IsWindowVisible());
    // Export without a grid does nothing.
    const size_t before = qv::office::HandedOverFiles().size();
    user.Click(page->GetDlgItem(IDC_TABLE_EXPORT));
    EXPECT_EQ(qv::office::HandedOverFiles().size(), before);
}

// A first sheet too large for the table is named, and the page shows the next sheet it can hold;
// a sheet entry without its part is named and left out.
TEST_F(TablePageTest, SheetsThatCannotBeReadAreNamedAndTheOthersShown) {
    using namespace qv::office;
    auto wb = Workbook::New();
    wb->sheets[0]->name = "大";
    wb->sheets[0]->At(1, 1).type = Cell::Number;
    wb->sheets[0]->At(200000, 10).type = Cell::Number;  // 2,000,000 cells in the used range
    auto second = std::make_shared<Sheet>();
    second->name = "参数";
    second->At(1, 1).type = Cell::String;
    second->At(1, 1).text = "QVB1-63";
    wb->sheets.push_back(second);
    const fs::path file = programDir / "Doc" / "大表.xlsx";
    fs::create_directories(file.parent_path());
    std::string error;
    ASSERT_TRUE(wb->Save(file.string(), error)) << error;
    Package pkg;
    ASSERT_TRUE(ReadPackage(file.string(), pkg, error)) << error;
    std::string& list = pkg["xl/workbook.xml"];
    list.replace(list.find("</sheets>"), 0, "<sheet name=\"Module\" sheetId=\"9\" r:id=\"\"/>");
    ASSERT_TRUE(WritePackage(file.string(), pkg, error)) << error;
    MakeCatalogue({{90, 0, NodeType::Table, "", "", "表", 1, 0}, {91, 90, NodeType::Table, "", "<安装目录>Doc\\大表.xlsx", "甲", 1, 0}});
    Open(90);
    EXPECT_EQ(Boxes(), (std::vector<CString>{u"|以下工作表无法读取:\nModule", u"|工作表<大>超过1000000个单元格, 无法读取!"}));
    ASSERT_NE(page->m_pGrid, nullptr);
    EXPECT_EQ(page->m_pGrid->GetRowCount(), 2);
    EXPECT_EQ(page->m_pGrid->GetItemText(1, 1), CString(u"QVB1-63"));
    EXPECT_EQ(page->m_table.m_strName, CString(u"参数"));
}

// The demo's selection table node through the dispatcher: its worksheet in the grid, its picture
// row, and the export handed over as a workbook.
TEST_F(TablePageTest, TheDemosTableNodeShowsItsWorksheetAndExportsIt) {
    const fs::path demo = qvtest::ProgramDir();
    ASSERT_TRUE(fs::exists(demo / "Data" / "cn" / "Catalog.mdb"));
    fs::remove_all(programDir / "Doc");
    fs::remove_all(programDir / "Image");
    fs::create_directory_symlink(demo / "Doc", programDir / "Doc");
    fs::create_directory_symlink(demo / "Image", programDir / "Image");
    g_adoServer.Close();
    ASSERT_TRUE(g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + Text(demo / "Data" / "cn" / "Catalog.mdb")));
    NodePageRequest request;
    request.Type = NodeType::Table;
    request.ID = 205;
    request.Owner = &Frame();
    request.RecordPath = true;
    CWnd* created = CreateNodePage(request, &Frame());
    page = dynamic_cast<CDlgTable*>(created);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_nFolderId, 205);
    EXPECT_EQ(page->m_pOwner, &Frame());
    page->SetWindowPos(nullptr, 0, 0, 600, 640, SWP_NOZORDER | SWP_SHOWWINDOW);
    qv::PumpMessages();
    ASSERT_TRUE(Boxes().empty()) << Boxes()[0].ToUtf8();
    ASSERT_NE(page->m_pGrid, nullptr);
    CGridCtrl& grid = *page->m_pGrid;
    EXPECT_EQ(grid.GetRowCount(), 19);  // title, header and 16 order numbers, and the header row
    EXPECT_EQ(grid.GetColumnCount(), 7);
    {
        // The row numbers from 10 on and the column letters show whole in their header cells.
        CClientDC dc(&grid);
        CFont* old = dc.SelectObject(grid.GetFont());
        EXPECT_GE(grid.GetColumnWidth(0), dc.GetTextExtent(CString(u"18")).cx + 6);
        for (int j = 1; j < grid.GetColumnCount(); ++j)
            EXPECT_GE(grid.GetColumnWidth(j), dc.GetTextExtent(grid.GetItemText(0, j)).cx + 6) << j;
        dc.SelectObject(old);
    }
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"QVB1-63 选型参数表"));
    EXPECT_EQ(grid.GetMergedRange(1, 6), CCellRange(1, 1, 1, 6));
    EXPECT_EQ(grid.GetItemText(2, 4), CString(u"额定电流(A)"));
    EXPECT_EQ(grid.GetItemText(3, 1), CString(u"QVB1-63 1P C6"));
    EXPECT_EQ(grid.GetMergedRange(4, 2), CCellRange(3, 2, 6, 2));
    EXPECT_EQ(grid.GetItemText(6, 5), CString(u"10.0"));
    EXPECT_EQ(page->m_strTitle, CString(u"QVB1-63 选型参数"));
    if (!qv::office::ConverterAvailable()) return;
    const size_t before = qv::office::HandedOverFiles().size();
    user.Click(page->GetDlgItem(IDC_TABLE_EXPORT));
    ASSERT_EQ(qv::office::HandedOverFiles().size(), before + 1);
    std::string error;
    auto exported = qv::office::Workbook::Load(qv::office::HandedOverFiles().back(), error);
    ASSERT_TRUE(exported) << error;
    const qv::office::Cell* cell = exported->sheets[0]->Find(3, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text, "QVB1-63 1P C6");
}

// Sheets of 10,000 rows and of 200 columns: the page reads them whole, and at their far ends the
// grid draws the cells in view and no more.
TEST_F(TablePageTest, LongAndWideSheetsDrawOnlyTheCellsInView) {
    struct Case {
        int rows, columns;
    } cases[] = {{10000, 5}, {20, 200}};
    std::vector<FolderRow> rows;
    std::vector<std::string> urls;
    urls.reserve(2);
    int node = 80;
    for (const auto& c : cases) {
        using namespace qv::office;
        auto wb = Workbook::New();
        Sheet& s = *wb->sheets[0];
        for (int r = 1; r <= c.rows; ++r)
            for (int col = 1; col <= c.columns; ++col) {
                Cell& cell = s.At(r, col);
                cell.type = Cell::Number;
                cell.number = r * 1000 + col;
            }
        const std::string name = "big" + std::to_string(node) + ".xlsx";
        std::string error;
        fs::create_directories(programDir / "Doc");
        ASSERT_TRUE(wb->Save((programDir / "Doc" / name).string(), error)) << error;
        urls.push_back("<%InstallPath%>Doc\\" + name);
        rows.push_back({node, 0, NodeType::Table, "", "", "大表", 1, 0});
        rows.push_back({node + 1, node, NodeType::Table, "", urls.back().c_str(), "大表", 1, 0});
        node += 10;
    }
    MakeCatalogue(rows);
    node = 80;
    for (const auto& c : cases) {
        Open(node);
        ASSERT_NE(page->m_pGrid, nullptr);
        CGridCtrl& grid = *page->m_pGrid;
        EXPECT_EQ(grid.GetRowCount(), c.rows + 1);
        EXPECT_EQ(grid.GetColumnCount(), c.columns + 1);
        CString last;
        last.Format(u"%d", c.rows * 1000 + c.columns);
        EXPECT_EQ(grid.GetItemText(c.rows, c.columns), last);
        user.Click(&grid, CPoint(60, 30));
        const long long before = grid.GetPaintedCellCount();
        user.PressKey(VK_END, {VK_CONTROL});
        qv::WindowImage image(grid.GetSafeHwnd());
        const long long drawn = grid.GetPaintedCellCount() - before;
        EXPECT_EQ(grid.GetFocusCell(), CCellID(c.rows, c.columns));
        // The most cells the view can show: its size over the smallest row and column.
        CRect client;
        grid.GetClientRect(&client);
        int height = client.Height(), width = client.Width();
        for (int r = 0; r < grid.GetRowCount(); ++r) height = std::min(height, std::max(1, grid.GetRowHeight(r)));
        for (int col = 0; col < grid.GetColumnCount(); ++col) width = std::min(width, std::max(1, grid.GetColumnWidth(col)));
        const long long view = static_cast<long long>(client.Height() / height + 2) * (client.Width() / width + 2);
        EXPECT_GT(drawn, 0);
        // The key's paint and the picture's.
        EXPECT_LE(drawn, 2 * view) << c.rows << " x " << c.columns;
        page->DestroyWindow();
        delete page;
        page = nullptr;
        node += 10;
    }
}

}  // namespace
}  // namespace thumbtest
