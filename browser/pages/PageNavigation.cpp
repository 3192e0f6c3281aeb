#include "browser/pages/PageNavigation.h"

namespace {

MainDlgNavigator g_navigator = nullptr;

}  // namespace

int NavigateMainDlg(int code, LPARAM lParam) { return g_navigator ? g_navigator(code, lParam) : -1; }

void SetMainDlgNavigator(MainDlgNavigator navigator) { g_navigator = navigator; }
