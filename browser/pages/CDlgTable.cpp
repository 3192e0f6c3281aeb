/*
 * Shows the table page of a catalogue node. OnInitDialog reads the node's child rows, ordered by
 * NameOrder. Each row of the table type is handed to ShowWorksheet. That opens the workbook, picks
 * the first sheet that fits, builds a new grid over m_tableArea, reads the sheet into m_table and
 * copies it in through FillGrid. The first two rows of any other type give the title, the picture
 * and the details buttons. The export command writes m_table into a new Excel workbook by
 * automation. ReleaseAll, called from OnDestroy and the destructor, frees the picture, the rows
 * and the grid.
 */
#include "browser/pages/CDlgTable.h"

#include "office/CExcelCom.h"
#include "platform/office/PasswordProtection.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/ContentPages.h"
#include "browser/pages/FolderPaths.h"
#include "browser/pages/Navigate.h"
#include "browser/pages/PageNavigation.h"
#include "common/Globals.h"
#include "common/UiTexts.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"
#include "data/NodeTypes.h"
#include "platform/controls/CGridCtrl.h"
#include "platform/gdiplus/Gdiplus.h"
#include "platform/office/Excel.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolve.h"
#include "res/resource.h"
#include "ui/GridTextSort.h"
#include "ui/JpegCopy.h"

IMPLEMENT_DYNAMIC(CDlgTable, CContentPage)

BEGIN_MESSAGE_MAP(CDlgTable, CContentPage)
    ON_MESSAGE(WM_PRIVATE_QUERY, OnPrivateQuery)
    ON_BN_CLICKED(IDC_PAGE_BACK, OnBack)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_BN_CLICKED(IDC_TABLE_DETAILS, OnDetails)
    ON_BN_CLICKED(IDC_TABLE_DETAILS2, OnDetails2)
    ON_COMMAND(ID_PICTURE_SAVEAS, OnSaveAs)
    ON_STN_CLICKED(IDC_TABLE_PICTURE, OnClickPicture)
    ON_BN_CLICKED(IDC_TABLE_EXPORT, OnExportTable)
END_MESSAGE_MAP()

namespace {

// The spreadsheet's column width is in characters and its row height in points; the grid takes
// pixels.
constexpr double kColumnWidthScale = 10.0;
// Worked numbers: a column width of 8.43 becomes 84 pixels, since the cast truncates 84.3. A row
// height of 15 becomes 15 * 10 / 6.3131… = 23.76, so 23 pixels.
constexpr double kRowHeightDivisor = 6.313131313131313;

// Header cells as wide as their text needs: a row number from 10 on does not fit the 15 pixels
// of the number column, nor "AB" a column one character wide, and would show cut.
void FitHeaderWidths(CGridCtrl& grid, CFont* font) {
    CClientDC dc(&grid);
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    auto fit = [&](int col, const CString& text) {
        // The text width plus 9 pixels of margin: a header text 30 pixels wide needs a column of
        // 39.
        const int needed = dc.GetTextExtent(text).cx + 2 * 3 + 3;
        if (grid.GetColumnWidth(col) < needed) grid.SetColumnWidth(col, needed);
    };
    CString widest;
    // Row 0 is the header, so the largest row number is the row count less one: a grid of 101 rows
    // numbers up to "100".
    widest.Format(u"%d", grid.GetRowCount() - 1);
    fit(0, widest);
    for (int j = 1; j < grid.GetColumnCount(); ++j) fit(j, grid.GetItemText(0, j));
    if (old) dc.SelectObject(old);
}

}  // namespace

CDlgTable::CDlgTable(CWnd* pParent) : CContentPage(IDD_TABLE, pParent) {}

CDlgTable::~CDlgTable() { ReleaseAll(); }

void CDlgTable::DoDataExchange(CDataExchange* pDX) {
    CContentPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TABLE_AREA, m_tableArea);
    DDX_Control(pDX, IDC_PAGE_BACK, m_btnBack);
    DDX_Text(pDX, IDC_TABLE_TITLE, m_strTitle);
}

