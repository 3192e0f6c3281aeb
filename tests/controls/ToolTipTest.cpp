// Tooltips fed by RelayEvent: the delays on the test clock, tools by window and by rectangle,
// TTN_NEEDTEXT, clicks, and the active-window rule.
#include "ControlTestSupport.h"

namespace qvtest {
namespace {

class ToolTipTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ASSERT_TRUE(tip.Create(&parent, TTS_ALWAYSTIP));
        parent.tip = &tip;
    }
    void TearDown() override {
        parent.tip = nullptr;
        tip.DestroyWindow();
        ControlTest::TearDown();
    }
    bool Shown() const { return ::IsWindowVisible(tip.m_hWnd) != FALSE; }
    CToolTipCtrl tip;
};

TEST_F(ToolTipTest, WindowToolShowsAfterTheInitialDelayAndPops) {
    CWnd* button = CWnd::FromHandle(parent.Add(u"Button", u"返回", BS_PUSHBUTTON, CRect(10, 10, 90, 34), 80));
    ASSERT_TRUE(tip.AddTool(button, u"返回上一页"));
    EXPECT_EQ(1, tip.GetToolCount());
    CString text;
    tip.GetText(text, button);
    EXPECT_EQ(CString(u"返回上一页"), text);
    tip.SetDelayTime(TTDT_AUTOPOP, 3000);

    user.Hover(button->m_hWnd, CPoint(20, 10), 400);
    EXPECT_FALSE(Shown());
    Host().AdvanceClock(150);
    ASSERT_TRUE(Shown());
    qv::WindowImage image(tip.m_hWnd);
    EXPECT_EQ(GetSysColor(COLOR_INFOBK), image.ClientPixel(2, 2));
    CRect tipRect, buttonRect;
    tip.GetWindowRect(&tipRect);
    button->GetWindowRect(&buttonRect);
    EXPECT_GT(tipRect.top, buttonRect.top + 10);   // below the pointer
    Host().AdvanceClock(3000);
    EXPECT_FALSE(Shown());

    // A click sends it away and keeps it away while the mouse stays.
    user.MoveTo(parent.m_hWnd, CPoint(300, 200));
    user.Hover(button->m_hWnd, CPoint(30, 10), 600);
    ASSERT_TRUE(Shown());
    user.Click(button->m_hWnd, CPoint(30, 10));
    EXPECT_FALSE(Shown());
    Host().AdvanceClock(1000);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, ATipIsPaintedWhenShownAndGoesWithItsToolsWindow) {
    CWnd* button = CWnd::FromHandle(parent.Add(u"Button", u"外形图", BS_PUSHBUTTON, CRect(10, 10, 90, 34), 81));
    ASSERT_TRUE(tip.AddTool(button, u"QVB1-63 外形图"));
    user.Hover(button->m_hWnd, CPoint(20, 10), 600);
    ASSERT_TRUE(Shown());
    // Its picture is there the moment it shows, with nothing left to paint.
    EXPECT_FALSE(::GetUpdateRect(tip.m_hWnd, nullptr, FALSE));
    // The page under it is hidden for another: the tip goes too, long before it would pop.
    button->ShowWindow(SW_HIDE);
    Host().AdvanceClock(150);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, RectangleToolAsksItsWindowForTheText) {
    std::vector<UINT_PTR> asked;
    parent.onNotify = [&](NMHDR* hdr) {
        if (hdr->code != TTN_NEEDTEXTW) return;
        asked.push_back(hdr->idFrom);
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(hdr);
        CString s(u"参数 7");
        std::copy(s.GetString(), s.GetString() + s.GetLength() + 1, info->szText);
    };
    CRect area(100, 100, 200, 150);
    ASSERT_TRUE(tip.AddTool(&parent, LPSTR_TEXTCALLBACK, &area, 7));
    tip.SetDelayTime(2000);
    EXPECT_EQ(2000, tip.GetDelayTime(TTDT_INITIAL));
    EXPECT_EQ(20000, tip.GetDelayTime(TTDT_AUTOPOP));
    user.Hover(parent.m_hWnd, CPoint(50, 50), 3000);   // outside the tool
    EXPECT_FALSE(Shown());
    user.Hover(parent.m_hWnd, CPoint(150, 120), 2100);
    EXPECT_TRUE(Shown());
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(7u, asked[0]);
    // Leaving the tool takes the tip away.
    user.MoveTo(parent.m_hWnd, CPoint(20, 200));
    EXPECT_FALSE(Shown());

    // No text from the window: no tip.
    parent.onNotify = nullptr;
    user.Hover(parent.m_hWnd, CPoint(150, 120), 2100);
    EXPECT_FALSE(Shown());
}

TEST_F(ToolTipTest, DeactivatedOrInactiveWindowShowsNoTip) {
    CWnd* button = CWnd::FromHandle(parent.Add(u"Button", u"确定", BS_PUSHBUTTON, CRect(10, 10, 90, 34), 81));
    tip.AddTool(button, u"确定");
    tip.Activate(FALSE);
    user.Hover(button->m_hWnd, CPoint(20, 10), 1000);
    EXPECT_FALSE(Shown());
    tip.Activate(TRUE);

    CToolTipCtrl polite;
    ASSERT_TRUE(polite.Create(&parent));
    polite.AddTool(button, u"确定");
    parent.tip = &polite;
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, u"#32770", u"其他", WS_POPUP | WS_VISIBLE, 500, 500, 100, 100, nullptr, nullptr));
    other.SetActiveWindow();
    user.MoveTo(parent.m_hWnd, CPoint(300, 200));
    user.Hover(button->m_hWnd, CPoint(20, 10), 1000);
    EXPECT_FALSE(::IsWindowVisible(polite.m_hWnd));
    parent.SetActiveWindow();
    user.MoveTo(parent.m_hWnd, CPoint(300, 200));
    user.Hover(button->m_hWnd, CPoint(20, 10), 1000);
    EXPECT_TRUE(::IsWindowVisible(polite.m_hWnd));
    parent.tip = &tip;
    polite.DestroyWindow();
    other.DestroyWindow();
}

}  // namespace
}  // namespace qvtest
