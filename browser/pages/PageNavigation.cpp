#include "browser/pages/PageNavigation.h"

namespace {

MainDlgNavigator g_mainWindowRoute = nullptr;
MainDlgNavigator g_navigator = nullptr;

}  // namespace

int NavigateMainDlg(int code, LPARAM lParam) {
    if (g_navigator) return g_navigator(code, lParam);
    return g_mainWindowRoute ? g_mainWindowRoute(code, lParam) : -1;
}

void SetMainWindowRoute(MainDlgNavigator route) { g_mainWindowRoute = route; }

void SetMainDlgNavigator(MainDlgNavigator navigator) { g_navigator = navigator; }
