// How a content page asks the catalogue main window to open a node or to go back. The pages lie
// below the main window, so the main window hands its route here when it is made; without one
// (single-product mode) a request does nothing.
#pragma once

#include "platform/win/WinDefs.h"

class CWnd;

// The main window's answer (0 done, -1 refused); -1 when there is no main window.
int NavigateMainDlg(int code, LPARAM lParam);
// A page's back button: NAV_BACK_TO with the page's node id and its owner.
int NavigateBack(int folderId, CWnd* from);

// A route for the requests: code and argument as the main window's OnNavigate takes them.
using MainDlgNavigator = int (*)(int code, LPARAM lParam);
// The main window's own route, set by the browser.
void SetMainWindowRoute(MainDlgNavigator route);
// The program's tests take the requests in place of the main window (null: the main window).
void SetMainDlgNavigator(MainDlgNavigator navigator);
