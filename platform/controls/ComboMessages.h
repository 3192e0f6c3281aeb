// The private messages between a combo box and its popup list.
#pragma once

#include "platform/base/WinDefs.h"

namespace qv {

// List to combo: the item under the mouse became the selection (wParam: index).
constexpr UINT QCBM_LISTSELCHANGE = WM_USER + 0x3A0;
// List to combo: the choice is over (wParam TRUE: an item was clicked; FALSE: cancelled).
constexpr UINT QCBM_LISTDONE = WM_USER + 0x3A1;

}  // namespace qv
