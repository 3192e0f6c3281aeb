// The list configurator inside the main window, end to end on the demo catalogue: the tree opens
// the QVB1-63 node through the dispatcher, the scripted user picks values, opens the trip-curve
// picture and follows the accessory's "link" attachment to another node, and goes back.
#include "app/CQuarvelinExeApp.h"
#include "app/StartupPaths.h"
#include "browser/CDlgMain.h"
#include "browser/NodePages.h"
#include "common/Globals.h"
#include "configurator/CDlgDynamicParam.h"
#include "configurator/CDlgMatchTable.h"
#include "configurator/CDlgPLC.h"
#include "configurator/CDlgParam.h"
#include "configurator/CDlgParamTab.h"
#include "data/NodeTypes.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "res/resource.h"
#include "tests/browser/MainWindowDriver.h"
#include "tests/support/TestSupport.h"
#include "ui/CDlgPic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The configurator nodes get the program's own pages; every other node a plain child window,
// enough for going back to have a page to show.
bool IsConfiguratorNode(int type) {
    return type == NodeType::ListConfigurator || type == NodeType::PlcConfigurator || type == NodeType::DynamicConfigurator ||
           type == NodeType::TabbedConfigurator || type == NodeType::MatchTableConfigurator;
}
constexpr NodePageFactory MakePage = &browsertest::MakePageFor<IsConfiguratorNode>;

using qvtest::ScopedVariable;
using browsertest::FindNode;
using browsertest::ShownPage;

using Texts = std::vector<std::string>;

class ConfiguratorPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        browsertest::ResetMainWindowHost(MakePage);
        runtime.emplace("XDG_RUNTIME_DIR", dir.path().string());
        probe.emplace("QV_PROBE_URL", "http://127.0.0.1:1/");
        // The demo's catalogue and files, the settings of the test's own (the program writes them).
        ASSERT_NO_FATAL_FAILURE(browsertest::MakeDemoProgramFolder(dir.path(), {"Image", "Doc", "Html", "Dwg"},
                                                                     "[Font]\nName=宋体,12,1\nEditDimension=Arial,12,0\nParam=宋体,12,0\n"));
        appDir = CString::FromUtf8(dir.path().string()) + u"/";
        OverrideProgramDirectory(appDir);
    }

    void TearDown() override {
        SetNodePageFactory(nullptr);
        OverrideProgramDirectory(CString());
        qv::Headless().Reset();
        g_pDlgMain = nullptr;
    }

    // Runs the start-up; the steps run while the main window waits for input, then it closes.
    BOOL Start(std::function<void(CDlgMain&)> step) { return browsertest::RunMainWindow({step}); }

    void ClickNode(CDlgMain& dlg, const char* name) { browsertest::ClickNode(user, dlg, name); }

    static CListCtrl* ListOf(CDlgParam& page, const char* name) {
        CConfiguratorEngine& engine = page.Engine();
        POSITION pos = engine.m_mapControls.GetStartPosition();
        while (pos) {
            IValueList* list = nullptr;
            CParamItem* item = nullptr;
            engine.m_mapControls.GetNextAssoc(pos, list, item);
            if (item->m_strCharacteristicName.ToUtf8() == name) return static_cast<CListCtrlValueList*>(list)->GetListCtrl();
        }
        return nullptr;
    }

    static Texts Rows(CListCtrl* list) {
        Texts rows;
        for (int i = 0; i < list->GetItemCount(); ++i) rows.push_back(list->GetItemText(i, 0).ToUtf8());
        return rows;
    }

    void ClickRow(CDlgParam& page, const char* listName, const char* rowText) {
        CListCtrl* list = ListOf(page, listName);
        ASSERT_TRUE(list) << listName;
        const Texts rows = Rows(list);
        const auto at = std::find(rows.begin(), rows.end(), rowText);
        ASSERT_NE(at, rows.end()) << rowText;
        const int row = static_cast<int>(at - rows.begin());
        list->EnsureVisible(row, FALSE);  // as the user scrolls to it
        CRect rc;
        ASSERT_TRUE(list->GetItemRect(row, &rc, LVIR_LABEL));
        user.Click(list, rc.CenterPoint());
    }

    static CString Text(CWnd* page, int id) {
        CString text;
        page->GetDlgItemText(id, text);
        return text;
    }

    qvtest::TempDir dir;
    CString appDir;
    std::optional<ScopedVariable> runtime;
    std::optional<ScopedVariable> probe;
    qv::ScriptedUser user;
};

