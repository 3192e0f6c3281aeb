/*
 * Keeps the pages made for catalogue nodes inside the content area and opens them by two paths.
 * CreatePage enters each new page in three containers at once (m_pages, m_pageFolders, m_pageMap),
 * which lets LookupPage, IsOwnPage and FolderOfPage answer by folder id or by page. OpenItemPage
 * caches a page on a navigation item's CurrentPage and FirstPage; OpenRecordPage caches it on a
 * record's Page. Both ask GetNodeAction first and pass online-only types through PassOnlineGate.
 * DestroyPages destroys, deletes and forgets every page, so the destructor deletes only pages
 * still held.
 */
#include "browser/CCatalogWindow.h"

#include "browser/pages/ContentPages.h"
#include "browser/NodePages.h"
#include "browser/pages/CFolderRecord.h"
#include "browser/pages/FolderPaths.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "common/UiTexts.h"
#include "data/CADOServer.h"
#include "data/NodeTypes.h"
#include "res/resource.h"

namespace {

// OnQueryPrivate answers this message with 1.
constexpr UINT kPrivateQuery = 0x7101;

// The dispatcher's request for a node: a navigation item or a record.
template <class Node>
NodePageRequest RequestFor(const Node& node) {
    // Only the fields items and records share; callers set Owner, RecordPath or DocumentRowOnly
    // afterwards.
    NodePageRequest request;
    request.Type = node.Type;
    request.ID = node.ID;
    request.Link = node.Link;
    request.Url = node.Url;
    return request;
}

}  // namespace

IMPLEMENT_DYNAMIC(CCatalogWindow, CSizingDialog)

BEGIN_MESSAGE_MAP(CCatalogWindow, CSizingDialog)
    ON_WM_CLOSE()
    ON_MESSAGE(kPrivateQuery, OnQueryPrivate)
END_MESSAGE_MAP()

CCatalogWindow::CCatalogWindow(UINT nIDTemplate, CWnd* pParent) : CSizingDialog(nIDTemplate, pParent) {}

CCatalogWindow::~CCatalogWindow() {
    // Deletes without DestroyWindow; after DestroyPages the array is empty, so no page is deleted
    // twice.
    for (int i = 0; i < m_pages.GetSize(); ++i) delete m_pages[i];
}

bool CCatalogWindow::IsSwallowedKey(const MSG* pMsg) {
    return pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN);
}

void CCatalogWindow::InitCatalogWindow() {
    ApplyUiTexts(this);
    SetProgramIcon(this);
}

BOOL CCatalogWindow::ReadFolderRecord(int id, CFolderRecord& record) {
    CString sql;
    sql.Format(u"SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew FROM folder WHERE ID = %d", id);
    CUIIValueTable table;
    // The && stops a failed query (negative result) before FillFolderRecord; either failure gives
    // FALSE.
    return g_adoServer.Query(sql, table) >= 0 && FillFolderRecord(table, record);
}

CWnd* CCatalogWindow::LookupPage(int folderId) const {
    CWnd* page = nullptr;
    // Lookup leaves page untouched on a miss, so an unknown id gives null.
    return m_pageMap.Lookup(folderId, page) ? page : nullptr;
}

bool CCatalogWindow::IsOwnPage(const CWnd* page) const {
    if (!page) return false;
    for (int i = 0; i < m_pages.GetSize(); ++i)
        if (m_pages[i] == page) return IsWindowPtr(const_cast<CWnd*>(page));
    return false;
}

int CCatalogWindow::FolderOfPage(const CWnd* page) const {
    for (int i = 0; page && i < m_pages.GetSize(); ++i)
        if (m_pages[i] == page) return m_pageFolders[i];
    return -1;
}

CWnd* CCatalogWindow::CreatePage(const NodePageRequest& request) {
    CWnd* page = CreateNodePage(request, &m_contentArea);
    if (!page) return nullptr;
    // A failed creation adds nothing; SetAt replaces an earlier page of the same id in the map
    // only.
    m_pages.Add(page);
    m_pageFolders.Add(request.ID);
    m_pageMap.SetAt(request.ID, page);
    return page;
}

