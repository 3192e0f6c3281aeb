/*
 * Widens the dropped list to fit its entries each time it opens.
 */
#include "ui/CFitWidthComboBox.h"

#include "ui/ComboDropWidth.h"

BEGIN_MESSAGE_MAP(CFitWidthComboBox, CComboBox)
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
END_MESSAGE_MAP()

void CFitWidthComboBox::OnDropDown() { FitDroppedWidth(this); }
