#include "CommonCtlTestSupport.h"

namespace qvtest {
namespace {

class TabControlTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(parent.Make());
        ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 405, 305), &parent, 338));
        tabs.InsertItem(0, u"断路器");
        tabs.InsertItem(1, u"接触器");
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
    ASSERT_TRUE(tabs.GetItemRect(1, &r));
    user.Click(&tabs, r.CenterPoint());
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    parent.Clear();
    tabs.SetCurSel(0);   // by program: no notice, as on Windows
    EXPECT_TRUE(parent.Codes().empty());
    EXPECT_EQ(tabs.GetCurSel(), 0);
    tabs.SetFocus();
    parent.Clear();
    user.PressKey(VK_RIGHT);
    EXPECT_EQ(parent.Codes(), (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}));
    EXPECT_EQ(tabs.GetCurSel(), 1);
    TCHITTESTINFO ht;
    ht.pt = r.CenterPoint();
    EXPECT_EQ(tabs.HitTest(&ht), 1);
}

TEST_F(TabControlTest, ControlsInsideNotifyThePage) {
    CRect page;
    tabs.GetClientRect(&page);
    tabs.AdjustRect(FALSE, &page);
    EXPECT_GT(page.top, 10);
    CListCtrl list;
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
    ASSERT_TRUE(rows.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(5, 30, 150, 150),
                            CWnd::FromHandle(plain), 2050));
    rows.InsertColumn(0, u"值", LVCFMT_LEFT, 140);
    rows.InsertItem(0, u"a");
    rows.InsertItem(1, u"b");
    qv::WindowImage image(parent.m_hWnd);
    EXPECT_GE(rows.drawn, 2);
}

}  // namespace
}  // namespace qvtest
