// The list configurator page (dialog 202): one offer item with its name, description, picture,
// one value list per visible characteristic, the attachment buttons and the annotation text.
// The engine does the work; the page owns the controls and answers the engine as its view.
#pragma once

#include "configurator/CConfiguratorPage.h"

class CDlgParam : public CConfiguratorPage {
    DECLARE_DYNAMIC(CDlgParam)

public:
    enum { IDD = 202 };

    explicit CDlgParam(CWnd* pParent = nullptr);

    // Creates the value list of an item at (x, y); returns its width, -1 when the page had no
    // list id left for it (the item is then deleted).
    int CreateParamList(CParamItem* item, int x, int y);

    int m_nOfferItemId = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // The list page acts on clicks: the row is selected and clicked.
    void TurnMarkOfRow(CListCtrl* list, int row) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnParamListClick(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnParamListItemChanged(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnReselect() { m_pEngine->OnReselect(); }
    DECLARE_MESSAGE_MAP()
};
