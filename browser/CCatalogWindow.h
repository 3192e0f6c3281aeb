// What the two main windows (catalogue mode and single-product mode) share: the content area
// with the pages made for catalogue nodes, the dispatcher's item path (navigation pane) and
// record path (tree, pages) onto it, the window's texts and icon, the keys a main window
// swallows, the private query and closing.
#pragma once

#include "browser/CContentArea.h"
#include "browser/COutLookItem.h"
#include "ui/CSizingDialog.h"

class CFolderRecord;
struct NodePageRequest;

class CCatalogWindow : public CSizingDialog {
    DECLARE_DYNAMIC(CCatalogWindow)

public:
    CCatalogWindow(UINT nIDTemplate, CWnd* pParent);
    // Deletes the pages still owned (the window destroyed them with itself).
    ~CCatalogWindow() override;

    // The page made last for a folder id, null when none.
    CWnd* LookupPage(int folderId) const;
    // Whether the window is one of this window's live pages.
    bool IsOwnPage(const CWnd* page) const;
    // The folder id a page was made for, -1 for a window that is no page of this window.
    int FolderOfPage(const CWnd* page) const;

protected:
    static bool IsWindowPtr(CWnd* wnd) { return wnd && ::IsWindow(wnd->GetSafeHwnd()); }
    // Escape and Return do not close a main window.
    static bool IsSwallowedKey(const MSG* pMsg);

    // The UI-text file and the program icon; called first in OnInitDialog.
    void InitCatalogWindow();
    // Row id of table Folder into record, placeholders replaced; FALSE when there is none.
    BOOL ReadFolderRecord(int id, CFolderRecord& record);
    // The page of a node that has one, made inside the content area and kept; null when its
    // class is not there.
    CWnd* CreatePage(const NodePageRequest& request);
    // The record path: an unknown type is reported, online-only types pass the online gate, a
    // page is made once per record, shell types open their Url. Returns the record's page when
    // its type opens one.
    CWnd* OpenRecordPage(CFolderRecord* pRecord);
    // The item path: FALSE for no item or a type without entry. A page is made once per item
    // (documentRowOnly as the request's), or the item goes back to its first page when the user
    // setting RestToFirst asks for it; shell types open their Url. *page is the item's current
    // page when its type opens one, else unchanged.
    BOOL OpenItemPage(COutLookItem* pItem, bool documentRowOnly, CWnd** page);
    // Destroys and deletes every page made.
    void DestroyPages();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnClose();
    afx_msg LRESULT OnQueryPrivate(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

protected:
    CContentArea m_contentArea;
    CMap<int, int, CWnd*, CWnd*> m_pageMap;
    // Every page ever created: a later page for the same folder id replaces the map entry but
    // is still destroyed with the window.
    CArray<CWnd*, CWnd*> m_pages;
    // The folder id of each page, in the order of m_pages.
    CArray<int, int> m_pageFolders;
};
