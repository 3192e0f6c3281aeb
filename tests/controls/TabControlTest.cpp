/*
 * Tests the tab control against a NotifyParent that records the notices it receives. The fixture
 * creates the parent, adds a two-tab CTabCtrl, pumps pending messages and clears the record, so
 * each test sees only the notices its own actions cause. The tests compare parent.Codes() with the
 * expected order of codes after mouse, keyboard and program actions. They also check that a
 * control on a page reports to the parent, that owner drawing reaches a list inside a plain tab
 * window, and that a tab row too wide for the control scrolls with arrows. A second fixture checks
 * that a dialog template creates common controls by class name and gives them the dialog's font.
 */
#include "CommonCtlTestSupport.h"

namespace qvtest {
namespace {

class TabControlTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // The parent window has to exist before the tab control can be created as its child.
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 405, 305), &parent, 338));
        tabs.InsertItem(0, u"断路器");
        tabs.InsertItem(1, u"接触器");
        // Messages are pumped and then cleared, so the notices from creation are dropped and every
        // test starts with an empty record.
        qv::PumpMessages();
        parent.Clear();
    }
    NotifyParent parent;
    CTabCtrl tabs;
};

TEST_F(TabControlTest, ClickOnATabChangesTheSelection) {
    EXPECT_EQ(tabs.GetItemCount(), 2);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    CRect r;
    // The rectangle of tab 1, in the tab control's client coordinates, is used as the click target
    // and later for the hit test.
    ASSERT_TRUE(tabs.GetItemRect(1, &r));
    user.Click(&tabs, r.CenterPoint());
    // TCN_SELCHANGING comes before the selection moves, TCN_SELCHANGE after it, and NM_CLICK last.
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    parent.Clear();
    tabs.SetCurSel(0);   // by program: no notice, as on Windows
    EXPECT_TRUE(parent.Codes().empty());
    EXPECT_EQ(tabs.GetCurSel(), 0);
    // Keys go only to the focused window. The record is cleared after SetFocus, so focus notices
    // do not enter the keyboard comparison.
    tabs.SetFocus();
    parent.Clear();
    user.PressKey(VK_RIGHT);
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    TCHITTESTINFO ht;
    ht.pt = r.CenterPoint();
    // The tab has not moved, so the same point still hits tab 1.
    EXPECT_EQ(tabs.HitTest(&ht), 1);
}

TEST_F(TabControlTest, ControlsInsideNotifyThePage) {
    CRect page;
    tabs.GetClientRect(&page);
    // With FALSE, AdjustRect shrinks the rectangle to the page area below the tab row, so its top
    // lies below the tabs.
    tabs.AdjustRect(FALSE, &page);
    EXPECT_GT(page.top, 10);
    CListCtrl list;
    // The list's parent window is tabs, not parent. The test still expects its notices in parent's
    // record, under the list's id 2000.
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(page.left, page.top, page.left + 150, page.top + 150), &tabs, 2000));
    list.InsertColumn(0, u"值", LVCFMT_LEFT, 140);
    list.InsertItem(0, u"10A");
    parent.Clear();
    CRect row;
    list.GetItemRect(0, &row, LVIR_LABEL);
    user.Click(&list, row.CenterPoint());
    auto codes = parent.Codes();
    ASSERT_EQ(codes, (std::vector<UINT>{LVN_ITEMCHANGED, NM_CLICK}));
    EXPECT_EQ(parent.notices.back().id, 2000);
}

// Counts DrawItem calls instead of drawing, so the test can see that owner-draw requests reached
// the list object.
class DrawnRows : public CListCtrl {
public:
    int drawn = 0;
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawn; }
};

