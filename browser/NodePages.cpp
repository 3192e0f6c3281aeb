/*
 * Maps each catalogue node type to what opening it does, and builds the page object for the types
 * that open a page inside the content area. CreateNodePage copies only the request fields that the
 * page class reads, gives the owner only on the record path, and creates the dialog as a modeless
 * child of the given parent; a factory set by SetNodePageFactory replaces all of this.
 * LargestPageSize measures the same dialogs so that a content area can fit each one, and
 * PassOnlineGate checks the connection before an online-only node opens.
 */
#include "browser/NodePages.h"

#include "browser/CMainWindowLink.h"
#include "browser/pages/CDlgDeviceView.h"
#include "browser/pages/CDlgFindDevice.h"
#include "browser/pages/CDlgQREncode.h"
#include "browser/pages/CDlgSubPdf.h"
#include "browser/pages/CDlgSubPic.h"
#include "browser/pages/CDlgDeviceViewETIM.h"
#include "browser/pages/CDlgETIM.h"
#include "browser/pages/CDlgTable.h"
#include "browser/pages/CDlgUpDwg.h"
#include "browser/pages/CDlgWebTree.h"
#include "common/Globals.h"
#include "common/UsageRecord.h"
#include "configurator/CDlgDynamicParam.h"
#include "configurator/CDlgMatchTable.h"
#include "configurator/CDlgPLC.h"
#include "configurator/CDlgParam.h"
#include "configurator/CDlgParamTab.h"
#include "data/NodeTypes.h"
#include "platform/sys/Shell.h"
#include "platform/win/DialogTemplate.h"
#include "res/resource.h"

#include <algorithm>

// Each type that maps to Page has its own case in CreateNodePage; QrCode is absent here although
// CreateNodePage can still build its page.
NodeAction GetNodeAction(int type) {
    using namespace NodeType;
    switch (type) {
    case Thumbnails: case ListConfigurator: case Document: case Picture: case DrawingDocument:
    case DrawingSearch: case Table: case WebDrawingTree: case TabbedConfigurator: case OnlineDocument:
    case DrawingUpload: case PlcConfigurator: case MatchTableConfigurator: case DynamicConfigurator:
    case Etim: case EtimThumbnails:
        return NodeAction::Page;
    case DrawingFolder: case Inert7: case Inert8: case Inert9:
        return NodeAction::Nothing;
    case ShellLink: case OnlineShellLink:
        return NodeAction::Shell;
    case RecordShellLink:
        return NodeAction::RecordShell;
    default:
        return NodeAction::NoEntry;
    }
}

bool IsOnlineOnlyType(int type) {
    // WebDrawingTree and OnlineDocument open pages and OnlineShellLink goes through the shell; all
    // three need the connection.
    return type == NodeType::WebDrawingTree || type == NodeType::OnlineDocument || type == NodeType::OnlineShellLink;
}

namespace {

// Null means the program's own pages are built.
NodePageFactory g_pageFactory = nullptr;

}  // namespace

void SetNodePageFactory(NodePageFactory factory) { g_pageFactory = factory; }

