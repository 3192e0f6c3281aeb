// The tabbed configurator page (dialog 301): a product made of sub-products, one tab per visible
// characteristic of the product. The tab's name is the group code of its sub-product, whose
// value lists the tab shows; the sub-product of the tab shown is the engine's active offer item.
// Picks in any tab keep counting for the annotation text and the rules of every tab.
#pragma once

#include "configurator/CRowDrivenPage.h"
#include "platform/controls/CTabCtrl.h"

#include <map>

// The tab control of the page: its value lists are its children, and what they tell their parent
// goes on to the page, whose handlers act on them.
class CValueListTabCtrl : public CTabCtrl {
public:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CDlgParamTab : public CRowDrivenPage {
    DECLARE_DYNAMIC(CDlgParamTab)

public:
    enum { IDD = 301 };

    explicit CDlgParamTab(CWnd* pParent = nullptr);

    // Creates the value list of a sub-product's item at (x, y) of the tab control's client area;
    // its width (90 to 200), -1 when the page had no list id left for it.
    int CreateParamList(int subProductId, CParamItem* item, int x, int y);
    // Shows the lists of the tab shown; its sub-product becomes the active offer item.
    void ShowTabPage();

    CValueListTabCtrl m_tabCtrl;
    // The sub-product of the tab shown (the active offer item); -1 before a tab with one is shown.
    int m_nShownSubProductId = -1;
    int m_nOfferItemId = -1;
    // Tab index -> the offer item of its sub-product.
    std::map<int, int> m_mapTabs;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTabSelChange(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    // Hides the annotation controls that both the user's settings and the product switch off.
    void ApplyDisplaySettings();
};
