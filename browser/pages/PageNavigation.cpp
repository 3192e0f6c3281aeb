/*
 * Keeps two route pointers: a test route, when set, takes every request before the main window's
 * route; with neither set, a request answers -1.
 */
#include "browser/pages/PageNavigation.h"

#include "browser/pages/Navigate.h"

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

// The request lives on this stack frame, so the handler may read it only during the call.
int NavigateBack(int folderId, CWnd* from) {
    NavBackRequest request;
    request.FolderId = folderId;
    request.From = from;
    return NavigateMainDlg(NAV_BACK_TO, reinterpret_cast<LPARAM>(&request));
}
