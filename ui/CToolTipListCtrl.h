// CToolTipListCtrl: the owner-drawn single-column value list of the configurators, one per
// characteristic. Rows are white, or light blue while selected in a focused list; check boxes
// are drawn here; the value code of the row under the pointer goes to the dialog's tooltip.
//
// The item data of every row is the row's value record (a CParamValueItem of the configurator).
// This library sits below the configurator, so the configurator tells it once, with
// SetValueCodeReader, how to read a record's value code.
#pragma once

#include "platform/Afx.h"

class CToolTipListCtrl : public CListCtrl {
public:
    CToolTipListCtrl() = default;
    ~CToolTipListCtrl() override = default;

    void SetToolTipCtrl(CToolTipCtrl* tip) { m_pToolTip = tip; }
    CToolTipCtrl* GetToolTipCtrl() const { return m_pToolTip; }

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    // The value code of a row's record (its item data, never null when called).
    using ValueCodeReader = CString (*)(DWORD_PTR itemData);
    static void SetValueCodeReader(ValueCodeReader reader);

    // The offer item whose values the list shows; kept for the pages, unused by the list.
    int m_nOfferItemId = 0;
    // Selected rows drawn like the others (a read-only characteristic).
    BOOL m_bReadOnly = FALSE;

protected:
    void PreSubclassWindow() override;
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void DrawCheckBox(CDC& dc, int item);

    CToolTipCtrl* m_pToolTip = nullptr;
};
