// The match-table configurator page (dialog 245): the products that belong together under one
// catalogue node, one picture button each in a rack at the left. The product of the selected
// button is the engine's active offer item; its value lists, name, description and attachments
// are shown. Picks of every product keep counting for the annotation text and the rules.
#pragma once

#include "configurator/CRowDrivenPage.h"
#include "ui/CBtnBitmapRack.h"

class CDlgMatchTable : public CRowDrivenPage {
    DECLARE_DYNAMIC(CDlgMatchTable)

public:
    enum { IDD = 245 };

    explicit CDlgMatchTable(CWnd* pParent = nullptr);

    // Shows the product of the rack's selected button.
    void ShowRackProduct();

    CStatic m_rackFrame;
    CBtnBitmapRack m_rack;
    // The product shown (the active offer item); -1 before one is shown.
    int m_nShownProductId = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnRackSelect(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
