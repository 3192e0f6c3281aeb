// The demo catalogue walked by a user in the main window: a page opened from another page goes
// back to it, a tab never shows another tab's page and selecting it again shows its first page,
// the tree selects the node of the page shown and keeps the focus while it is walked with the
// keys, and at the first start every page shows every button (on a small screen by scrolling).
#include "app/StartupPaths.h"
#include "browser/CDlgMain.h"
#include "browser/pages/CDlgDeviceView.h"
#include "browser/pages/CDlgFindDevice.h"
#include "browser/pages/CDlgUpDwg.h"
#include "common/Globals.h"
#include "configurator/CDlgParam.h"
#include "configurator/CDlgParamTab.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "res/resource.h"
#include "tests/browser/MainWindowDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using browsertest::ShownPage;
using qvtest::ScopedVariable;

class DemoWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        browsertest::ResetMainWindowHost(nullptr);
        runtime.emplace("XDG_RUNTIME_DIR", dir.path().string());
        probe.emplace("QV_PROBE_URL", "http://127.0.0.1:1/");
        opener.emplace("QV_OPENER", "/bin/true");
        ASSERT_NO_FATAL_FAILURE(browsertest::MakeDemoProgramFolder(dir.path(), {"Image", "Doc", "Html", "Dwg", "Templet"}));
        OverrideProgramDirectory(CString::FromUtf8(dir.path().string()) + u"/");
    }
    void TearDown() override {
        qv::Headless().SetScreen(CRect(0, 0, 1440, 900), CRect(0, 0, 1440, 870));
        OverrideProgramDirectory(CString());
        qv::Headless().Reset();
        g_pDlgMain = nullptr;
    }
    void UseTabs() {
        qvtest::WriteFile(dir.path() / "Quarvelin.Ini",
                          "[common]\nDbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.mdb\nLeftTree=0\n");
    }
    template <class Page>
    static Page* Shown(CDlgMain& dlg) {
        return dynamic_cast<Page*>(ShownPage(dlg));
    }
    void ClickTab(CDlgMain& dlg, const CString& name) {
        OutlookTabCtrlExCustom& pane = dlg.GetTabPane();
        for (int i = 0; i < pane.GetItemCount(); ++i)
            if (pane.GetItem(i)->text == name) {
                user.Click(&pane, pane.GetItemRect(pane.GetItem(i)).CenterPoint());
                qv::PumpMessages();
                return;
            }
        ADD_FAILURE() << "no tab " << name.ToUtf8();
    }
    // A click on the thumbnail of that name in a list of thumbnails.
    void ClickThumbnail(CListCtrl& list, const CString& name) {
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 0) == name) {
                CRect r;
                list.GetItemRect(i, &r, LVIR_ICON);
                user.Click(&list, r.CenterPoint());
                qv::PumpMessages();
                return;
            }
        ADD_FAILURE() << "no thumbnail " << name.ToUtf8();
    }
    void ClickNode(CDlgMain& dlg, HTREEITEM node) {
        CTreeCtrl& tree = dlg.GetTree();
        tree.EnsureVisible(node);
        CRect rc;
        tree.GetItemRect(node, &rc, TRUE);
        user.Click(&tree, rc.CenterPoint());
        qv::PumpMessages();
    }
    static CString SelectedNode(CDlgMain& dlg) {
        HTREEITEM node = dlg.GetTree().GetSelectedItem();
        return node ? dlg.GetTree().GetItemText(node) : CString(u"(none)");
    }

    qvtest::TempDir dir;
    std::optional<ScopedVariable> runtime, probe, opener;
    qv::ScriptedUser user;
};

