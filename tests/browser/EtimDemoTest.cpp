// The ETIM pages inside the main window on the demo catalogue: the "ETIM分类" node shows the ETIM
// groups, every group opens its browser with its types and part numbers, and the ETIM node of the
// tree opens the browser of its catalogue node.
#include "app/StartupPaths.h"
#include "browser/CDlgMain.h"
#include "browser/NodePages.h"
#include "browser/OutlookTabCtrlExCustom.h"
#include "browser/pages/CDlgDeviceViewETIM.h"
#include "browser/pages/CDlgETIM.h"
#include "browser/pages/CFolderRecord.h"
#include "common/Globals.h"
#include "common/Placeholders.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"
#include "data/NodeTypes.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "res/resource.h"
#include "tests/browser/MainWindowDriver.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The ETIM nodes get the program's own pages; every other node a plain child window.
class PlaceholderPage : public CWnd {};

// Builds the page for each node the main window shows. For the two ETIM node types the factory is
// cleared around `CreateNodePage` and set again afterwards, so that call takes its own path rather
// than coming back here.
CWnd* MakePage(const NodePageRequest& request, CWnd* parent) {
    if (request.Type == NodeType::Etim || request.Type == NodeType::EtimThumbnails) {
        SetNodePageFactory(nullptr);
        CWnd* page = CreateNodePage(request, parent);
        SetNodePageFactory(&MakePage);
        return page;
    }
    auto* page = new PlaceholderPage;
    // Every other node gets a 10-by-10 child window without WS_VISIBLE, with control id 1.
    page->Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), parent, 1);
    return page;
}

using qvtest::ScopedVariable;
using browsertest::ShownPage;
using Texts = std::vector<std::string>;

class EtimDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The headless host is reset and the page factory installed before the main window exists,
        // so every node page it asks for comes from `MakePage`.
        qv::Headless().Reset();
        SetNodePageFactory(&MakePage);
        MSG quit;
        // Removes any WM_QUIT left in this thread's queue, so a quit from an earlier test is not
        // seen by this test's main window.
        while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        // Both environment variables are held in optionals, which set them here and restore them
        // when the fixture is destroyed.
        runtime.emplace("XDG_RUNTIME_DIR", dir.path().string());
        probe.emplace("QV_PROBE_URL", "http://127.0.0.1:1/");
        const fs::path demo = qvtest::ProgramDir();
        // The demo catalogue must ship in the program directory. It is copied into the temporary
        // directory so that nothing the test does changes the original.
        ASSERT_TRUE(fs::exists(demo / "Data" / "cn" / "Catalog.mdb"));
        fs::create_directories(dir / "Data" / "cn");
        fs::copy_file(demo / "Data" / "cn" / "Catalog.mdb", dir / "Data" / "cn" / "Catalog.mdb");
        // The image folder is linked rather than copied, and only if the demo has one.
        for (const char* sub : {"Image"})
            if (fs::exists(demo / sub)) fs::create_directory_symlink(demo / sub, dir / sub);
        // The country code `cn` in the start file matches the `Data/cn` folder the catalogue was
        // copied into.
        qvtest::WriteFile(dir / "Start.ini",
                          "[REGPROV]\nappName=QuarvelinPelloric\nversion=3.2\ncountry=cn\nlanguage=chs\n"
                          "[Update]\nUrlMsg=0\n[common]\nStartPage=0\n");
        // The connection string is built from the install path and country placeholders, so it
        // resolves to the copied catalogue. The tab test rewrites this file with `LeftTree=0` and
        // then finds its ETIM entry in the tab pane.
        qvtest::WriteFile(dir / "Quarvelin.Ini",
                          "[common]\nDbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.mdb\nLeftTree=1\n"
                          "[Font]\nParam=宋体,12,0\n");
        // The override ends in a slash. TearDown clears it with an empty string.
        OverrideProgramDirectory(CString::FromUtf8(dir.path().string()) + u"/");
    }
    void TearDown() override {
        SetNodePageFactory(nullptr);
        OverrideProgramDirectory(CString());
        qv::Headless().Reset();
        // Cleared so that no later test reaches this run's main window through the global.
        g_pDlgMain = nullptr;
    }

    // Runs the main window with one scripted step. Each test expects FALSE back and uses its `ran`
    // flag to prove the step was run at all.
    BOOL Start(std::function<void(CDlgMain&)> step) { return browsertest::RunMainWindow({step}); }

    static Texts Tabs(CDlgETIM& page) {
        Texts tabs;
        for (int i = 0; i < page.m_tab.GetItemCount(); ++i) {
            // Tab labels are read through a 128-character buffer. A longer label would come back
            // cut short.
            char16_t buffer[128] = {};
            TCITEM item{};
            item.mask = TCIF_TEXT;
            item.pszText = buffer;
            item.cchTextMax = 128;
            page.m_tab.GetItem(i, &item);
            tabs.push_back(CString(buffer).ToUtf8());
        }
        return tabs;
    }
    static int CheckedRows(CDlgETIM& page) {
        int checked = 0;
        // Counts check marks over the lists of every tab, shown or hidden.
        for (const auto& list : page.Lists())
            for (int r = 0; r < list->GetItemCount(); ++r) checked += list->GetCheck(r) ? 1 : 0;
        return checked;
    }
    void ChooseFirstPart(CDlgETIM& page) {
        CRect r;
        // Clicks the centre of row 0 of the part list. There is no pump here: the checks read the
        // page straight after the click.
        page.m_listParts.GetItemRect(0, &r);
        user.Click(&page.m_listParts, r.CenterPoint());
    }

    qvtest::TempDir dir;
    std::optional<ScopedVariable> runtime;
    std::optional<ScopedVariable> probe;
    qv::ScriptedUser user;
};

