// The navigation request the tab pane sends to the main window, and its codes. Pages call the
// main window's handler directly with the same codes.
#pragma once

#include "platform/win/WinDefs.h"

constexpr UINT WM_NAVIGATE = WM_USER + 1;

// wParam of WM_NAVIGATE; lParam is given per code.
constexpr int NAV_OPEN_ITEM = 1;    // lParam: the COutLookItem of the navigation pane
constexpr int NAV_OPEN_RECORD = 2;  // lParam: a CFolderRecord
constexpr int NAV_BACK = 3;         // lParam: folder id of the page that goes back
constexpr int NAV_BACK_TO = 4;      // lParam: a NavBackRequest
// lParam: the COutLookItem of the navigation pane, selected again while it is the current one: it
// goes back to its first page (pages without a back button are left that way).
constexpr int NAV_REOPEN_ITEM = 5;

class CWnd;

// Back from a page opened from another page: to the page of the node's parent as NAV_BACK does,
// else (a linked node without a parent in the catalogue, a page that is no node) to the page the
// user came from.
struct NavBackRequest {
    int FolderId = -1;
    CWnd* From = nullptr;
};
