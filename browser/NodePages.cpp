#include "browser/NodePages.h"

#include "app/UsageRecord.h"
#include "browser/CMainWindowLink.h"
#include "browser/pages/CDlgDeviceView.h"
#include "browser/pages/CDlgFindDevice.h"
#include "browser/pages/CDlgSubPdf.h"
#include "browser/pages/CDlgSubPic.h"
#include "common/Globals.h"
#include "configurator/CDlgParam.h"
#include "platform/sys/Shell.h"
#include "res/resource.h"

NodeAction GetNodeAction(int type) {
    switch (type) {
    case 0: case 2: case 3: case 4: case 5: case 6: case 11: case 12: case 13: case 14:
    case 16: case 17: case 18: case 19: case 22: case 23:
        return NodeAction::Page;
    case 1: case 7: case 8: case 9:
        return NodeAction::Nothing;
    case 10: case 20:
        return NodeAction::Shell;
    case 15:
        return NodeAction::RecordShell;
    default:
        return NodeAction::NoEntry;
    }
}

bool IsOnlineOnlyType(int type) { return type == 12 || type == 14 || type == 20; }

namespace {

NodePageFactory g_pageFactory = nullptr;

}  // namespace

void SetNodePageFactory(NodePageFactory factory) { g_pageFactory = factory; }

CWnd* CreateNodePage(const NodePageRequest& request, CWnd* parent) {
    if (g_pageFactory) return g_pageFactory(request, parent);
    // Each page class adds its case here, filling its members in the order of its table row:
    //   0 CDlgDeviceView 203, 2 CDlgParam 202, 3/5/14 CDlgSubPdf 208, 4 CDlgSubPic 207,
    //   6 CDlgFindDevice 218, 11 CDlgTable 228, 12 CDlgWebTree 300, 13 CDlgParamTab 301,
    //   16 CDlgUpDwg 303, 17 CDlgPLC 242, 18 CDlgMatchTable 245, 19 CDlgDynamicParam 304,
    //   22 CDlgETIM 306, 23 CDlgDeviceViewETIM 203.
    switch (request.Type) {
    case 0: {
        auto* page = new CDlgDeviceView;
        page->m_nFolderID = request.ID;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_DEVICE_VIEW, parent);
        return page;
    }
    case 2: {
        auto* page = new CDlgParam(nullptr);
        page->m_nOfferItemId = request.Link;
        if (request.RecordPath) page->m_pOwnerWnd = request.Owner;
        page->m_nFolderId = request.ID;
        page->m_pMainWindow = &CMainWindowLink::Instance();
        page->Create(CDlgParam::IDD, parent);
        return page;
    }
    case 3: case 5: case 14: {
        auto* page = new CDlgSubPdf;
        page->m_nDocumentID = request.Link;
        if (!request.DocumentRowOnly) page->m_nNodeID = request.ID;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_SUB_PDF, parent);
        return page;
    }
    case 4: {
        auto* page = new CDlgSubPic;
        page->m_nFolderID = request.ID;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_SUB_PIC, parent);
        return page;
    }
    case 6: {
        auto* page = new CDlgFindDevice;
        page->m_strStartUrl = request.Url;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_FIND_DEVICE, parent);
        return page;
    }
    default:
        return nullptr;
    }
}

void OpenNodeUrl(const CString& url) {
    ::ShellExecute(nullptr, u"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

bool PassOnlineGate(int type, int id) {
    if (!IsOnlineOnlyType(type)) return true;
    if (!g_bOnline) {
        AfxMessageBox(u"互联网没有连接!", MB_OK);
        return false;
    }
    RecordUsageById(id);
    return true;
}

void ReportUnknownType(int type) {
    CString text;
    text.Format(u"错误类型 %d", type);
    AfxMessageBox(text, MB_OK);
}
