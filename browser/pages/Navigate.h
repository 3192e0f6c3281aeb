// The navigation request the tab pane sends to the main window, and its codes. Pages call the
// main window's handler directly with the same codes.
#pragma once

#include "platform/win/WinDefs.h"

constexpr UINT WM_NAVIGATE = WM_USER + 1;

// wParam of WM_NAVIGATE; lParam is given per code.
constexpr int NAV_OPEN_ITEM = 1;    // lParam: the COutLookItem of the navigation pane
constexpr int NAV_OPEN_RECORD = 2;  // lParam: a CFolderRecord
constexpr int NAV_BACK = 3;         // lParam: folder id of the page that goes back
