// How a content page asks the catalogue main window to open a node or to go back: GetMainDlg
// with 0 and, when that holds a window, CDlgMain::OnNavigate with the code and its argument.
// Without a main window (single-product mode) the request does nothing.
#pragma once

#include "platform/win/WinDefs.h"

// The main window's answer (0 done, -1 refused); -1 when there is no main window.
int NavigateMainDlg(int code, LPARAM lParam);

// The program's tests take the requests in place of the main window (null: the main window).
using MainDlgNavigator = int (*)(int code, LPARAM lParam);
void SetMainDlgNavigator(MainDlgNavigator navigator);