TEST_F(ConfiguratorPageTest, TreeOpensTheListConfiguratorWhoseLinksAndBackNavigate) {
    bool ran = false;
    EXPECT_FALSE(Start([&](CDlgMain& dlg) {
        ran = true;
        // A window of the size people give it: the template's is narrower than the page.
        dlg.MoveWindow(0, 0, 1000, 700, TRUE);
        ClickNode(dlg, "小型断路器");
        CWnd* family = ShownPage(dlg);
        ASSERT_TRUE(family);

        ClickNode(dlg, "QVB1-63 小型断路器");
        auto* page = dynamic_cast<CDlgParam*>(ShownPage(dlg));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->GetParent()->GetDlgCtrlID(), 207);
        EXPECT_EQ(page->m_nOfferItemId, 1001);
        EXPECT_EQ(page->m_nFolderId, 1011);
        EXPECT_EQ(page->m_pOwnerWnd, &dlg);  // handed over by the tree: the back button is there
        EXPECT_TRUE(page->GetDlgItem(IDC_PARAM_BACK)->IsWindowVisible());
        EXPECT_EQ(Text(page, IDC_PARAM_NAME), CString(u"QVB1-63 小型断路器"));

        // The product's trip curve is a jpg picture: its button opens the picture viewer.
        CWnd* curve = page->GetDlgItem(IDC_PARAM_CURVE);
        ASSERT_TRUE(curve->IsWindowVisible());
        EXPECT_EQ(Text(page, IDC_PARAM_CURVE), CString(u"脱扣曲线"));
        user.Click(curve);
        auto* viewer = dynamic_cast<CDlgPic*>(CWnd::GetActiveWindow());
        ASSERT_TRUE(viewer);
        EXPECT_TRUE(viewer->m_strPath.Right(13) == CString(u"QVB1-63 C.jpg")) << viewer->m_strPath.ToUtf8();
        CString caption;
        viewer->GetWindowText(caption);
        EXPECT_EQ(caption, CString(u"脱扣曲线"));
        viewer->DestroyWindow();  // the viewer deletes itself

        // The values are the owner-drawn tooltip lists.
        for (const char* name : {"极数", "附件"}) EXPECT_TRUE(dynamic_cast<CToolTipListCtrl*>(ListOf(*page, name))) << name;

        // 63 A leaves only 10 kA and the C and D curves.
        EXPECT_EQ(Rows(ListOf(*page, "分断能力")), (Texts{"4.5kA", "6kA", "10kA"}));
        ClickRow(*page, "额定电流", "63A");
        EXPECT_EQ(Rows(ListOf(*page, "分断能力")), Texts{"10kA"});
        EXPECT_EQ(Rows(ListOf(*page, "脱扣曲线")), (Texts{"C 型", "D 型"}));

        // Rendered for people to look at.
        const char* shot = std::getenv("QV_LIST_CONFIGURATOR_PNG");
        EXPECT_TRUE(qv::RenderWindowToPng(dlg.GetSafeHwnd(), shot ? std::string(shot) : (dir / "list-configurator.png").string()));

        // The shunt trip's attachment links to the QVB1-125 node: its page opens with this page
        // as its owner.
        ClickRow(*page, "附件", "分励脱扣器 MX");
        CWnd* link = page->GetDlgItem(IDC_PARAM_STANDARD1);
        ASSERT_TRUE(link->IsWindowVisible());
        EXPECT_EQ(Text(page, IDC_PARAM_STANDARD1), CString(u"QVB1-125 选型"));
        user.Click(link);
        auto* linked = dynamic_cast<CDlgParam*>(ShownPage(dlg));
        ASSERT_TRUE(linked);
        EXPECT_NE(linked, page);
        EXPECT_FALSE(page->IsWindowVisible());
        EXPECT_EQ(linked->m_nFolderId, 1012);
        EXPECT_EQ(linked->m_nOfferItemId, 1006);
        EXPECT_EQ(linked->m_pOwnerWnd, page);
        EXPECT_EQ(dlg.LookupPage(1012), linked);
        EXPECT_EQ(Text(linked, IDC_PARAM_NAME), CString(u"QVB1-125 小型断路器"));

        // Back from QVB1-125 shows the page it was opened from; back from there (opened by the
        // tree) the page of its parent, the family node.
        user.Click(linked->GetDlgItem(IDC_PARAM_BACK));
        EXPECT_EQ(ShownPage(dlg), page);
        user.Click(page->GetDlgItem(IDC_PARAM_BACK));
        EXPECT_EQ(ShownPage(dlg), family);
    }));
    EXPECT_TRUE(ran);
}

