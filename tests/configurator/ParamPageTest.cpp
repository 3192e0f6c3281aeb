// The list configurator page on a hand-made product under the scripted user: lists per
// characteristic, a click narrowing another list, the annotation edit, the clipboard, the rows
// saved when the page goes.
#include "tests/platform/win/WinTestSupport.h"

#include "EngineTestSupport.h"
#include "PageFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include "common/CIniFile.h"
#include "configurator/CDlgParam.h"
#include "res/Resources.h"
#include "res/resource.h"

namespace enginetest {
namespace {

class ParamPageTest : public PageFixture<CDlgParam> {
protected:
    void SetUp() override {
        StartPageTest();
        Product(1, u"X<%A%>×<%B%>");
        Cstic(1, 11, u"A", {{u"a1", u"A1"}, {u"a2", u"A2"}});
        Cstic(1, 12, u"B", {{u"b1", u"B1"}, {u"b2", u"B2"}, {u"b3", u"B3"}});
        Condition(1, 1, 0, 11, 112, {121, 122});
        Flush();
        CreateMainStandIn();
    }
    CListCtrl* ListOf(int characteristicId) {
        return static_cast<CListCtrlValueList*>(dlg.Engine().FindListByCharacteristic(characteristicId))->GetListCtrl();
    }
    void UserClicks(int characteristicId, int row) {
        CListCtrl* list = ListOf(characteristicId);
        CRect r;
        ASSERT_TRUE(list->GetItemRect(row, &r, LVIR_LABEL));
        user.Click(list, r.CenterPoint());
        qv::PumpMessages();
    }
    CString Text(int id) {
        CString t;
        dlg.GetDlgItemText(id, t);
        return t;
    }
    qv::ScriptedUser user;
};

TEST_F(ParamPageTest, ClicksNarrowTheListsAndTheTextGoesToTheClipboard) {
    dlg.m_nOfferItemId = 1;
    ASSERT_TRUE(dlg.Create(IDD_PARAM, &parent));
    dlg.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    EXPECT_EQ(Text(IDC_PARAM_NAME), CString(u"P1"));
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"XA1×B1"));
    EXPECT_FALSE(dlg.GetDlgItem(IDC_PARAM_BACK)->IsWindowVisible());  // no owner window
    ASSERT_EQ(ListOf(11)->GetDlgCtrlID(), IDC_PARAM_LIST_FIRST);
    EXPECT_EQ(ListOf(12)->GetItemCount(), 3);

    UserClicks(11, 1);
    EXPECT_EQ(ListOf(12)->GetItemCount(), 2);
    if (const char* shot = std::getenv("QV_PARAM_PAGE_PNG")) qv::RenderWindowToPng(dlg.m_hWnd, shot);
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"XA2"));

    user.Click(dlg.GetDlgItem(IDC_PARAM_COPY_TO_CURRENT));
    qv::PumpMessages();
    CString clip;
    ASSERT_TRUE(qv::Headless().GetClipboardText(clip));
    EXPECT_EQ(clip, CString(u"XA2"));

    user.Click(dlg.GetDlgItem(IDC_PARAM_RESELECT));
    qv::PumpMessages();
    EXPECT_EQ(ListOf(12)->GetItemCount(), 3);
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString());

    UserClicks(12, 2);
    dlg.DestroyWindow();
    EXPECT_EQ(CIniFile::GetInt(u"设备默认初始化参数1", u"B", 99, g_strUserIni), 2);
    EXPECT_EQ(CIniFile::GetInt(u"设备默认初始化参数1", u"A", 99, g_strUserIni), -1);
}

TEST_F(ParamPageTest, TheBoxAndTheSpaceBarTurnAMarkOverAsAClick) {
    Cstic(1, 13, u"C", {{u"c1", u"C1"}, {u"c2", u"C2"}}, 1);
    Flush();
    dlg.m_nOfferItemId = 1;
    ASSERT_TRUE(dlg.Create(IDD_PARAM, &parent));
    dlg.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    CListCtrl* list = ListOf(13);
    ASSERT_TRUE(list->GetExtendedStyle() & LVS_EX_CHECKBOXES);
    auto clickBox = [&](int row) {
        CRect bounds;
        ASSERT_TRUE(list->GetItemRect(row, &bounds, LVIR_BOUNDS));
        user.Click(list, CPoint(bounds.left + 6 + bounds.Height() / 2, bounds.CenterPoint().y));
        qv::PumpMessages();
    };
    auto marks = [&] { return std::vector<bool>{list->GetCheck(0) != FALSE, list->GetCheck(1) != FALSE}; };
    clickBox(0);
    EXPECT_EQ((std::vector<bool>{true, false}), marks());
    clickBox(0);
    EXPECT_EQ((std::vector<bool>{false, false}), marks()) << "a ticked row is unticked on its box";
    clickBox(1);
    EXPECT_EQ((std::vector<bool>{false, true}), marks());
    user.PressKey(VK_SPACE);
    qv::PumpMessages();
    EXPECT_EQ((std::vector<bool>{false, false}), marks()) << "the space bar turns the focused row over";
}

