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

}  // namespace
}  // namespace qvtest
