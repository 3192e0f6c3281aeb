// The main window of catalogue mode: the catalogue (table Folder) as a tree or as the tab pane on
// the left, the content area with the pages on the right, the news ticker at the bottom and a
// movable splitter between the panes. It owns the navigation items, the pages it created and the
// navigation requests (WM_NAVIGATE); which page a node opens is the dispatcher's
// (OpenOutlookItem, OpenFolderRecord).
#pragma once

#include "browser/CCatalogWindow.h"
#include "browser/CScrollLink.h"
#include "browser/CSplitterControl.h"
#include "browser/OutlookTabCtrlExCustom.h"

#include <unordered_map>
#include <vector>

class TabIconList;

class CDlgMain : public CCatalogWindow {
    DECLARE_DYNAMIC(CDlgMain)

public:
    enum { IDD = 200 };

    explicit CDlgMain(CWnd* pParent = nullptr);
    ~CDlgMain() override;

    // The navigation request; also called directly by the pages. 0 when carried out, -1 when a
    // navigation is in progress, the record or folder id is missing, or the item opens nothing.
    afx_msg LRESULT OnNavigate(WPARAM code, LPARAM lParam);
    // The dispatcher: the item path (navigation pane) and the record path (tree, pages).
    BOOL OpenOutlookItem(COutLookItem* pItem);
    BOOL OpenFolderRecord(CFolderRecord* pRecord);

    // One image per distinct picture file; nodeImages (when given) receives each node's image
    // index, -1 for a node without a readable picture.
    CImageList* CreateFolderImageList(const CStringArray& paths, int cx, int cy, CArray<int>* nodeImages = nullptr);

    // For the program's tests and pictures.
    COutLookItem* GetCurrentItem() const { return m_pCurrentItem; }
    int GetItemCount() const { return static_cast<int>(m_items.GetSize()); }
    COutLookItem* GetItem(int i) const { return m_items[i]; }
    CTreeCtrl& GetTree() { return m_tree; }
    OutlookTabCtrlExCustom& GetTabPane() { return m_tabPane; }
    CSplitterControl& GetSplitter() { return m_splitter; }
    CScrollLink& GetTicker() { return m_ticker; }
    CToolTipCtrl& GetToolTip() { return m_toolTip; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

    void BuildFolderTree();
    void BuildFolderTabs();
    void LayoutPanes();

private:
    // Moves the current item's page over the content area and shows it; in tree mode the node of
    // the page shown becomes the selected one.
    void ShowCurrentPage();
    // Whether page may be shown as the current item's page: one of this window's pages that was
    // first shown under the current item. A tab shows only its own pages.
    bool IsCurrentItemsPage(CWnd* page) const;
    // page was opened from the page from: the back of page leads there.
    void RememberCameFrom(CWnd* page, CWnd* from);
    // The tree node of a folder id, null when the tree has none.
    HTREEITEM TreeNodeOf(int folderId) const;
    void SelectTreeNodeOfPage(CWnd* page);
    // The first start (no place saved): a size at which every page shows whole, centred in the
    // work area; maximised when the work area is smaller.
    void FitFirstStart();
    void ApplySplitterShift();
    void HideCurrentPage();
    // The node to start on: StartPage of "Start.ini", counted among the root nodes.
    int ReadStartPage() const;

    CScrollLink m_ticker;
    CStatic m_navArea;
    CFont* m_pNavFont = nullptr;
    CImageList* m_pNavImages = nullptr;
    TabIconList* m_pTabIcons = nullptr;
    CSplitterControl m_splitter;
    CToolTipCtrl m_toolTip;
    CTreeCtrl m_tree;
    OutlookTabCtrlExCustom m_tabPane;
    CArray<COutLookItem*, COutLookItem*> m_items;
    COutLookItem* m_pCurrentItem = nullptr;
    CArray<CStatic*, CStatic*> m_tabStatics;
    int m_bBusy = 0;
    // The item each page was first shown for.
    std::unordered_map<const CWnd*, const COutLookItem*> m_pageItems;
    // The page on show when a page was opened from it: where that page's back leads.
    std::unordered_map<const CWnd*, CWnd*> m_cameFrom;
    // The tree node of each folder id: indexed by id while ids are dense, else in the map.
    std::vector<HTREEITEM> m_nodeOfId;
    std::unordered_map<int, HTREEITEM> m_sparseNodes;
    bool m_bDenseNodes = true;
    // The tree's selection is being brought in step with the page shown: no page is opened for it.
    bool m_bSyncingTree = false;
    // Pixels the splitter was dragged from its template place.
    int m_nSplitterShift = 0;
};

// The running catalogue main window, null when there is none (single-product mode). create is
// always 0 in the program.
CDlgMain** GetMainDlg(int create);

extern CDlgMain* g_pDlgMain;
