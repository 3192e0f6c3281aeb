// CDoubleComboBox: a combo box whose edit field keeps a decimal number: whatever is typed or
// pasted is filtered at once, and an emptied field reads "0" when the focus leaves.
#pragma once

#include "platform/Afx.h"

class CDoubleComboBox : public CComboBox {
public:
    CDoubleComboBox() = default;

    // A sign, digit or point first; then digits and one point (a leading point counts).
    static CString FilterText(const CString& text);

protected:
    afx_msg void OnKillFocus();
    afx_msg void OnEditUpdate();
    DECLARE_MESSAGE_MAP()
};
