// One tab of the tab pane: its page window, icons, text and place. Made and deleted by the pane.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/win/WinDefs.h"

struct OutlookTabItem {
    HWND page = nullptr;
    int buttonImage = -1;  // -1: no image
    int stripImage = -1;
    CString text;
    int data = 0;
    // The full button, or the strip icon when collapsed (client coordinates of the pane).
    CRect rect;
    // Shown as an icon in the strip instead of as a full button.
    bool collapsed = false;
    // A hidden item takes no place and cannot be selected.
    bool visible = true;
    // Cannot be selected and is not hit by the mouse.
    bool disabled = false;
};