TEST_F(EtimDemoTest, TheEtimNodeShowsTheGroupsAndEveryGroupOpensItsBrowser) {
    bool ran = false;
    EXPECT_FALSE(Start([&](CDlgMain& dlg) {
        ran = true;
        dlg.MoveWindow(0, 0, 1000, 700, TRUE);
        // Selecting the node shows the groups page in the main window.
        browsertest::ClickNode(user, dlg, "ETIM分类");
        auto* groups = dynamic_cast<CDlgDeviceViewETIM*>(ShownPage(dlg));
        ASSERT_TRUE(groups);
        // The demo catalogue has four ETIM groups.
        ASSERT_EQ(4, groups->m_list.GetItemCount());

        for (int i = 0; i < groups->m_list.GetItemCount(); ++i) {
            const std::string name = groups->m_list.GetItemText(i, 0).ToUtf8();
            SCOPED_TRACE(name);
            CRect r;
            groups->m_list.GetItemRect(i, &r, LVIR_ICON);
            user.Click(&groups->m_list, r.CenterPoint());
            auto* page = dynamic_cast<CDlgETIM*>(ShownPage(dlg));
            ASSERT_TRUE(page);
            EXPECT_EQ(groups, page->m_pOwner);
            // The browser receives the clicked group's text as its catalogue name.
            EXPECT_EQ(CString::FromUtf8(name), page->m_strCatalogName);
            EXPECT_GE(page->m_tab.GetItemCount(), 1);
            // Each demo group has at least six part numbers.
            EXPECT_GE(page->m_listParts.GetCount(), 6);
            ChooseFirstPart(*page);
            EXPECT_GE(CheckedRows(*page), 4) << "the part's values are checked";
            // After a part is chosen, the description field shows the group's name.
            EXPECT_EQ(CString::FromUtf8(name), [&] {
                CString text;
                page->GetDlgItemText(IDC_PARAM_DESCRIPTION, text);
                return text;
            }());
            // Back shows the groups again.
            CWnd* back = page->GetDlgItem(IDC_PARAM_BACK);
            ASSERT_TRUE(back->IsWindowVisible());
            user.Click(back);
            ASSERT_EQ(groups, ShownPage(dlg));
            EXPECT_FALSE(page->IsWindowVisible());
        }
    }));
    EXPECT_TRUE(ran);
}