CWnd* CreateNodePage(const NodePageRequest& request, CWnd* parent) {
    // A set factory answers every type, including those with no case below.
    if (g_pageFactory) return g_pageFactory(request, parent);
    // Each page class adds its case here, filling the members its node type names.
    switch (request.Type) {
    // Each case allocates with new and hands the object to the caller; the result of Create is not
    // checked, so the object comes back even if its window failed.
    case NodeType::Thumbnails: {
        auto* page = new CDlgDeviceView;
        page->m_nFolderID = request.ID;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_DEVICE_VIEW, parent);
        return page;
    }
    case NodeType::ListConfigurator: {
        auto* page = new CDlgParam(nullptr);
        // For the configurator pages Link is the offer item id and ID the folder id.
        page->m_nOfferItemId = request.Link;
        if (request.RecordPath) page->m_pOwnerWnd = request.Owner;
        page->m_nFolderId = request.ID;
        page->m_pMainWindow = &CMainWindowLink::Instance();
        page->Create(CDlgParam::IDD, parent);
        return page;
    }
    case NodeType::Document: case NodeType::DrawingDocument: case NodeType::OnlineDocument: {
        auto* page = new CDlgSubPdf;
        page->m_nDocumentID = request.Link;
        // On the single-product item path only the document row id is given and the node id keeps
        // the page's own value.
        if (!request.DocumentRowOnly) page->m_nNodeID = request.ID;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_SUB_PDF, parent);
        return page;
    }
    case NodeType::Picture: {
        auto* page = new CDlgSubPic;
        page->m_nFolderID = request.ID;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_SUB_PIC, parent);
        return page;
    }
    case NodeType::DrawingSearch: {
        auto* page = new CDlgFindDevice;
        page->m_strStartUrl = request.Url;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_FIND_DEVICE, parent);
        return page;
    }
    case NodeType::TabbedConfigurator: {
        auto* page = new CDlgParamTab(nullptr);
        page->m_nOfferItemId = request.Link;
        if (request.RecordPath) page->m_pOwnerWnd = request.Owner;
        page->m_nFolderId = request.ID;
        page->m_pMainWindow = &CMainWindowLink::Instance();
        page->Create(CDlgParamTab::IDD, parent);
        return page;
    }
    case NodeType::MatchTableConfigurator: {
        auto* page = new CDlgMatchTable(nullptr);
        page->m_nFolderId = request.ID;
        if (request.RecordPath) page->m_pOwnerWnd = request.Owner;
        page->m_pMainWindow = &CMainWindowLink::Instance();
        page->Create(CDlgMatchTable::IDD, parent);
        return page;
    }
    case NodeType::PlcConfigurator: {
        auto* page = new CDlgPLC(nullptr);
        if (request.RecordPath) page->m_pOwnerWnd = request.Owner;
        page->m_nOfferItemId = request.Link;
        page->m_nFolderId = request.ID;
        page->m_pMainWindow = &CMainWindowLink::Instance();
        page->Create(CDlgPLC::IDD, parent);
        return page;
    }
    case NodeType::DynamicConfigurator: {
        auto* page = new CDlgDynamicParam(nullptr);
        page->m_nOfferItemId = request.Link;
        // From the navigation pane the page is its own owner, so its back button stays.
        page->m_pOwnerWnd = request.RecordPath ? request.Owner : page;
        page->m_nFolderId = request.ID;
        page->m_pMainWindow = &CMainWindowLink::Instance();
        page->Create(CDlgDynamicParam::IDD, parent);
        return page;
    }
    case NodeType::Table: {
        auto* page = new CDlgTable(nullptr);
        page->m_nFolderId = request.ID;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_TABLE, parent);
        return page;
    }
    case NodeType::Etim: {
        auto* page = new CDlgETIM(nullptr);
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->m_nFolderId = request.ID;
        // For ETIM the request's Url carries the catalogue name and Link the node id.
        page->m_strCatalogName = request.Url;
        page->m_nNodeId = request.Link;
        page->m_pMainWindow = &CMainWindowLink::Instance();
        page->Create(CDlgETIM::IDD, parent);
        return page;
    }
    case NodeType::EtimThumbnails: {
        auto* page = new CDlgDeviceViewETIM;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->m_nFolderID = request.ID;
        page->Create(IDD_DEVICE_VIEW, parent);
        return page;
    }
    case NodeType::WebDrawingTree: {
        // This page never gets an owner, whatever the path.
        auto* page = new CDlgWebTree(nullptr);
        page->m_strUrl = request.Url;
        page->Create(IDD_WEB_TREE, parent);
        return page;
    }
    case NodeType::QrCode: {
        // Only a QR thumbnail's click asks for it: the code of the node's text, full size.
        auto* page = new CDlgQREncode;
        // Url carries the text the code is made from.
        page->m_strText = request.Url;
        page->m_nFolderID = request.ID;
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_QRENCODE, parent);
        return page;
    }
    case NodeType::DrawingUpload: {
        auto* page = new CDlgUpDwg(nullptr);
        if (request.RecordPath) page->m_pOwner = request.Owner;
        page->Create(IDD_UP_DWG, parent);
        return page;
    }
    default:
        // Types with no page class here, including those GetNodeAction sends elsewhere, give null.
        return nullptr;
    }
}

CSize LargestPageSize() {
    // The dialogs CreateNodePage makes.
    static const UINT kPageDialogs[] = {IDD_DEVICE_VIEW,     CDlgParam::IDD,   IDD_SUB_PDF, IDD_SUB_PIC,     IDD_FIND_DEVICE,
                                        CDlgParamTab::IDD,   CDlgMatchTable::IDD, CDlgPLC::IDD, CDlgDynamicParam::IDD,
                                        IDD_TABLE,           CDlgETIM::IDD,    IDD_WEB_TREE, IDD_QRENCODE,    IDD_UP_DWG};
    CSize largest(0, 0);
    for (const UINT id : kPageDialogs) {
        // A dialog whose template cannot be found is skipped; if none is found the size is 0 x 0.
        const qv::DialogTemplate* t = qv::FindDialogTemplate(id);
        if (!t) continue;
        const CSize outer = qv::DialogWindowSize(*t);
        // Width and height are maxima taken separately: dialogs of 400 x 300 and 350 x 500 give
        // 400 x 500, larger than either one.
        largest.cx = std::max(largest.cx, outer.cx);
        largest.cy = std::max(largest.cy, outer.cy);
    }
    return largest;
}

void OpenNodeUrl(const CString& url) {
    ::ShellExecute(nullptr, u"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

bool PassOnlineGate(int type, int id) {
    // Other types pass without a usage record.
    if (!IsOnlineOnlyType(type)) return true;
    if (!g_bOnline) {
        // Offline, the message is shown and no usage is recorded.
        AfxMessageBox(u"互联网没有连接!", MB_OK);
        return false;
    }
    // Online, the usage is recorded before the caller opens anything.
    RecordUsageById(id);
    return true;
}

void ReportUnknownType(int type) {
    CString text;
    // The type is shown as a plain decimal number, negative values included.
    text.Format(u"错误类型 %d", type);
    AfxMessageBox(text, MB_OK);
}