BOOL CDlgTable::OnInitDialog() {
    CContentPage::OnInitDialog();
    SetPageIcon(this, IDI_TABLE);
    ApplyUiTexts(this);

    SetControlSize(IDC_TABLE_PICTURE, 100, 50);
    SetControlSizeX(IDC_TABLE_TITLE, 100);
    SetControlMoveX(IDC_TABLE_DETAILS, 100);
    SetControlMoveX(IDC_TABLE_DETAILS2, 100);
    SetControlMoveX(IDC_TABLE_EXPORT, 100);
    SetControlMoveY(IDC_TABLE_AREA, 50);
    SetControlSize(IDC_TABLE_AREA, 100, 50);

    HideBackWithoutOwner(m_btnBack, m_pOwner);
    m_btnBack.LoadImageFile(g_strAppDir + u"UP.bmp");
    if (g_bLeftTree) {
        m_btnBack.SetFixedLook(0);
        m_btnBack.ShowWindow(SW_HIDE);
    }

    CString sql;
    sql.Format(u"SELECT ID,ParentId,Type,Image,Link,Url,FolderName,IsNew FROM folder WHERE ParentId=%d ORDER BY NameOrder", m_nFolderId);
    CUIIValueTable rows;
    g_adoServer.Query(sql, rows);
    if (rows.GetRowCount() < 1) {
        AfxMessageBox(sql);
        return FALSE;
    }
    // Every row of the table type calls ShowWorksheet, and each call replaces the grid of the one
    // before. Only the first and second rows of other types are kept.
    for (int row = 0; row < rows.GetRowCount(); ++row) {
        if (FolderInt(rows.GetValue(u"Type", row)) == NodeType::Table) {
            ShowWorksheet(rows.GetValue(u"Url", row));
        } else if (!m_pRecord1) {
            m_pRecord1 = NewFolderRecord(rows, row, this);
            ShowDetailsButton(GetDlgItem(IDC_TABLE_DETAILS), m_pRecord1);
            m_strTitle = m_pRecord1->FolderName;
            // The message does not stop the load: the Image is still made from the same path.
            if (!::PathFileExists(m_pRecord1->Image)) AfxMessageBox(qv::PathOnDisk(m_pRecord1->Image) + u" No found!");
            m_pImage = new Gdiplus::Image(m_pRecord1->Image.GetString());
        } else if (!m_pRecord2) {
            m_pRecord2 = NewFolderRecord(rows, row, this);
            ShowDetailsButton(GetDlgItem(IDC_TABLE_DETAILS2), m_pRecord2);
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CDlgTable::ShowWorksheet(const CString& workbookUrl) {
    CString path = workbookUrl;
    // Both install-directory placeholders become the program folder, and a trailing backslash is
    // trimmed before opening.
    path.Replace(u"<安装目录>", g_strAppDir);
    path.Replace(u"<%InstallPath%>", g_strAppDir);
    path.TrimRight(u'\\');
    CExcelCom excel;
    if (!excel.Open(path, TRUE, TRUE)) {
        // A workbook that fails to open is reported as password-protected or as a plain failure,
        // and no grid is made.
        if (qv::office::PasswordProtected(qv::ResolvePath(path))) MessageBox(qv::PathOnDisk(path) + u" 受密码保护, 无法打开!", u"Err", MB_ICONERROR);
        else MessageBox(qv::PathOnDisk(path) + u" Open Fail!", u"Err", MB_ICONERROR);
        return;
    }
    // The first sheet the table can hold is shown; those before it are named as too large.
    int shown = 0;
    // Sheets are numbered from 1, and the loop stops at the first sheet that fits: if sheet 1 is
    // too large and sheet 2 fits, then shown is 2.
    for (int n = 1; n <= excel.GetSheetCount() && !shown; ++n)
        if (excel.SelectSheet(n) && excel.SheetFitsTable()) shown = n;
    // With no sheet that fits, any grid from an earlier worksheet stays as it was.
    if (!shown) {
        excel.Close();
        return;
    }
    // The counts are those of the sheet just selected, which is the shown one, because the loop
    // stops right after selecting it.
    const int rowCount = excel.GetUsedRowCount(), columnCount = excel.GetUsedColumnCount();

    // Each worksheet gets a grid of its own over the table area; the last one stays.
    if (m_pGrid) {
        m_pGrid->DestroyWindow();
        delete m_pGrid;
    }
    // One extra row and column hold the headers: a used range of 20 rows by 5 columns gives a grid
    // of 21 by 6.
    m_pGrid = new CGridCtrl(rowCount + 1, columnCount + 1, 1, 1);
    m_pGrid->SetCompareFunction(CompareCellTextNatural);
    CRect area;
    m_tableArea.GetClientRect(&area);
    // The grid is a child of the table area and fills its client rect; OnPageResized keeps it that
    // size.
    m_pGrid->Create(area, &m_tableArea, IDC_TABLE_GRID, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    m_pGrid->SetFont(GetFont());
    // The number column starts at 15 pixels; FitHeaderWidths widens it and any letter column whose
    // header text is cut.
    m_pGrid->SetColumnWidth(0, 15);
    for (int j = 1; j <= columnCount; ++j) {
        m_pGrid->SetItemText(0, j, ExcelColumnName(j));
        m_pGrid->SetColumnWidth(j, static_cast<int>(excel.GetColumnWidth(j) * kColumnWidthScale));
    }
    m_pGrid->SetRowHeight(0, 20);
    for (int i = 1; i <= rowCount; ++i) {
        CString number;
        number.Format(u"%d", i);
        m_pGrid->SetItemText(i, 0, number);
        m_pGrid->SetRowHeight(i, static_cast<int>(excel.GetRowHeight(i) * 10 / kRowHeightDivisor));
    }
    FitHeaderWidths(*m_pGrid, GetFont());
    m_table.m_strName = excel.GetSheetName(shown);
    excel.ReadSheet(m_table, FALSE, TRUE);
    // The grid is filled from m_table before the workbook is closed; m_table keeps the sheet for
    // export afterwards.
    FillGrid();
    excel.Close();
}

void CDlgTable::FillGrid() {
    if (!m_pGrid) return;
    for (int i = 0; i < m_table.GetRowCount(); ++i) {
        for (int j = 0; j < m_table.GetColumnCount(); ++j) {
            CCell* cell = m_table.GetCell(i, j);
            // Covered cells belong to a merged block and are skipped. The cell's own sheet
            // position is used, not the loop indexes.
            if (!cell || cell->m_bCovered) continue;
            const int row = cell->GetRow(), column = cell->GetColumn();
            if (cell->GetMergeCellCount() > 1)
                m_pGrid->MergeCells(row, column, row + cell->GetRowSpan() - 1, column + cell->GetColumnSpan() - 1);
            if (!cell->m_strText.IsEmpty()) m_pGrid->SetItemText(row, column, cell->m_strText);
        }
    }
    m_pGrid->Refresh();
}

void CDlgTable::ExportTableToExcel() {
    // There is no component registry to initialise here: the object model is our own.
    Excel::_Application app;
    // When Excel cannot be started, the user is told and nothing is written.
    if (!app.CreateDispatch(u"Excel.Application")) {
        MessageBox(u"Microsoft Excel 安装错误", u"错误", MB_ICONERROR);
        return;
    }
    Excel::Workbooks books;
    try {
        books = app.GetWorkbooks();
        Excel::_Worksheet sheet = books.Add().GetWorksheets().GetItem(1);
        for (int i = 0; i < m_table.GetRowCount(); ++i) {
            for (int j = 0; j < m_table.GetColumnCount(); ++j) {
                CString name;
                // The indexes start at 0 and cell names start at A1: i = 0 and j = 27 give "AB1".
                name.Format(u"%s%d", ExcelColumnName(j + 1).GetString(), i + 1);
                sheet.GetRange(name).SetValue(m_table.GetText(i, j));
            }
        }
        // Excel is shown only after every cell is written. On a dispatch error, the workbook is
        // closed and Excel quits, and an error during that cleanup is swallowed.
        app.SetVisible(TRUE);
    } catch (COleDispatchException* e) {
        e->Delete();
        AfxMessageBox(u"Excel 执行错误!");
        try {
            books.Close();
            app.Quit();
        } catch (COleDispatchException* again) {
            again->Delete();
        }
    }
}

void CDlgTable::OnExportTable() {
    // Export needs a grid, that is, a worksheet that was actually shown.
    if (m_pGrid && m_pGrid->GetSafeHwnd()) ExportTableToExcel();
}

void CDlgTable::OnBack() { NavigateBack(m_nFolderId, m_pOwner); }

void CDlgTable::OnDetails() { OpenFolderRecord(m_pRecord1); }

void CDlgTable::OnDetails2() { OpenFolderRecord(m_pRecord2); }

void CDlgTable::OnPageResized(int, int) {
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        CRect area;
        m_tableArea.GetClientRect(&area);
        // FALSE leaves the repaint to the normal update of the resized page.
        m_pGrid->MoveWindow(&area, FALSE);
    }
}

void CDlgTable::OnDestroy() {
    ReleaseAll();
    CContentPage::OnDestroy();
}

// Each pointer is nulled after it is freed, so the second call from the destructor finds nothing
// left to free. The grid's window is destroyed before the object is deleted.
void CDlgTable::ReleaseAll() {
    delete m_pImage;
    m_pImage = nullptr;
    delete m_pRecord1;
    m_pRecord1 = nullptr;
    delete m_pRecord2;
    m_pRecord2 = nullptr;
    if (m_pGrid) {
        m_pGrid->DestroyWindow();
        delete m_pGrid;
        m_pGrid = nullptr;
    }
}

void CDlgTable::OnPaint() {
    CPaintDC dc(this);
    PaintPictureOver(GetDlgItem(IDC_TABLE_PICTURE), m_pImage);
}

void CDlgTable::OnClickPicture() { ShowPictureMenu(this); }

void CDlgTable::OnSaveAs() {
    CString path;
    if (!AskJpegSavePath(path)) return;
    // A failed save is not reported.
    SaveImageAsJpeg(m_pImage, path);
}