CWnd* CCatalogWindow::OpenRecordPage(CFolderRecord* pRecord) {
    const NodeAction action = GetNodeAction(pRecord->Type);
    // The record's own page, made on the first open and kept on the record.
    auto recordPage = [&]() -> CWnd* {
        // A null or destroyed page is made anew; if that fails, Page keeps its former value and
        // that is returned.
        if (!IsWindowPtr(pRecord->Page)) {
            NodePageRequest request = RequestFor(*pRecord);
            request.Owner = pRecord->Owner;
            request.RecordPath = true;
            if (CWnd* page = CreatePage(request)) pRecord->Page = page;
        }
        return pRecord->Page;
    };
    // Checked before the action: a QR code gets no unknown-type report and no online gate.
    if (pRecord->Type == NodeType::QrCode) {
        // A QR thumbnail clicked on a thumbnail page: its code full size, with the way back.
        return recordPage();
    }
    if (action == NodeAction::NoEntry) {
        ReportUnknownType(pRecord->Type);
        return nullptr;
    }
    // A refused gate opens nothing and returns null.
    if (!PassOnlineGate(pRecord->Type, pRecord->ID)) return nullptr;
    switch (action) {
    case NodeAction::Page:
        return recordPage();
    case NodeAction::Shell:
    case NodeAction::RecordShell:
        OpenNodeUrl(pRecord->Url);
        return nullptr;
    default:
        return nullptr;
    }
}

BOOL CCatalogWindow::OpenItemPage(COutLookItem* pItem, bool documentRowOnly, CWnd** page) {
    if (!pItem) return FALSE;
    // Read on each open, so a changed setting applies to the next open.
    const int restToFirst = CIniFile::GetInt(u"common", u"RestToFirst", 0, g_strUserIni);
    const NodeAction action = GetNodeAction(pItem->Type);
    if (action == NodeAction::NoEntry) return FALSE;
    // A refused gate still counts as handled (TRUE), with *page unchanged, unlike a type without
    // entry.
    if (!PassOnlineGate(pItem->Type, pItem->ID)) return TRUE;
    switch (action) {
    case NodeAction::Page:
        // The first open makes the page and sets it as both current and first page; later opens
        // reuse it.
        if (!IsWindowPtr(pItem->CurrentPage)) {
            NodePageRequest request = RequestFor(*pItem);
            request.DocumentRowOnly = documentRowOnly;
            if (CWnd* made = CreatePage(request)) {
                pItem->CurrentPage = made;
                pItem->FirstPage = made;
            }
        } else if (pItem->Type != NodeType::DynamicConfigurator && restToFirst && IsWindowPtr(pItem->FirstPage)) {
            // DynamicConfigurator items are never sent back to their first page.
            pItem->CurrentPage = pItem->FirstPage;
        }
        // When creation failed and no page exists, *page keeps the caller's value.
        if (pItem->CurrentPage) *page = pItem->CurrentPage;
        break;
    // RecordShell is not handled here and falls to default with nothing opened.
    case NodeAction::Shell:
        OpenNodeUrl(pItem->Url);
        break;
    default:
        break;
    }
    return TRUE;
}

void CCatalogWindow::DestroyPages() {
    for (int i = 0; i < m_pages.GetSize(); ++i) {
        CWnd* page = m_pages[i];
        // Only live windows are destroyed, but every pointer is deleted.
        if (IsWindowPtr(page)) page->DestroyWindow();
        delete page;
    }
    // All three containers are cleared together so no lookup returns a deleted pointer.
    m_pages.RemoveAll();
    m_pageFolders.RemoveAll();
    m_pageMap.RemoveAll();
}

BOOL CCatalogWindow::PreTranslateMessage(MSG* pMsg) {
    // TRUE ends the message here, so the dialog's own key handling never sees it.
    if (IsSwallowedKey(pMsg)) return TRUE;
    return CSizingDialog::PreTranslateMessage(pMsg);
}

LRESULT CCatalogWindow::OnQueryPrivate(WPARAM, LPARAM) { return 1; }

void CCatalogWindow::OnClose() {
    Default();
    DestroyWindow();
}