// Without the mouse: the arrows move in a list of single choices and Space picks, as a click does.
TEST_F(ParamPageTest, TheArrowsAndSpacePickAValueAsAClickDoes) {
    dlg.m_nOfferItemId = 1;
    ASSERT_TRUE(dlg.Create(IDD_PARAM, &parent));
    dlg.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    CListCtrl* list = ListOf(11);
    list->SetFocus();
    list->SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    user.PressKey(VK_DOWN);
    qv::PumpMessages();
    EXPECT_EQ(ListOf(12)->GetItemCount(), 3) << "moving is not picking";
    user.PressKey(VK_SPACE);
    qv::PumpMessages();
    EXPECT_EQ(ListOf(12)->GetItemCount(), 2);
    EXPECT_EQ(Text(IDC_PARAM_DIM_TEXT), CString(u"XA2"));
    EXPECT_EQ(::GetFocus(), list->m_hWnd);
}

// The page's own scroll bar spans what its controls hide below the client area: none while all is
// in view, and a drag, an arrow or the track never takes the page into blank space.
TEST_F(ParamPageTest, TheScrollBarReachesTheLowestControlAndNoFurther) {
    dlg.m_nOfferItemId = 1;
    ASSERT_TRUE(dlg.Create(IDD_PARAM, &parent));
    dlg.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    auto place = [&](CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r;
    };
    auto lowest = [&] {
        int bottom = 0;
        for (CWnd* c = dlg.GetTopWindow(); c; c = c->GetNextWindow())
            if (c->GetStyle() & WS_VISIBLE) bottom = std::max(bottom, static_cast<int>(place(c).bottom));
        return bottom;
    };
    auto clientHeight = [&] {
        CRect c;
        dlg.GetClientRect(&c);
        return c.Height();
    };
    auto scroll = [&](UINT code, int pos = 0) {
        dlg.SendMessage(WM_VSCROLL, MAKEWPARAM(code, pos), 0);
        qv::PumpMessages();
    };
    CWnd* name = dlg.GetDlgItem(IDC_PARAM_NAME);
    const CRect top = place(name);
    CRect window;
    dlg.GetWindowRect(&window);

    ASSERT_LE(lowest(), clientHeight());
    EXPECT_FALSE(dlg.GetStyle() & WS_VSCROLL) << "nothing hidden, no bar";
    for (UINT code : {SB_THUMBTRACK, SB_THUMBPOSITION, SB_LINEDOWN, SB_PAGEDOWN}) {
        scroll(code, 101);
        EXPECT_EQ(place(name), top) << code;
    }

    // Lower than its lists: the bar spans the hidden part.
    dlg.MoveWindow(0, 0, window.Width(), window.Height() - (clientHeight() - lowest()) - 90);
    qv::PumpMessages();
    ASSERT_TRUE(dlg.GetStyle() & WS_VSCROLL);
    const int hidden = lowest() - clientHeight();
    ASSERT_GT(hidden, 0);
    SCROLLINFO info{sizeof info, SIF_ALL};
    ASSERT_TRUE(dlg.GetScrollInfo(SB_VERT, &info));
    EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, hidden);
    scroll(SB_THUMBTRACK, 10000);
    EXPECT_EQ(lowest(), clientHeight()) << "the drag ends where the lowest list ends";
    EXPECT_EQ(place(name).top, top.top - hidden);
    scroll(SB_LINEUP);
    const int afterArrow = place(name).top;
    EXPECT_GT(afterArrow, top.top - hidden);
    scroll(SB_PAGEUP);
    EXPECT_GT(place(name).top, afterArrow);
    for (int i = 0; i < 40 && place(name).top != top.top; ++i) scroll(SB_PAGEUP);
    EXPECT_EQ(place(name).top, top.top);
    scroll(SB_LINEDOWN);
    EXPECT_LT(place(name).top, top.top);
    scroll(SB_TOP);
    EXPECT_EQ(place(name).top, top.top) << "shown again, the page starts at its top";
    scroll(SB_THUMBTRACK, 10000);

    // Made tall again while scrolled: all of it in view from its top, the bar gone.
    dlg.MoveWindow(0, 0, window.Width(), window.Height());
    qv::PumpMessages();
    EXPECT_FALSE(dlg.GetStyle() & WS_VSCROLL);
    EXPECT_EQ(place(name), top);
}

// More lists than the page can hear: the lists past the 50th are not made; those made have ids
// the page's handlers cover, none shared.
TEST_F(ParamPageTest, APageMakesNoListItCannotHear) {
    for (int i = 0; i < 52; ++i) Cstic(1, 100 + i, F(u"C%d", i), {{u"v", u"V"}, {u"w", u"W"}}, i % 2 == 0 ? 0 : 1);
    Flush();
    dlg.m_nOfferItemId = 1;
    ASSERT_TRUE(dlg.Create(IDD_PARAM, &parent));
    dlg.ShowWindow(SW_SHOW);
    qv::PumpMessages();
    EXPECT_EQ(dlg.GetSkippedListCount(), 4);  // A, B and C0 to C47 are made
    std::vector<int> ids;
    for (int c : {11, 12}) ids.push_back(ListOf(c)->GetDlgCtrlID());
    for (int i = 0; i < 48; ++i) ids.push_back(ListOf(100 + i)->GetDlgCtrlID());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids.front(), IDC_PARAM_LIST_FIRST);
    EXPECT_EQ(ids.back(), IDC_PARAM_CONTROL_FIRST - 1);  // C47, the 50th list, multiple choice
    EXPECT_EQ(ListOf(100 + 47)->GetDlgCtrlID(), IDC_PARAM_CONTROL_FIRST - 1);
    for (int c : {100 + 48, 100 + 51}) EXPECT_EQ(dlg.Engine().FindListByCharacteristic(c), nullptr);
}

}  // namespace
}  // namespace enginetest
