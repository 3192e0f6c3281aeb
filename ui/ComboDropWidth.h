// The dropped list of a combo box as wide as its widest entry, with room for a scroll bar.
#pragma once

class CComboBox;

void FitDroppedWidth(CComboBox* combo);