TEST_F(DemoWalkTest, ASearchHitGoesBackToTheSearchAndATabShowsOnlyItsOwnPages) {
    UseTabs();
    bool ran = false;
    browsertest::RunMainWindow({[&](CDlgMain& dlg) {
        ran = true;
        // The start tab 产品选型 opens its family 小型断路器: that page is the product's parent's.
        auto* products = Shown<CDlgDeviceView>(dlg);
        ASSERT_NE(nullptr, products);
        ClickThumbnail(products->m_list, u"小型断路器");
        CWnd* family = ShownPage(dlg);
        ASSERT_NE(nullptr, family);
        ASSERT_EQ(dlg.LookupPage(101), family);

        ClickTab(dlg, u"技术资料");
        auto* documents = Shown<CDlgDeviceView>(dlg);
        ASSERT_NE(nullptr, documents);
        ASSERT_EQ(20, documents->m_nFolderID);
        ClickThumbnail(documents->m_list, u"图纸查找");
        auto* search = Shown<CDlgFindDevice>(dlg);
        ASSERT_NE(nullptr, search);
        CWnd* edit = search->GetDlgItem(IDC_FIND_TEXT);
        EXPECT_EQ(edit->m_hWnd, ::GetFocus()) << "the page opens with the focus in its search field";
        user.Click(edit);
        user.Type(u"断路器");
        user.Click(search->GetDlgItem(IDC_FIND_SEARCH));
        qv::PumpMessages();
        ClickThumbnail(search->m_list, u"QVB1-63 小型断路器");
        auto* product = Shown<CDlgParam>(dlg);
        ASSERT_NE(nullptr, product);

        // Back from the hit: the search, still in 技术资料, not the hit's family of 产品选型.
        user.Click(product->GetDlgItem(IDC_PARAM_BACK));
        qv::PumpMessages();
        EXPECT_EQ(search, ShownPage(dlg));
        EXPECT_EQ(20, dlg.GetCurrentItem()->ID);
        EXPECT_FALSE(family->IsWindowVisible());

        // The tab selected again shows its thumbnails, also after a page without a back button.
        ClickTab(dlg, u"技术资料");
        EXPECT_EQ(documents, ShownPage(dlg));
        ClickThumbnail(documents->m_list, u"图纸上传");
        ASSERT_NE(nullptr, Shown<CDlgUpDwg>(dlg));
        ClickTab(dlg, u"技术资料");
        EXPECT_EQ(documents, ShownPage(dlg));

        // Another tab shows the page it had; the link to the product from there goes back to the
        // family, the product's parent.
        ClickTab(dlg, u"产品选型");
        EXPECT_EQ(family, ShownPage(dlg));
        ClickThumbnail(static_cast<CDlgDeviceView*>(family)->m_list, u"QVB1-63 小型断路器");
        auto* fromFamily = Shown<CDlgParam>(dlg);
        ASSERT_NE(nullptr, fromFamily);
        EXPECT_NE(product, fromFamily);
        user.Click(fromFamily->GetDlgItem(IDC_PARAM_BACK));
        qv::PumpMessages();
        EXPECT_EQ(family, ShownPage(dlg));
        ClickTab(dlg, u"技术资料");
        EXPECT_EQ(documents, ShownPage(dlg));
    }});
    EXPECT_TRUE(ran);
}

TEST_F(DemoWalkTest, TheTreeSelectsThePageShownAndKeepsTheFocus) {
    bool ran = false;
    browsertest::RunMainWindow({[&](CDlgMain& dlg) {
        ran = true;
        browsertest::ClickNode(user, dlg, "小型断路器");
        qv::PumpMessages();
        auto* family = Shown<CDlgDeviceView>(dlg);
        ASSERT_NE(nullptr, family);
        EXPECT_EQ(CString(u"小型断路器"), SelectedNode(dlg));
        // A thumbnail opens its product: the tree goes with it.
        ClickThumbnail(family->m_list, u"QVB1-63 小型断路器");
        auto* product = Shown<CDlgParam>(dlg);
        ASSERT_NE(nullptr, product);
        EXPECT_EQ(CString(u"QVB1-63 小型断路器"), SelectedNode(dlg));
        // Back shows the family, and the tree selects it; the product's node opens it again.
        user.Click(product->GetDlgItem(IDC_PARAM_BACK));
        qv::PumpMessages();
        EXPECT_EQ(family, ShownPage(dlg));
        EXPECT_EQ(CString(u"小型断路器"), SelectedNode(dlg));
        browsertest::ClickNode(user, dlg, "QVB1-63 小型断路器");
        qv::PumpMessages();
        EXPECT_NE(nullptr, Shown<CDlgParam>(dlg));
        EXPECT_EQ(CString(u"QVB1-63 小型断路器"), SelectedNode(dlg));

        // Walking down with the arrow key from the family's last product: the tabbed page opens
        // and the tree keeps the focus, so the next key walks on.
        browsertest::ClickNode(user, dlg, "QVS 浪涌保护器");
        qv::PumpMessages();
        ASSERT_EQ(dlg.GetTree().GetSafeHwnd(), ::GetFocus());
        user.PressKey(VK_DOWN);
        qv::PumpMessages();
        EXPECT_NE(nullptr, Shown<CDlgParamTab>(dlg));
        EXPECT_EQ(CString(u"QVM3 塑壳断路器"), SelectedNode(dlg));
        EXPECT_EQ(dlg.GetTree().GetSafeHwnd(), ::GetFocus());
        user.PressKey(VK_DOWN);
        qv::PumpMessages();
        EXPECT_EQ(CString(u"QVC1 交流接触器"), SelectedNode(dlg));
    }});
    EXPECT_TRUE(ran);
}

