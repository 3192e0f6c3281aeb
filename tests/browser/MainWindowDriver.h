// Driving the real start-up and main window in a test: steps run while the main window waits for
// input, tree nodes are found and clicked as a user clicks them, and the shown page is read back.
#pragma once

#include "app/CQuarvelinExeApp.h"
#include "browser/CDlgMain.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace browsertest {

// Runs the start-up; each step runs while the main window waits for input, and the window closes
// when the steps are done. Returns what InitInstance returns.
inline BOOL RunMainWindow(const std::vector<std::function<void(CDlgMain&)>>& steps) {
    for (const auto& step : steps)
        qv::Headless().WhenIdle([step] {
            if (g_pDlgMain && ::IsWindow(g_pDlgMain->GetSafeHwnd())) step(*g_pDlgMain);
        });
    qv::Headless().WhenIdle([] {
        if (g_pDlgMain && ::IsWindow(g_pDlgMain->GetSafeHwnd())) g_pDlgMain->SendMessage(WM_CLOSE);
    });
    CQuarvelinExeApp app;
    return app.InitInstance();
}

inline HTREEITEM FindNode(CTreeCtrl& tree, HTREEITEM from, const CString& name) {
    for (HTREEITEM node = from; node; node = tree.GetNextSiblingItem(node)) {
        if (tree.GetItemText(node) == name) return node;
        if (HTREEITEM found = FindNode(tree, tree.GetChildItem(node), name)) return found;
    }
    return nullptr;
}

// Selects a node with a click on its text, as the user does.
inline void ClickNode(qv::ScriptedUser& user, CDlgMain& dlg, const char* name) {
    CTreeCtrl& tree = dlg.GetTree();
    HTREEITEM node = FindNode(tree, tree.GetRootItem(), CString::FromUtf8(name));
    ASSERT_TRUE(node) << name;
    tree.EnsureVisible(node);
    CRect rc;
    tree.GetItemRect(node, &rc, TRUE);
    user.Click(&tree, rc.CenterPoint());
}

inline CWnd* ShownPage(CDlgMain& dlg) {
    COutLookItem* item = dlg.GetCurrentItem();
    return item && item->CurrentPage && item->CurrentPage->IsWindowVisible() ? item->CurrentPage : nullptr;
}

}  // namespace browsertest
