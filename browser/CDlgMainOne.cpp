/*
 * Runs single-product mode. OnInitDialog sets up the catalogue window and restores the saved
 * placement. It then reads SingleProductID from the user ini, loads that folder record and opens
 * its page through the record path. The page is fitted over the content area, and OnSize keeps it
 * there. OnDestroy saves the placement before the window goes, then closes the database
 * connection.
 */
#include "browser/CDlgMainOne.h"

#include "browser/pages/CFolderRecord.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/NodeTypes.h"
#include "res/resource.h"

CDlgMainOne* g_pDlgMainOne = nullptr;

IMPLEMENT_DYNAMIC(CDlgMainOne, CCatalogWindow)

BEGIN_MESSAGE_MAP(CDlgMainOne, CCatalogWindow)
    ON_WM_DESTROY()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgMainOne::CDlgMainOne(CWnd* pParent) : CCatalogWindow(IDD, pParent) {}

CDlgMainOne::~CDlgMainOne() = default;

void CDlgMainOne::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAIN_CONTENT, m_contentArea);
}

BOOL CDlgMainOne::OnInitDialog() {
    CSizingDialog::OnInitDialog();
    InitCatalogWindow();
    SetControlSize(IDC_MAIN_CONTENT, 100, 100);
    CIniFile::RestoreWindowPlacement(this, g_strUserIni, TRUE, CString());

    const int id = CIniFile::GetInt(u"common", u"SingleProductID", 0, g_strUserIni);
    CFolderRecord record;
    // When the record cannot be read, no page is opened: m_pCurrentPage stays null and OnSize
    // moves nothing.
    if (!ReadFolderRecord(id, record)) return FALSE;
    record.Owner = this;
    ShowNodeDialog(&record);
    // ShowNodeDialog leaves m_pCurrentPage unchanged when the record opens no page, so the page is
    // checked before it is placed.
    if (IsWindowPtr(m_pCurrentPage)) {
        CRect rc;
        m_contentArea.GetClientRect(&rc);
        m_pCurrentPage->MoveWindow(&rc, TRUE);
        m_pCurrentPage->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

BOOL CDlgMainOne::ShowNodeDialog(CFolderRecord* pRecord) {
    if (!pRecord) return TRUE;
    // A null result keeps the page already on show.
    if (CWnd* page = OpenRecordPage(pRecord)) m_pCurrentPage = page;
    return TRUE;
}

BOOL CDlgMainOne::OpenOutlookItem(COutLookItem* pItem) {
    // Document pages of this window read only the document row id.
    const bool documentRowOnly = pItem && (pItem->Type == NodeType::Document || pItem->Type == NodeType::DrawingDocument ||
                                           pItem->Type == NodeType::OnlineDocument);
    return OpenItemPage(pItem, documentRowOnly, &m_pCurrentPage);
}

void CDlgMainOne::OnSize(UINT nType, int cx, int cy) {
    // A zero width or height (as when minimised) skips the sizing dialog's layout, but the page is
    // still fitted to the content area.
    if (cx > 0 && cy > 0) CSizingDialog::OnSize(nType, cx, cy);
    if (IsWindowPtr(&m_contentArea) && IsWindowPtr(m_pCurrentPage)) {
        CRect rc;
        m_contentArea.GetClientRect(&rc);
        m_pCurrentPage->MoveWindow(&rc, TRUE);
    }
}

void CDlgMainOne::OnDestroy() {
    CIniFile::SaveWindowPlacement(this, g_strUserIni, TRUE, CString());
    CSizingDialog::OnDestroy();
    // The connection is closed only after the base OnDestroy has run.
    g_adoServer.Close();
}