// The main job without the mouse, in tab mode: Tab reaches the thumbnails, the arrows and Enter
// open a family and its product, Tab reaches a value list where the arrows and Space pick a value,
// Space on 标注设定 opens the annotation settings (Esc closes them) and on 标到当前 copies the
// annotation to the clipboard.
TEST_F(DemoWalkTest, TheMainJobWithoutTheMouse) {
    UseTabs();
    auto key = [&](UINT vk, std::initializer_list<UINT> modifiers = {}) {
        user.PressKey(vk, modifiers);
        qv::PumpMessages();
    };
    // Tab until the window has the focus, at most a few rounds of the window's controls.
    auto tabTo = [&](HWND target) {
        for (int i = 0; i < 40 && ::GetFocus() != target; ++i) key(VK_TAB);
        return ::GetFocus() == target;
    };
    auto arrowTo = [&](CListCtrl& list, const CString& name) {
        for (int i = 0; i < list.GetItemCount(); ++i) {
            const int at = list.GetNextItem(-1, LVNI_FOCUSED);
            if (at >= 0 && list.GetItemText(at, 0) == name) return true;
            key(VK_RIGHT);
        }
        return false;
    };
    CDlgParam* product = nullptr;
    bool settingsShown = false;
    int steps = 0;
    browsertest::RunMainWindow({
        [&](CDlgMain& dlg) {
            ++steps;
            auto* products = Shown<CDlgDeviceView>(dlg);
            ASSERT_NE(nullptr, products);
            ASSERT_TRUE(tabTo(products->m_list.m_hWnd));
            ASSERT_TRUE(arrowTo(products->m_list, u"小型断路器"));
            key(VK_RETURN);
            auto* family = Shown<CDlgDeviceView>(dlg);
            ASSERT_NE(nullptr, family);
            ASSERT_NE(products, family);
            ASSERT_TRUE(tabTo(family->m_list.m_hWnd));
            ASSERT_TRUE(arrowTo(family->m_list, u"QVB1-63 小型断路器"));
            key(VK_RETURN);
            product = Shown<CDlgParam>(dlg);
            ASSERT_NE(nullptr, product);

            CWnd* list = product->GetDlgItem(IDC_PARAM_LIST_FIRST);
            ASSERT_NE(nullptr, list);
            ASSERT_TRUE(tabTo(list->m_hWnd));
            CString before, picked;
            product->GetDlgItemText(IDC_PARAM_DIM_TEXT, before);
            key(VK_DOWN);
            key(VK_SPACE);
            product->GetDlgItemText(IDC_PARAM_DIM_TEXT, picked);
            EXPECT_NE(before, picked) << "Space picked no value";
            // Space on 标注设定: the settings open (the next step answers them).
            ASSERT_TRUE(tabTo(product->GetDlgItem(IDC_PARAM_DIM_SETTING)->m_hWnd));
            key(VK_SPACE);
        },
        [&](CDlgMain& dlg) {
            ++steps;
            settingsShown = ::GetActiveWindow() && ::GetActiveWindow() != dlg.m_hWnd;
            key(VK_ESCAPE);
        },
        [&](CDlgMain& dlg) {
            ++steps;
            EXPECT_TRUE(settingsShown) << "标注设定 opened nothing";
            ASSERT_EQ(Shown<CDlgParam>(dlg), product) << "the page stays";
            ASSERT_TRUE(tabTo(product->GetDlgItem(IDC_PARAM_COPY_TO_CURRENT)->m_hWnd));
            key(VK_SPACE);
            CString clip, annotation;
            ASSERT_TRUE(qv::Headless().GetClipboardText(clip));
            product->GetDlgItemText(IDC_PARAM_DIM_TEXT, annotation);
            EXPECT_FALSE(annotation.IsEmpty());
            EXPECT_EQ(annotation, clip);
        },
    });
    EXPECT_EQ(3, steps);
}

