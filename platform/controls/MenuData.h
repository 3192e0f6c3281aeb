// The inside of a menu handle, shared by the menu functions and the popup menu window.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinDefs.h"

#include <vector>

namespace qv {

struct MenuItem {
    UINT flags = 0;
    UINT id = 0;
    CString text;            // "&" marks the mnemonic; "\t" puts the rest at the right edge
    HMENU popup = nullptr;
};

struct MenuData {
    std::vector<MenuItem> items;
    bool isPopup = false;
};

// Null for a handle that is not a live menu.
MenuData* MenuOf(HMENU menu);
MenuItem* FindItem(HMENU menu, UINT item, UINT flags, MenuData** owner);

}  // namespace qv