TEST_F(ConfiguratorPageTest, TheDynamicAndTheRackNodesOpenTheirPages) {
    bool ran = false;
    EXPECT_FALSE(Start([&](CDlgMain& dlg) {
        ran = true;
        dlg.MoveWindow(0, 0, 1000, 700, TRUE);
        ClickNode(dlg, "产品选型");
        CWnd* family = ShownPage(dlg);
        ClickNode(dlg, "QVC1 交流接触器");
        auto* dynamic = dynamic_cast<CDlgDynamicParam*>(ShownPage(dlg));
        ASSERT_TRUE(dynamic);
        EXPECT_EQ(dynamic->GetParent()->GetDlgCtrlID(), 207);
        EXPECT_EQ(dynamic->m_nOfferItemId, 1004);
        EXPECT_EQ(dynamic->m_nFolderId, 103);
        EXPECT_EQ(Text(dynamic, IDC_DYN_NAME), CString(u"QVC1 交流接触器"));
        // The controls of the product's Control rows, a list first among them.
        auto* current = dynamic_cast<CListCtrl*>(dynamic->GetDlgItem(IDC_PARAM_LIST_FIRST));
        ASSERT_TRUE(current);
        EXPECT_EQ(Rows(current).front(), "9A");
        CRect rc;
        ASSERT_TRUE(current->GetItemRect(9, &rc, LVIR_LABEL));
        user.Click(current, rc.CenterPoint());  // 95A
        EXPECT_EQ(Text(dynamic, IDC_DYN_DIM_TEXT).Left(7), CString(u"QVC1-95"));

        ClickNode(dlg, "QV200 可编程控制器");
        auto* rack = dynamic_cast<CDlgPLC*>(ShownPage(dlg));
        ASSERT_TRUE(rack);
        EXPECT_EQ(rack->m_nOfferItemId, 1005);
        EXPECT_EQ(rack->Tree().GetItemText(rack->Tree().GetRootItem()), CString(u"QV200 PLC 机架"));
        CListCtrl* slots = rack->ListsOf(rack->Tree().GetRootItem()).at(0)->GetListCtrl();
        ASSERT_TRUE(slots->GetItemRect(2, &rc, LVIR_LABEL));
        user.Click(slots, rc.CenterPoint());  // 8 slots
        EXPECT_EQ(rack->Rack().GetSlotCount(), 9);

        // Back from the rack to the family's page.
        user.Click(rack->GetDlgItem(IDC_PLC_BACK));
        EXPECT_EQ(ShownPage(dlg), family);
    }));
    EXPECT_TRUE(ran);
}

