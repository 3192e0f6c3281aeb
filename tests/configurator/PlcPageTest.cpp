// The PLC rack page on a hand-made rack under the scripted user: the slot count builds the tree
// and the strip, slots are chosen in the tree, modules are placed through the context menu of
// module kinds, and the lists and rules follow the selected node.
#include "tests/platform/win/WinTestSupport.h"

#include "EngineTestSupport.h"
#include "PageFixtures.h"

#include "configurator/CDlgPLC.h"
#include "res/Resources.h"
#include "res/resource.h"

#include <cstdint>
#include <cstdlib>

namespace enginetest {
namespace {

constexpr int kRack = 10, kCpu = 51, kDio = 52, kExpansion = 53;
constexpr COLORREF kGrey = RGB(128, 128, 128), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0);

class PlcPageTest : public PageFixture<CDlgPLC> {
protected:
    void SetUp() override {
        StartPageTest();
        Product(kRack, u"");
        Cstic(kRack, 101, u"机架槽数量", {{u"4", u"4"}, {u"8", u"8"}, {u"很多", u"X"}, {u"6", u"6"}, {u"1000", u"1000"}});
        Cstic(kRack, 102, u"安装方式", {{u"导轨", u"DIN"}, {u"背板", u"PNL"}});
        Product(CDlgPLC::kPowerSupplyOfferItem, u"");
        Cstic(CDlgPLC::kPowerSupplyOfferItem, 301, u"输出", {{u"2.5A", u"25"}, {u"5A", u"50"}});
        Product(kCpu, u"");
        Cstic(kCpu, 510, u"处理器", {}, 0, 0);  // the kind, a hidden characteristic
        Cstic(kCpu, 511, u"A", {{u"a1", u"A1"}, {u"a2", u"A2"}});
        Cstic(kCpu, 512, u"B", {{u"b1", u"B1"}, {u"b2", u"B2"}, {u"b3", u"B3"}});
        Condition(kCpu, 1, 0, 511, 5112, {5121});
        Product(kDio, u"");
        Cstic(kDio, 520, u"DI/DO模块", {}, 0, 0);
        Cstic(kDio, 521, u"点数", {{u"8", u"8"}, {u"16", u"16"}});
        Flush();
        WriteBmp(dir / "Image" / "RackDefault.bmp", 700, 200, kGrey);
        WriteBmp(dir / "Image" / "Rack4.bmp", 700, 200, kBlue);
        WriteBmp(dir / "Image" / "Rack8.bmp", 700, 200, kGreen);
        WriteBmp(dir / "Image" / "SoltEmpty.bmp", 38, 60, RGB(200, 200, 200));
        WriteBmp(dir / "Image" / "SoltPower.bmp", 76, 60, RGB(230, 140, 40));
        CreateMainStandIn();
    }
    void Open() {
        dlg.m_nOfferItemId = kRack;
        ASSERT_TRUE(dlg.Create(IDD_PLC, &parent));
        dlg.ShowWindow(SW_SHOW);
        qv::PumpMessages();
    }
    HTREEITEM Root() { return dlg.Tree().GetRootItem(); }
    std::vector<HTREEITEM> Children() {
        std::vector<HTREEITEM> out;
        for (HTREEITEM c = dlg.Tree().GetChildItem(Root()); c; c = dlg.Tree().GetNextSiblingItem(c)) out.push_back(c);
        return out;
    }
    std::vector<std::string> ChildTexts() {
        std::vector<std::string> out;
        for (HTREEITEM c : Children()) out.push_back(dlg.Tree().GetItemText(c).ToUtf8());
        return out;
    }
    CListCtrl* ListOf(HTREEITEM node, int index) { return dlg.ListsOf(node).at(static_cast<size_t>(index))->GetListCtrl(); }
    void ClickRow(CListCtrl* list, int row) {
        CRect r;
        ASSERT_TRUE(list->GetItemRect(row, &r, LVIR_LABEL));
        user.Click(list, r.CenterPoint());
        qv::PumpMessages();
    }
    CPoint NodePoint(HTREEITEM node) {
        CRect r;
        EXPECT_TRUE(dlg.Tree().GetItemRect(node, &r, TRUE));
        return r.CenterPoint();
    }
    void ClickNode(HTREEITEM node) {
        user.Click(&dlg.Tree(), NodePoint(node));
        qv::PumpMessages();
    }
    // A right click on the node; choose: the row of the menu to click, -1 to note only whether
    // a menu opened (it is then closed with Esc).
    bool RightClickNode(HTREEITEM node, int choose) {
        bool opened = false;
        qv::Headless().WhenIdle([&] {
            HWND menu = qv::TopPopupMenuWindow();
            opened = menu != nullptr;
            if (!menu) return;
            if (choose < 0) {
                user.PressKey(VK_ESCAPE);
                return;
            }
            CRect rc;
            ::GetClientRect(menu, &rc);
            const int height = (rc.Height() - 6) / 8;
            user.Click(menu, CPoint(rc.Width() / 2, 3 + choose * height + height / 2));
        });
        user.RightClick(&dlg.Tree(), NodePoint(node));
        qv::PumpMessages();
        return opened;
    }
    std::vector<std::string> Rows(CListCtrl* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(list->GetItemText(i, 0).ToUtf8());
        return out;
    }
    COLORREF StripPixel(int x, int y) { return qv::WindowImage(dlg.Rack().GetSafeHwnd()).ClientPixel(x, y); }

