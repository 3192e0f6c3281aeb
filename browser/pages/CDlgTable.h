// The table page (dialog 228) of catalogue nodes of type 11: from the node's child rows, the first
// worksheet of a workbook copied into a grid (lower half) and a picture with a title and up to two
// details buttons (upper half); a back button; "表格输出" copies the table into a new workbook that
// is handed to the user; a click on the picture offers "SaveAs" (JPEG).
#pragma once

#include "office/CExcelTable.h"
#include "browser/pages/CContentPage.h"
#include "platform/Afx.h"
#include "platform/controls/CStatic.h"
#include "ui/CGdipButtonEx.h"

class CFolderRecord;
class CGridCtrl;

namespace Gdiplus {
class Image;
}

class CDlgTable : public CContentPage {
    DECLARE_DYNAMIC(CDlgTable)

public:
    enum { IDD = 228 };

    explicit CDlgTable(CWnd* pParent = nullptr);
    ~CDlgTable() override;

    CStatic m_tableArea;
    CGdipButtonEx m_btnBack;
    CString m_strTitle;
    // The node's ID, set by the dispatcher.
    int m_nFolderId = -1;
    // The window that handed the node over; none from the navigation pane.
    CWnd* m_pOwner = nullptr;
    // The grid of the last worksheet shown (owned); null until one is shown.
    CGridCtrl* m_pGrid = nullptr;
    Gdiplus::Image* m_pImage = nullptr;
    CFolderRecord* m_pRecord1 = nullptr;
    CFolderRecord* m_pRecord2 = nullptr;
    // The last worksheet read: texts, merges and their sheet positions.
    CExcelTable m_table;

    // The table's cells into the grid: merged blocks merged, texts at their blocks' top-left cells.
    void FillGrid();
    // Every table cell into the first sheet of a new workbook, handed to the user.
    void ExportTableToExcel();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnBack();
    afx_msg void OnDestroy();
    void OnPageResized(int cx, int cy) override;
    afx_msg void OnPaint();
    afx_msg void OnDetails();
    afx_msg void OnDetails2();
    afx_msg void OnSaveAs();
    afx_msg void OnClickPicture();
    afx_msg void OnExportTable();
    DECLARE_MESSAGE_MAP()

private:
    // The worksheet of a child row of type 11: read and shown in a new grid.
    void ShowWorksheet(const CString& workbookUrl);
    void ReleaseAll();
};
