// What the tabbed page (dialog 301) and the match-table page (dialog 245) share: the engine in
// its row-driven flow, the value lists of several offer items on one page, each list hidden until
// its item is shown. Each page adds how its offer items are shown (tabs, a picture rack) and which
// one is active.
#pragma once

#include "configurator/CConfiguratorPage.h"

#include <vector>

class CRowDrivenPage : public CConfiguratorPage {
    DECLARE_DYNAMIC(CRowDrivenPage)

public:
    CRowDrivenPage(UINT nIDTemplate, CWnd* pParent);

    // The value list of a characteristic, null when the page has none.
    CToolTipListCtrl* FindList(int characteristicId);
    // Every value list in creation order.
    std::vector<CToolTipListCtrl*> Lists() const;
    // The item a list shows, null for a list of no item.
    CParamItem* ItemOf(CToolTipListCtrl* list);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The hidden list of item at (x, y) in parent's client area, showing the values of
    // offerItemId; its width (90 to maxWidth, or beyond 90 without limit for 0), or -1 when the
    // page has no list id left (the item is then deleted).
    int CreateValueList(CParamItem* item, CWnd* parent, int x, int y, int maxWidth, int offerItemId);
    // Shows each list whose item's owner is owner and hides the others.
    void ShowListsOf(INT_PTR owner);
    // Places the lists of owner in rows from (left, top), at most right wide; 160 pixels per line.
    void PlaceListsOf(INT_PTR owner, int left, int top, int right);

    afx_msg void OnDestroy();
    afx_msg void OnParamListClick(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReselect() { m_pEngine->OnReselectRows(); }

    DECLARE_MESSAGE_MAP()
};