    qv::ScriptedUser user;
};

TEST_F(PlcPageTest, TheSlotCountBuildsTheRackAndItsTree) {
    Open();
    EXPECT_EQ(dlg.Tree().GetItemText(Root()), CString(u"P10"));
    // The tree's images (bitmap 245): four 16 x 16 pictures on the tree's own white; every node
    // shows the first, the rack.
    CImageList* images = dlg.Tree().GetImageList(TVSIL_NORMAL);
    ASSERT_TRUE(images);
    EXPECT_EQ(images->GetImageCount(), 4);
    const std::uint32_t* rack = qv::ImageListPixels(images->GetSafeHandle(), 0);
    ASSERT_TRUE(rack);
    EXPECT_EQ(rack[0], 0xFFFFFFFFu) << "around the rack";
    EXPECT_EQ(rack[2 * 16], 0xFF424242u) << "the rack's outline, in the list's 16-bit colour";
    EXPECT_EQ(rack[3 * 16 + 1], 0xFFF7CE52u) << "the power supply in the rack";
    ASSERT_EQ(dlg.ListsOf(Root()).size(), 2u);
    EXPECT_EQ(ListOf(Root(), 0)->GetDlgCtrlID(), IDC_PARAM_LIST_FIRST);
    EXPECT_EQ(dlg.GetCurrentOfferItem(), kRack);
    EXPECT_EQ(StripPixel(5, 5), kGrey);

    ClickRow(ListOf(Root(), 0), 1);  // 8
    EXPECT_EQ(ChildTexts(), (Texts{"电源模块", "Empty Slot", "Empty Slot", "Empty Slot", "Empty Slot", "Empty Slot", "Empty Slot",
                                   "Empty Slot", "Empty Slot"}));
    EXPECT_EQ(dlg.Rack().GetSlotCount(), 9);
    EXPECT_EQ(StripPixel(5, 5), kGreen);
    // The power node's lists are made, and hidden while the rack is selected.
    ASSERT_EQ(dlg.ListsOf(Children()[0]).size(), 1u);
    EXPECT_FALSE(ListOf(Children()[0], 0)->IsWindowVisible());
    EXPECT_TRUE(ListOf(Root(), 0)->IsWindowVisible());

    ClickRow(ListOf(Root(), 0), 0);  // 4 replaces the eight
    EXPECT_EQ(Children().size(), 5u);
    EXPECT_EQ(dlg.Rack().GetSlotCount(), 5);
    EXPECT_EQ(StripPixel(5, 5), kBlue);
    EXPECT_EQ(dlg.Engine().m_mapControls.GetCount(), 3);  // the first power node's list went with it

    // A count that is no number: the power slot alone, on the default picture.
    ClickRow(ListOf(Root(), 0), 2);
    EXPECT_EQ(ChildTexts(), (Texts{"电源模块"}));
    EXPECT_EQ(StripPixel(5, 5), kGrey);
    // Six slots, for which the catalogue has no picture: the default rack under six slots.
    ClickRow(ListOf(Root(), 0), 3);
    EXPECT_EQ(Children().size(), 7u);
    EXPECT_EQ(StripPixel(5, 5), kGrey);
    // A count beyond any rack is held to the most a rack can have.
    ClickRow(ListOf(Root(), 0), 4);
    EXPECT_EQ(dlg.Rack().GetSlotCount(), 33);
    EXPECT_TRUE(qv::Headless().MessageBoxes().empty());
    if (const char* shot = std::getenv("QV_PLC_PAGE_PNG")) qv::RenderWindowToPng(dlg.m_hWnd, shot);
}

TEST_F(PlcPageTest, ModulesArePlacedThroughTheMenuAndTheirListsFollowTheSelection) {
    Open();
    ClickRow(ListOf(Root(), 0), 0);  // 4 slots
    HTREEITEM slot = Children()[1];
    ClickNode(slot);
    EXPECT_EQ(dlg.Tree().GetSelectedItem(), slot);
    EXPECT_EQ(dlg.GetCurrentOfferItem(), -1);
    EXPECT_FALSE(ListOf(Root(), 0)->IsWindowVisible());
    EXPECT_EQ(dlg.Rack().GetSelected(), dlg.ButtonOf(slot));
    EXPECT_TRUE(dlg.ButtonOf(slot)->IsSelected());

    ASSERT_TRUE(RightClickNode(slot, 0));  // 处理器
    EXPECT_EQ(dlg.Tree().GetItemText(slot), CString(u"处理器"));
    ASSERT_EQ(dlg.ListsOf(slot).size(), 2u);
    EXPECT_TRUE(ListOf(slot, 0)->IsWindowVisible());
    // The placed module is the current item at once: its rules act on the next pick.
    EXPECT_EQ(dlg.GetCurrentOfferItem(), kCpu);
    ClickRow(ListOf(slot, 0), 1);  // a2
    EXPECT_EQ(Rows(ListOf(slot, 1)), (Texts{"b1"}));
    EXPECT_EQ(ListOf(slot, 1)->GetNextItem(-1, LVNI_SELECTED), 0);

    // Another kind in the same slot replaces the module and its lists.
    ASSERT_TRUE(RightClickNode(slot, 4));  // DI/DO模块
    EXPECT_EQ(dlg.Tree().GetItemText(slot), CString(u"DI/DO模块"));
    ASSERT_EQ(dlg.ListsOf(slot).size(), 1u);
    EXPECT_EQ(dlg.GetCurrentOfferItem(), kDio);

    // Back on the rack: its lists, its item; no menu for the rack itself.
    ClickNode(Root());
    EXPECT_EQ(dlg.GetCurrentOfferItem(), kRack);
    EXPECT_TRUE(ListOf(Root(), 0)->IsWindowVisible());
    EXPECT_FALSE(ListOf(slot, 0)->IsWindowVisible());
    EXPECT_FALSE(RightClickNode(Root(), -1));

    // A new slot count drops the modules with their nodes and lists.
    ClickRow(ListOf(Root(), 0), 1);
    EXPECT_EQ(Children().size(), 9u);
    EXPECT_EQ(dlg.Engine().m_mapControls.GetCount(), 3);
}

TEST_F(PlcPageTest, AnExpansionRackInASlotTakesTheStripOverSafely) {
    // The processor of this catalogue is an expansion rack: its own characteristics include the
    // slot count, so choosing one rebuilds the strip under the outer rack's nodes.
    Exec(u"delete from Characteristic where characteristicId = 510");
    Product(kExpansion, u"");
    Cstic(kExpansion, 530, u"处理器", {}, 0, 0);
    Cstic(kExpansion, 531, u"机架槽数量", {{u"2", u"2"}, {u"3", u"3"}});
    Flush();
    Open();
    ClickRow(ListOf(Root(), 0), 0);  // 4 slots
    HTREEITEM slot = Children()[2];
    ClickNode(slot);
    ASSERT_TRUE(RightClickNode(slot, 0));  // 处理器
    EXPECT_EQ(dlg.GetCurrentOfferItem(), kExpansion);
    ClickRow(ListOf(slot, 0), 1);  // 3 slots in the expansion rack
    // The strip shows the expansion rack; no node of the outer rack keeps a button of it.
    EXPECT_EQ(dlg.Rack().GetSlotCount(), 4);
    int inner = 0;
    for (HTREEITEM c = dlg.Tree().GetChildItem(slot); c; c = dlg.Tree().GetNextSiblingItem(c)) {
        EXPECT_NE(dlg.ButtonOf(c), nullptr);
        ++inner;
    }
    EXPECT_EQ(inner, 4);
    for (HTREEITEM outer : Children()) EXPECT_EQ(dlg.ButtonOf(outer), nullptr);
    EXPECT_EQ(dlg.Rack().GetSelected(), nullptr);
    ClickNode(Children()[1]);
    ClickNode(slot);
    ClickNode(Root());
    // A new count on the outer rack drops the expansion rack with its own slots and their lists.
    ClickRow(ListOf(Root(), 0), 1);
    EXPECT_EQ(Children().size(), 9u);
    EXPECT_EQ(dlg.Engine().m_mapControls.GetCount(), 3);
    ClickNode(Children()[3]);
    EXPECT_EQ(dlg.Rack().GetSelected(), dlg.ButtonOf(Children()[3]));
    EXPECT_TRUE(qv::Headless().MessageBoxes().empty());
}

TEST_F(PlcPageTest, TwoSlotsWithTheSameModuleKeepTheirOwnChoices) {
    Open();
    ClickRow(ListOf(Root(), 0), 0);
    HTREEITEM first = Children()[1], second = Children()[2];
    ClickNode(first);
    ASSERT_TRUE(RightClickNode(first, 0));
    ClickNode(second);
    ASSERT_TRUE(RightClickNode(second, 0));
    ClickRow(ListOf(second, 0), 1);  // a2 in the second processor
    EXPECT_EQ(Rows(ListOf(second, 1)), (Texts{"b1"}));
    EXPECT_EQ(Rows(ListOf(first, 1)), (Texts{"b1", "b2", "b3"}));  // the first one is left alone
}

TEST_F(PlcPageTest, AKindWithoutAModuleLeavesTheSlotAsItIs) {
    Open();
    ClickRow(ListOf(Root(), 0), 0);
    HTREEITEM slot = Children()[2];
    ClickNode(slot);
    ASSERT_TRUE(RightClickNode(slot, 1));  // 计数模块: no such module in this catalogue
    EXPECT_EQ(dlg.Tree().GetItemText(slot), CString(u"Empty Slot"));
    EXPECT_TRUE(dlg.ListsOf(slot).empty());
    EXPECT_EQ(dlg.GetCurrentOfferItem(), -1);
}

TEST_F(PlcPageTest, ARackMissingFromTheCatalogueOpensEmpty) {
    dlg.m_nOfferItemId = 999;
    dlg.Create(IDD_PLC, &parent);
    qv::PumpMessages();
    EXPECT_EQ(Root(), nullptr);
    EXPECT_EQ(dlg.Engine().m_mapControls.GetCount(), 0);
}

}  // namespace
}  // namespace enginetest
