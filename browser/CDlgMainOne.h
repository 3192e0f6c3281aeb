// The main window of single-product mode: the page of one catalogue node (SingleProductID) over
// the whole window, with no navigation pane, ticker or splitter. No catalogue main window exists
// in this mode, so the pages' open and back requests do nothing.
#pragma once

#include "browser/COutLookItem.h"
#include "ui/CSizingDialog.h"

class CFolderRecord;

class CDlgMainOne : public CSizingDialog {
    DECLARE_DYNAMIC(CDlgMainOne)

public:
    enum { IDD = 308 };

    explicit CDlgMainOne(CWnd* pParent = nullptr);
    ~CDlgMainOne() override;

    // The record path of the dispatcher, with this window's content area, page map and page.
    BOOL ShowNodeDialog(CFolderRecord* pRecord);
    // The item path of the dispatcher, likewise.
    BOOL OpenOutlookItem(COutLookItem* pItem);

    CWnd* GetCurrentPage() const { return m_pCurrentPage; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnQueryPrivate(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* CreatePage(int type, int id, int link, const CString& url, CWnd* owner, bool recordPath, bool documentRowOnly);

    CStatic m_contentArea;
    CWnd* m_pCurrentPage = nullptr;
    CMap<int, int, CWnd*, CWnd*> m_pageMap;
    // Every page created, deleted with the window.
    CArray<CWnd*, CWnd*> m_pages;
};

extern CDlgMainOne* g_pDlgMainOne;