TEST_F(TabControlTest, OwnerDrawnListInsideAPlainTabWindowIsDrawn) {
    // A tab window with no CTabCtrl of the program's: it passes the drawing request on to the page,
    // which hands it back to the list.
    HWND plain = ::CreateWindowEx(0, WC_TABCONTROL, u"", WS_CHILD | WS_VISIBLE, 10, 10, 300, 200, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(static_cast<uintptr_t>(339)), nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    DrawnRows rows;
    // LVS_OWNERDRAWFIXED makes the list ask for each row to be drawn. The list's parent is a CWnd
    // wrapped around the plain tab window by FromHandle.
    ASSERT_TRUE(rows.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(5, 30, 150, 150),
                            CWnd::FromHandle(plain), 2050));
    rows.InsertColumn(0, u"值", LVCFMT_LEFT, 140);
    rows.InsertItem(0, u"a");
    rows.InsertItem(1, u"b");
    // Taking the parent's picture makes the windows paint; with two rows inserted, at least two
    // DrawItem calls are expected.
    qv::WindowImage image(parent.m_hWnd);
    EXPECT_GE(rows.drawn, 2);
}

TEST_F(TabControlTest, TabsWiderThanTheControlScrollWithArrows) {
    tabs.DestroyWindow();
    CTabCtrl narrow;
    // The control is 180 pixels wide, too narrow for six tabs with the same label, so the row
    // overflows and the scroll arrows appear.
    ASSERT_TRUE(narrow.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 185, 105), &parent, 340));
    for (int i = 0; i < 6; ++i) narrow.InsertItem(i, u"特征类型");
    parent.Clear();
    CRect first, last, client;
    narrow.GetClientRect(&client);
    narrow.GetItemRect(0, &first);
    // The arrows sit at the right end of the row, below its top.
    CPoint right(client.right - 8, first.bottom - 8);
    // A click on the right arrow shifts the row left, so tab 0's left edge ends up left of where
    // it started.
    user.Click(&narrow, right);
    CRect moved;
    narrow.GetItemRect(0, &moved);
    EXPECT_LT(moved.left, first.left);
    EXPECT_EQ(narrow.GetCurSel(), 0);
    EXPECT_TRUE(parent.Codes().empty());   // the arrows move the row only
    // Selecting the last tab scrolls it into view, with its right edge at least 32 pixels clear of
    // the arrows.
    narrow.SetCurSel(5);
    narrow.GetItemRect(5, &last);
    EXPECT_LE(last.right, client.right - 32);
    EXPECT_GE(last.left, 0);
    qv::WindowImage image(parent.m_hWnd);
    image.SavePng("/tmp/tabs-narrow.png");
    // The left arrow brings the first tab back.
    for (int k = 0; k < 6; ++k) user.Click(&narrow, CPoint(client.right - 24, first.bottom - 8));
    narrow.GetItemRect(0, &moved);
    EXPECT_EQ(moved.left, first.left);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

class TemplateTest : public WinTest {};

TEST_F(TemplateTest, DialogTemplatesCreateTheCommonControlsByClassName) {
    // Each item names its window class by string and carries an id; the loop below finds each
    // child by that id and reads its class back.
    static const qv::DialogItemTemplate items[] = {
        {u"SysListView32", 202, u"", 0, 20, 120, 100, WS_VISIBLE | WS_BORDER | LVS_ICON | LVS_SINGLESEL},
        {u"SysTreeView32", 330, u"", 125, 20, 80, 100, WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES},
        {u"SysTabControl32", 338, u"", 0, 125, 200, 60, WS_VISIBLE},
    };
    static const qv::DialogTemplate dlg{9001, u"模板", WS_POPUP | WS_CAPTION | DS_SETFONT, 0, u"宋体", 9, 0, 0, 210, 190, items};
    HWND h = qv::CreateDialogFromTemplate(dlg, nullptr, nullptr, 0);
    ASSERT_NE(h, nullptr);
    struct Case { int id; const char16_t* cls; };
    // Each Case pairs an id with the class that GetClassName must report for the created child.
    for (const Case& c : {Case{202, u"SysListView32"}, Case{330, u"SysTreeView32"}, Case{338, u"SysTabControl32"}}) {
        HWND child = ::GetDlgItem(h, c.id);
        ASSERT_NE(child, nullptr) << c.id;
        TCHAR name[64] = {};
        ::GetClassName(child, name, 64);
        EXPECT_EQ(CString(name), CString(c.cls));
    }
    // The dialog's font reached them.
    EXPECT_NE(::SendMessage(::GetDlgItem(h, 202), WM_GETFONT, 0, 0), 0);
    ::DestroyWindow(h);
}

}  // namespace
}  // namespace qvtest