TEST_F(EtimDemoTest, TheEtimTabShowsTheGroupsAndComesBackToThem) {
    qvtest::WriteFile(dir / "Quarvelin.Ini",
                      "[common]\nDbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.mdb\nLeftTree=0\n");
    bool ran = false;
    EXPECT_FALSE(Start([&](CDlgMain& dlg) {
        ran = true;
        dlg.MoveWindow(0, 0, 1000, 700, TRUE);
        OutlookTabCtrlExCustom& pane = dlg.GetTabPane();
        int etimTab = -1;
        // If two tabs had the same label, the last one would win. The assert only needs one.
        for (int i = 0; i < pane.GetItemCount(); ++i)
            if (pane.GetItemText(pane.GetItem(i)) == CString(u"ETIM分类")) etimTab = i;
        ASSERT_GE(etimTab, 0);
        user.Click(&pane, pane.GetItemRect(pane.GetItem(etimTab)).CenterPoint());
        auto* groups = dynamic_cast<CDlgDeviceViewETIM*>(ShownPage(dlg));
        ASSERT_TRUE(groups);
        EXPECT_EQ(4, groups->m_list.GetItemCount());

        CRect r;
        // Opens the fourth group, the last of the four counted above.
        groups->m_list.GetItemRect(3, &r, LVIR_ICON);
        user.Click(&groups->m_list, r.CenterPoint());
        auto* page = dynamic_cast<CDlgETIM*>(ShownPage(dlg));
        ASSERT_TRUE(page);
        EXPECT_GE(page->m_listParts.GetCount(), 6);
        user.Click(page->GetDlgItem(IDC_PARAM_BACK));
        EXPECT_EQ(groups, ShownPage(dlg));

        // Another tab and back: the tab shows its groups again.
        user.Click(&pane, pane.GetItemRect(pane.GetItem(0)).CenterPoint());
        EXPECT_NE(groups, ShownPage(dlg));
        user.Click(&pane, pane.GetItemRect(pane.GetItem(etimTab)).CenterPoint());
        // The same groups object comes back. It is kept and not built again.
        EXPECT_EQ(groups, ShownPage(dlg));
    }));
    EXPECT_TRUE(ran);
}

TEST_F(EtimDemoTest, TheTreesEtimNodeOpensTheBrowserOfItsCatalogueNode) {
    bool ran = false;
    EXPECT_FALSE(Start([&](CDlgMain& dlg) {
        ran = true;
        dlg.MoveWindow(0, 0, 1000, 700, TRUE);
        browsertest::ClickNode(user, dlg, "ETIM 小型断路器");
        auto* page = dynamic_cast<CDlgETIM*>(ShownPage(dlg));
        ASSERT_TRUE(page);
        // The node's id and its catalogue name are handed to the browser.
        EXPECT_EQ(5001, page->m_nNodeId);
        EXPECT_EQ(CString(u"小型断路器"), page->m_strCatalogName);
        EXPECT_EQ((Texts{"EC000042 小型断路器", "EC001956 模数化设备"}), Tabs(*page));
        // The demo classifies twelve parts for this node.
        EXPECT_EQ(12, page->m_listParts.GetCount());
        ChooseFirstPart(*page);
        // Five features of the breaker type and three of the modular type, "额定电压" on both.
        EXPECT_EQ(8, CheckedRows(*page));
    }));
    EXPECT_TRUE(ran);
}

TEST_F(EtimDemoTest, TheDemoClassifiesSeveralDozenPartsWithPictures) {
    // The copied catalogue is opened directly, without the main window.
    const CString database = CString::FromUtf8((dir / "Data" / "cn" / "Catalog.mdb").string());
    ASSERT_TRUE(g_adoServer.Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + database));
    CString count;
    g_adoServer.QueryValue(u"select count(distinct Partnumber) from ETIM_Resource", &count);
    // `count` is the text of a single value and is parsed as a number. The floor is at least
    // thirty parts and four types.
    EXPECT_GE(std::stoi(count.ToUtf8()), 30);
    g_adoServer.QueryValue(u"select count(distinct Type) from ETIM_Product", &count);
    EXPECT_GE(std::stoi(count.ToUtf8()), 4);
    // Every part has its classification and a picture that is there.
    g_adoServer.QueryValue(u"select count(*) from ETIM_Resource where Partnumber not in (select Partnumber from ETIM_Product)", &count);
    // Every part in the resource table also has rows in the product table.
    EXPECT_EQ(CString(u"0"), count);
    CUIIValueTable pictures;
    g_adoServer.Query(u"select Partnumber,JPG from ETIM_Resource", pictures);
    const CString oldAppDir = g_strAppDir;
    // The application directory is pointed at the demo's program directory while the paths are
    // checked, and restored afterwards.
    g_strAppDir = CString::FromUtf8(qvtest::ProgramDir().string()) + u"/";
    for (int r = 0; r < pictures.GetRowCount(); ++r) {
        CString path = ReplaceInstallPath(pictures.GetValue(u"JPG", r));
        // Stored paths use backslashes. They are turned into slashes before the filesystem lookup.
        path.Replace(u"\\", u"/");
        EXPECT_TRUE(fs::exists(path.ToUtf8())) << pictures.GetValue(u"Partnumber", r).ToUtf8() << " " << path.ToUtf8();
    }
    g_strAppDir = oldAppDir;
    // Closed so that the global connection is left closed for later tests.
    g_adoServer.Close();
}

}  // namespace