// The row-driven pages' lists of a characteristic name: the one shown.
CListCtrl* ShownList(CRowDrivenPage& page, const char* name) {
    for (CToolTipListCtrl* list : page.Lists()) {
        const CParamItem* item = page.ItemOf(list);
        if (item && item->m_strCharacteristicName.ToUtf8() == name && list->IsWindowVisible()) return list;
    }
    return nullptr;
}

TEST_F(ConfiguratorPageTest, TheTabbedAndMatchTableNodesOpenPagesWhosePicksNarrow) {
    bool ran = false;
    EXPECT_FALSE(Start([&](CDlgMain& dlg) {
        ran = true;
        dlg.MoveWindow(0, 0, 1000, 700, TRUE);
        auto pick = [&](CRowDrivenPage& page, const char* listName, const char* rowText) {
            CListCtrl* list = ShownList(page, listName);
            ASSERT_TRUE(list) << listName;
            const Texts rows = Rows(list);
            const auto at = std::find(rows.begin(), rows.end(), rowText);
            ASSERT_NE(at, rows.end()) << rowText;
            CRect rc;
            ASSERT_TRUE(list->GetItemRect(static_cast<int>(at - rows.begin()), &rc, LVIR_LABEL));
            user.Click(list, rc.CenterPoint());
        };

        // QVM3: the trip unit's currents follow the frame chosen in the body's tab.
        ClickNode(dlg, "QVM3 塑壳断路器");
        auto* tabbed = dynamic_cast<CDlgParamTab*>(ShownPage(dlg));
        ASSERT_TRUE(tabbed);
        EXPECT_EQ(tabbed->m_nOfferItemId, 1002);
        EXPECT_EQ(tabbed->m_nFolderId, 102);
        ASSERT_EQ(tabbed->m_tabCtrl.GetItemCount(), 3);
        pick(*tabbed, "壳架电流", "630A");
        CRect tab;
        ASSERT_TRUE(tabbed->m_tabCtrl.GetItemRect(1, &tab));
        user.Click(&tabbed->m_tabCtrl, tab.CenterPoint());
        EXPECT_EQ(tabbed->m_nShownSubProductId, 1022);
        pick(*tabbed, "脱扣器型式", "电子式");
        EXPECT_EQ(Rows(ShownList(*tabbed, "额定电流")), (Texts{"400A", "630A"}));
        pick(*tabbed, "额定电流", "630A");
        EXPECT_EQ(Text(tabbed, IDC_PARAM_DIM_TEXT), CString(u"QVM3-630/3E 630"));
        user.Click(tabbed->GetDlgItem(IDC_PARAM_COPY_TO_CURRENT));
        CString clip;
        ASSERT_TRUE(qv::Headless().GetClipboardText(clip));
        EXPECT_EQ(clip, CString(u"QVM3-630/3E 630"));

        // The transfer switches and isolators: one picture button per product.
        ClickNode(dlg, "双电源与隔离开关");
        auto* match = dynamic_cast<CDlgMatchTable*>(ShownPage(dlg));
        ASSERT_TRUE(match);
        EXPECT_EQ(match->m_nFolderId, 104);
        ASSERT_EQ(match->m_rack.GetButtonCount(), 4);
        EXPECT_EQ(Text(match, IDC_PARAM_NAME), CString(u"QVQ1-63 双电源自动转换开关"));
        pick(*match, "极数", "3P");
        EXPECT_EQ(Rows(ShownList(*match, "额定电流")), (Texts{"16A", "32A", "63A"}));
        user.Click(match->m_rack.GetButton(2), CPoint(20, 20));
        EXPECT_EQ(match->m_nShownProductId, 1033);
        EXPECT_EQ(Text(match, IDC_PARAM_NAME), CString(u"QVG1-63 隔离开关"));
        pick(*match, "极数", "4P");
        EXPECT_EQ(Text(match, IDC_PARAM_DIM_TEXT), CString(u"QVG1-63/4P 16"));
    }));
    EXPECT_TRUE(ran);
}

}  // namespace
