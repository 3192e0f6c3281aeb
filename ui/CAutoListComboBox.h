// CAutoListComboBox: a combo box that drops its list once the pointer has rested on it for
// 300 ms, and closes it again when the pointer goes outside the open list.
#pragma once

#include "platform/Afx.h"

class CAutoListComboBox : public CComboBox {
public:
    CAutoListComboBox() = default;

    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL IsListDropped() const { return m_bListDropped; }

protected:
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDropDown();
    afx_msg void OnCloseUp();
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kRestTimer = 1;
    static constexpr UINT kRestDelay = 300;  // ms

    BOOL m_bListDropped = FALSE;
};
