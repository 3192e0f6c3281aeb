// CUintComboBox: a combo box whose edit field keeps an unsigned whole number: every character
// that is not a digit goes at once, and an emptied field reads "0" when the focus leaves.
#pragma once

#include "platform/Afx.h"

class CUintComboBox : public CComboBox {
public:
    CUintComboBox() = default;

    static CString FilterText(const CString& text);

protected:
    afx_msg void OnKillFocus();
    afx_msg void OnEditUpdate();
    DECLARE_MESSAGE_MAP()
};
