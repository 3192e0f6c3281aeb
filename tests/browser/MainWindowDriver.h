// Driving the real start-up and main window in a test: steps run while the main window waits for
// input, tree nodes are found and clicked as a user clicks them, and the shown page is read back.
#pragma once

#include "app/CQuarvelinExeApp.h"
#include "browser/CDlgMain.h"
#include "browser/NodePages.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace browsertest {

// The page the test factories give the nodes they leave to others: a plain child window, enough
// for going back to have a page to show.
class PlaceholderPage : public CWnd {};

// A node-page factory for tests: the program's own page for the node types RealPage accepts, a
// placeholder for every other node.
template <bool (*RealPage)(int type)>
CWnd* MakePageFor(const NodePageRequest& request, CWnd* parent) {
    if (RealPage(request.Type)) {
        SetNodePageFactory(nullptr);
        CWnd* page = CreateNodePage(request, parent);
        SetNodePageFactory(&MakePageFor<RealPage>);
        return page;
    }
    auto* page = new PlaceholderPage;
    page->Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), parent, 1);
    return page;
}

// A clean headless host whose node pages come from factory (null: the program's own), with no
// quit message left over from an earlier test.
inline void ResetMainWindowHost(NodePageFactory factory) {
    qv::Headless().Reset();
    SetNodePageFactory(factory);
    MSG quit;
    while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// A program folder of the test's own over the demo's: the catalogue copied (the program writes
// to it), the demo's folders named in linked linked in where the demo has them, Start.ini, and
// Quarvelin.Ini with the common settings followed by extraSettings. Call it under
// ASSERT_NO_FATAL_FAILURE: it fails when the demo has no catalogue.
inline void MakeDemoProgramFolder(const std::filesystem::path& dir, std::initializer_list<const char*> linked,
                                  const std::string& extraSettings = {}) {
    namespace fs = std::filesystem;
    const fs::path demo = qvtest::ProgramDir();
    ASSERT_TRUE(fs::exists(demo / "Data" / "cn" / "Catalog.mdb"));
    fs::create_directories(dir / "Data" / "cn");
    fs::copy_file(demo / "Data" / "cn" / "Catalog.mdb", dir / "Data" / "cn" / "Catalog.mdb");
    for (const char* sub : linked)
        if (fs::exists(demo / sub)) fs::create_directory_symlink(demo / sub, dir / sub);
    qvtest::WriteFile(dir / "Start.ini",
                      "[REGPROV]\nappName=QuarvelinPelloric\nversion=3.2\ncountry=cn\nlanguage=chs\n"
                      "[Update]\nUrlMsg=0\n[common]\nStartPage=0\n");
    qvtest::WriteFile(dir / "Quarvelin.Ini",
                      "[common]\nDbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.mdb\nLeftTree=1\n" + extraSettings);
}

// Runs the start-up; each step runs while the main window waits for input, and the window closes
// when the steps are done. Returns what InitInstance returns.
//
// A test may start the program more than once: the instance lock of an earlier start stays with
// this process (the program holds it until the process ends) and that start's window posted its
// quit on closing, so every start is told a runtime folder of its own and finds no quit waiting.
// A step that finds no main window fails the test, for its checks never ran: a start that did not
// come up must not pass as one whose checks held.
inline BOOL RunMainWindow(const std::vector<std::function<void(CDlgMain&)>>& steps) {
    struct Progress {
        size_t ran = 0;
        bool over = false;  // steps left over from a start that never waited for input do nothing later
    };
    auto progress = std::make_shared<Progress>();
    auto mainWindow = [progress]() -> CDlgMain* {
        return !progress->over && g_pDlgMain && ::IsWindow(g_pDlgMain->GetSafeHwnd()) ? g_pDlgMain : nullptr;
    };
    for (const auto& step : steps)
        qv::Headless().WhenIdle([step, progress, mainWindow] {
            if (CDlgMain* dlg = mainWindow()) {
                ++progress->ran;
                step(*dlg);
            }
        });
    qv::Headless().WhenIdle([mainWindow] {
        if (CDlgMain* dlg = mainWindow()) dlg->SendMessage(WM_CLOSE);
    });

    const qvtest::TempDir runtime;
    const qvtest::ScopedVariable runtimeVariable("XDG_RUNTIME_DIR", runtime.path().string());
    MSG quit;
    while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    CQuarvelinExeApp app;
    const BOOL result = app.InitInstance();
    progress->over = true;
    if (progress->ran < steps.size())
        ADD_FAILURE() << (progress->ran == 0 ? std::string("the main window did not come up")
                                             : "the main window was gone for " + std::to_string(steps.size() - progress->ran) +
                                                   " of " + std::to_string(steps.size()) + " steps")
                      << ": their checks never ran";
    return result;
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

// Every node of the tree, parents before their children, each opened once so that its children
// are there.
inline void AllNodes(CTreeCtrl& tree, HTREEITEM first, std::vector<HTREEITEM>& nodes) {
    for (HTREEITEM node = first; node; node = tree.GetNextSiblingItem(node)) {
        nodes.push_back(node);
        tree.Expand(node, TVE_EXPAND);
        AllNodes(tree, tree.GetChildItem(node), nodes);
    }
}

// The part of the content area (207) the user sees, on the screen.
inline CRect VisibleContent(CDlgMain& dlg) {
    CWnd* area = dlg.GetDlgItem(207);
    CRect view, client;
    area->GetClientRect(&view);
    area->ClientToScreen(&view);
    dlg.GetClientRect(&client);
    dlg.ClientToScreen(&client);
    view.IntersectRect(&view, &client);
    return view;
}

// The texts of the buttons (check boxes and image buttons included) shown below parent that are
// not whole inside view (screen coordinates).
inline void ButtonsOutOfView(CWnd* parent, const CRect& view, std::vector<std::string>& out) {
    for (CWnd* child = parent->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        if (!child->IsWindowVisible()) continue;
        char16_t className[64] = {};
        ::GetClassName(child->GetSafeHwnd(), className, 64);
        CRect rc, inside;
        child->GetWindowRect(&rc);
        inside.IntersectRect(&rc, &view);
        if (CString(className).CompareNoCase(u"Button") == 0 && inside != rc) {
            CString text;
            child->GetWindowText(text);
            out.push_back(text.ToUtf8());
        }
        ButtonsOutOfView(child, view, out);
    }
}

inline CWnd* ShownPage(CDlgMain& dlg) {
    COutLookItem* item = dlg.GetCurrentItem();
    return item && item->CurrentPage && item->CurrentPage->IsWindowVisible() ? item->CurrentPage : nullptr;
}

}  // namespace browsertest
