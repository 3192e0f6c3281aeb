// The main window of single-product mode: the page of one catalogue node (SingleProductID) over
// the whole window, with no navigation pane, ticker or splitter. No catalogue main window exists
// in this mode, so the pages' open and back requests do nothing.
#pragma once

#include "browser/CCatalogWindow.h"

class CDlgMainOne : public CCatalogWindow {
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

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pCurrentPage = nullptr;
};

extern CDlgMainOne* g_pDlgMainOne;
