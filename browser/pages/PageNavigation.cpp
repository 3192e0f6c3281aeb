#include "browser/pages/PageNavigation.h"

#include "browser/CDlgMain.h"

namespace {

MainDlgNavigator g_navigator = nullptr;

}  // namespace

int NavigateMainDlg(int code, LPARAM lParam) {
    if (g_navigator) return g_navigator(code, lParam);
    CDlgMain** main = GetMainDlg(0);
    if (!main || !*main || !::IsWindow((*main)->GetSafeHwnd())) return -1;
    return static_cast<int>((*main)->OnNavigate(static_cast<WPARAM>(code), lParam));
}

void SetMainDlgNavigator(MainDlgNavigator navigator) { g_navigator = navigator; }
