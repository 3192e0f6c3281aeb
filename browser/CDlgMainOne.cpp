#include "browser/CDlgMainOne.h"

#include "common/UiTexts.h"
#include "common/UsageRecord.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/FolderPaths.h"
#include "browser/NodePages.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/NodeTypes.h"
#include "res/resource.h"

CDlgMainOne* g_pDlgMainOne = nullptr;

namespace {

constexpr UINT kPrivateQuery = 0x7101;

bool IsWindowPtr(CWnd* wnd) { return wnd && ::IsWindow(wnd->GetSafeHwnd()); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgMainOne, CSizingDialog)

BEGIN_MESSAGE_MAP(CDlgMainOne, CSizingDialog)
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(kPrivateQuery, OnQueryPrivate)
END_MESSAGE_MAP()

CDlgMainOne::CDlgMainOne(CWnd* pParent) : CSizingDialog(IDD, pParent) {}

CDlgMainOne::~CDlgMainOne() {
    for (int i = 0; i < m_pages.GetSize(); ++i) delete m_pages[i];
}

void CDlgMainOne::DoDataExchange(CDataExchange* pDX) {
    CSizingDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MAIN_CONTENT, m_contentArea);
}

BOOL CDlgMainOne::OnInitDialog() {
    CSizingDialog::OnInitDialog();
    ApplyUiTexts(this);
    HICON icon = AfxGetApp() ? AfxGetApp()->LoadIcon(IDI_MAIN) : ::LoadIcon(nullptr, MAKEINTRESOURCE(IDI_MAIN));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    SetControlSize(IDC_MAIN_CONTENT, 100, 100);
    CIniFile::RestoreWindowPlacement(this, g_strUserIni, TRUE, CString());

    const int id = CIniFile::GetInt(u"common", u"SingleProductID", 0, g_strUserIni);
    CString sql;
    sql.Format(u"SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew FROM folder where ID = %d", id);
    CUIIValueTable table;
    CFolderRecord record;
    if (g_adoServer.Query(sql, table) < 0 || !FillFolderRecord(table, record)) return FALSE;
    record.Owner = this;
    ShowNodeDialog(&record);
    if (IsWindowPtr(m_pCurrentPage)) {
        CRect rc;
        m_contentArea.GetClientRect(&rc);
        m_pCurrentPage->MoveWindow(&rc, TRUE);
        m_pCurrentPage->ShowWindow(SW_SHOW);
    }
    return TRUE;
}

CWnd* CDlgMainOne::CreatePage(int type, int id, int link, const CString& url, CWnd* owner, bool recordPath,
                              bool documentRowOnly) {
    NodePageRequest request;
    request.Type = type;
    request.ID = id;
    request.Link = link;
    request.Url = url;
    request.Owner = owner;
    request.RecordPath = recordPath;
    request.DocumentRowOnly = documentRowOnly;
    CWnd* page = CreateNodePage(request, &m_contentArea);
    if (!page) return nullptr;
    m_pages.Add(page);
    m_pageMap.SetAt(id, page);
    return page;
}

BOOL CDlgMainOne::ShowNodeDialog(CFolderRecord* pRecord) {
    if (!pRecord) return TRUE;
    const NodeAction action = GetNodeAction(pRecord->Type);
    if (action == NodeAction::NoEntry) {
        ReportUnknownType(pRecord->Type);
        return TRUE;
    }
    if (!PassOnlineGate(pRecord->Type, pRecord->ID)) return TRUE;
    switch (action) {
    case NodeAction::Page:
        if (!IsWindowPtr(pRecord->Page)) {
            if (CWnd* page = CreatePage(pRecord->Type, pRecord->ID, pRecord->Link, pRecord->Url, pRecord->Owner, true, false))
                pRecord->Page = page;
        }
        if (pRecord->Page) m_pCurrentPage = pRecord->Page;
        break;
    case NodeAction::Shell:
    case NodeAction::RecordShell:
        OpenNodeUrl(pRecord->Url);
        break;
    default:
        break;
    }
    return TRUE;
}

BOOL CDlgMainOne::OpenOutlookItem(COutLookItem* pItem) {
    if (!pItem) return FALSE;
    const int restToFirst = CIniFile::GetInt(u"common", u"RestToFirst", 0, g_strUserIni);
    const NodeAction action = GetNodeAction(pItem->Type);
    if (action == NodeAction::NoEntry) return FALSE;
    if (!PassOnlineGate(pItem->Type, pItem->ID)) return TRUE;
    switch (action) {
    case NodeAction::Page: {
        const bool documentRowOnly = pItem->Type == NodeType::Document || pItem->Type == NodeType::DrawingDocument ||
                                     pItem->Type == NodeType::OnlineDocument;
        if (!IsWindowPtr(pItem->CurrentPage)) {
            if (CWnd* page = CreatePage(pItem->Type, pItem->ID, pItem->Link, pItem->Url, nullptr, false, documentRowOnly)) {
                pItem->CurrentPage = page;
                pItem->FirstPage = page;
            }
        } else if (pItem->Type != NodeType::DynamicConfigurator && restToFirst && IsWindowPtr(pItem->FirstPage)) {
            pItem->CurrentPage = pItem->FirstPage;
        }
        if (pItem->CurrentPage) m_pCurrentPage = pItem->CurrentPage;
        break;
    }
    case NodeAction::Shell:
        OpenNodeUrl(pItem->Url);
        break;
    default:
        break;
    }
    return TRUE;
}

void CDlgMainOne::OnSize(UINT nType, int cx, int cy) {
    if (cx > 0 && cy > 0) CSizingDialog::OnSize(nType, cx, cy);
    if (IsWindowPtr(&m_contentArea) && IsWindowPtr(m_pCurrentPage)) {
        CRect rc;
        m_contentArea.GetClientRect(&rc);
        m_pCurrentPage->MoveWindow(&rc, TRUE);
    }
}

BOOL CDlgMainOne::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) return TRUE;
    return CSizingDialog::PreTranslateMessage(pMsg);
}

LRESULT CDlgMainOne::OnQueryPrivate(WPARAM, LPARAM) { return 1; }

void CDlgMainOne::OnClose() {
    Default();
    DestroyWindow();
}

void CDlgMainOne::OnDestroy() {
    CIniFile::SaveWindowPlacement(this, g_strUserIni, TRUE, CString());
    CSizingDialog::OnDestroy();
    g_adoServer.Close();
}
