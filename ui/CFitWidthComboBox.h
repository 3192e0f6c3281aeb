// CFitWidthComboBox: a combo box whose dropped list is as wide as its longest entry.
#pragma once

#include "platform/Afx.h"

class CFitWidthComboBox : public CComboBox {
public:
    CFitWidthComboBox() = default;

protected:
    afx_msg void OnDropDown();
    DECLARE_MESSAGE_MAP()
};
