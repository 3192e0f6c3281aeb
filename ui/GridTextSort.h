// The grid's text sort in natural order: numbers inside the texts compare by value, letters
// without regard to case. Handed to CGridCtrl::SetCompareFunction.
#pragma once

#include "platform/base/WinDefs.h"

// cell1, cell2: CGridCell pointers; either null compares equal. sortInfo is not used. -1, 0 or 1.
int CompareCellTextNatural(LPARAM cell1, LPARAM cell2, LPARAM sortInfo);