// The first start on a desktop of 1280x1024 (a panel of 30 pixels at the bottom): the window lies
// in the work area, and every page of the demo shows all its buttons without scrolling.
TEST_F(DemoWalkTest, AtTheFirstStartEveryDemoPageShowsEveryButton) {
    const CRect work(0, 0, 1280, 994);
    qv::Headless().SetScreen(CRect(0, 0, 1280, 1024), work);
    bool ran = false;
    browsertest::RunMainWindow({[&](CDlgMain& dlg) {
        ran = true;
        CRect window, inside;
        dlg.GetWindowRect(&window);
        inside.IntersectRect(&window, &work);
        EXPECT_EQ(window, inside);
        EXPECT_FALSE(dlg.IsZoomed());
        std::vector<HTREEITEM> nodes;
        browsertest::AllNodes(dlg.GetTree(), dlg.GetTree().GetRootItem(), nodes);
        int pages = 0;
        for (HTREEITEM node : nodes) {
            ClickNode(dlg, node);
            CWnd* page = ShownPage(dlg);
            if (!page) continue;
            ++pages;
            std::vector<std::string> cut;
            browsertest::ButtonsOutOfView(page, browsertest::VisibleContent(dlg), cut);
            for (const std::string& button : cut)
                ADD_FAILURE() << dlg.GetTree().GetItemText(node).ToUtf8() << ": \"" << button << "\" is not whole in view";
            // A window made large enough for every page leaves no page a scroll bar.
            EXPECT_EQ(0u, dlg.GetDlgItem(IDC_MAIN_CONTENT)->GetStyle() & (WS_HSCROLL | WS_VSCROLL))
                << dlg.GetTree().GetItemText(node).ToUtf8() << " has scroll bars";
        }
        EXPECT_GT(pages, 0);
    }});
    EXPECT_TRUE(ran);
}

// A screen smaller than the largest page: the window is maximised, and a page wider than the
// content area gets a scroll bar that brings the buttons on its right into view.
TEST_F(DemoWalkTest, OnASmallScreenTheWindowIsMaximisedAndAWidePageScrolls) {
    qv::Headless().SetScreen(CRect(0, 0, 640, 480), CRect(0, 0, 640, 480));
    bool ran = false;
    browsertest::RunMainWindow({[&](CDlgMain& dlg) {
        ran = true;
        EXPECT_TRUE(dlg.IsZoomed());
        browsertest::ClickNode(user, dlg, "QVB1-63 小型断路器");
        qv::PumpMessages();
        auto* product = Shown<CDlgParam>(dlg);
        ASSERT_NE(nullptr, product);
        CWnd* area = dlg.GetDlgItem(IDC_MAIN_CONTENT);
        ASSERT_TRUE(area->GetStyle() & WS_HSCROLL);
        std::vector<std::string> cut;
        browsertest::ButtonsOutOfView(product, browsertest::VisibleContent(dlg), cut);
        ASSERT_NE(std::find(cut.begin(), cut.end(), std::string("标到当前")), cut.end());
        // The user clicks the bar's right arrow until the page goes no further.
        CRect bar;
        area->GetWindowRect(&bar);
        const CPoint arrow(bar.right - ((area->GetStyle() & WS_VSCROLL) ? 17 : 0) - 8, bar.bottom - 8);
        for (int i = 0; i < 50; ++i) {
            user.ClickAt(arrow);
            qv::PumpMessages();
        }
        cut.clear();
        browsertest::ButtonsOutOfView(product, browsertest::VisibleContent(dlg), cut);
        for (const char* button : {"重选", "标注设定", "标到当前", "标描述", "返回"})
            EXPECT_EQ(std::find(cut.begin(), cut.end(), std::string(button)), cut.end()) << button;
    }});
    EXPECT_TRUE(ran);
}

}  // namespace
