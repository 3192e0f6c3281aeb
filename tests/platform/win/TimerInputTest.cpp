// Timers on the test clock, and mouse and keyboard input through hit testing, capture and tracking.
#include "WinTestSupport.h"

namespace qvtest {
namespace {

class CTimerWnd : public CWnd {
public:
    std::vector<std::pair<UINT_PTR, ULONGLONG>> fired;
    afx_msg void OnTimer(UINT_PTR id) { fired.emplace_back(id, ::GetTickCount64()); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTimerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class TimerTest : public WinTest {};

TEST_F(TimerTest, PeriodicTimersFireInOrderOnTheTestClock) {
    CTimerWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"t", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ULONGLONG t0 = ::GetTickCount64();
    wnd.SetTimer(1, 100);
    wnd.SetTimer(2, 250);
    Host().AdvanceClock(99);
    EXPECT_TRUE(wnd.fired.empty());
    Host().AdvanceClock(401);
    std::vector<std::pair<UINT_PTR, ULONGLONG>> expected = {{1, t0 + 100}, {1, t0 + 200}, {2, t0 + 250},
                                                            {1, t0 + 300}, {1, t0 + 400}, {1, t0 + 500},
                                                            {2, t0 + 500}};
    EXPECT_EQ(expected, wnd.fired);

    // Setting a timer again restarts it; killing it stops it; a destroyed window's timers go with it.
    wnd.fired.clear();
    wnd.SetTimer(1, 100);
    Host().AdvanceClock(50);
    wnd.SetTimer(1, 100);
    Host().AdvanceClock(60);
    EXPECT_TRUE(wnd.fired.empty() || wnd.fired.front().first == 2);
    EXPECT_TRUE(wnd.KillTimer(1));
    EXPECT_FALSE(wnd.KillTimer(1));
    wnd.fired.clear();
    Host().AdvanceClock(1000);
    for (const auto& f : wnd.fired) EXPECT_EQ(2u, f.first);
    wnd.DestroyWindow();
    Host().AdvanceClock(1000);
}

TEST_F(TimerTest, TimerProceduresAndTheMinimumInterval) {
    static std::vector<UINT_PTR> calls;
    calls.clear();
    UINT_PTR id = ::SetTimer(nullptr, 0, 0, [](HWND, UINT, UINT_PTR i, DWORD) { calls.push_back(i); });
    ASSERT_NE(0u, id);
    Host().AdvanceClock(9);
    EXPECT_TRUE(calls.empty());
    Host().AdvanceClock(1);  // zero means the 10 ms minimum, as on Windows
    EXPECT_EQ(std::vector<UINT_PTR>{id}, calls);
    ::KillTimer(nullptr, id);
}

// A timer that advances the clock itself, directly or from the answer to a message box it shows
// (as a page's ticking timer does while a question is open): the clock ends at the later target,
// never going back, and every tick due in between comes once, in order, at its own time.
TEST_F(TimerTest, TheClockAdvancedAgainFromATimerNeverGoesBack) {
    struct Case {
        const char* name;
        bool throughMessageBox;
    };
    for (const Case& c : {Case{"from the timer", false}, Case{"from a message box answer", true}}) {
        SCOPED_TRACE(c.name);
        static std::vector<std::pair<UINT_PTR, ULONGLONG>> fired;
        static bool nested, throughBox;
        static UINT_PTR fast;
        fired.clear();
        nested = false;
        throughBox = c.throughMessageBox;
        Host().SetMessageBoxResponder([&](const qv::MessageBoxRecord&) {
            Host().AdvanceClock(1000);
            return IDOK;
        });
        const ULONGLONG t0 = ::GetTickCount64();
        auto tick = [](HWND, UINT, UINT_PTR id, DWORD) {
            fired.emplace_back(id, ::GetTickCount64());
            if (id != fast || nested) return;
            nested = true;
            if (throughBox)
                ::MessageBox(nullptr, u"继续?", nullptr, MB_OK);
            else
                qv::Headless().AdvanceClock(1000);
        };
        fast = ::SetTimer(nullptr, 0, 100, tick);
        const UINT_PTR slow = ::SetTimer(nullptr, 0, 250, tick);
        Host().AdvanceClock(300);
        EXPECT_EQ(::GetTickCount64(), t0 + 1100);
        Host().AdvanceClock(100);
        EXPECT_EQ(::GetTickCount64(), t0 + 1200);
        std::vector<std::pair<UINT_PTR, ULONGLONG>> expected;
        for (ULONGLONG t = 50; t <= 1200; t += 50) {
            if (t % 100 == 0) expected.emplace_back(fast, t0 + t);
            if (t % 250 == 0) expected.emplace_back(slow, t0 + t);
        }
        EXPECT_EQ(expected, fired);
        ::KillTimer(nullptr, fast);
        ::KillTimer(nullptr, slow);
        Host().SetMessageBoxResponder(nullptr);
    }
}

class InputTest : public WinTest {};

TEST_F(InputTest, ClickGoesToTheWindowUnderTheMouseWithCaptureAndCursor) {
    HWND top = CreateRecorder(u"t", WS_POPUP | WS_VISIBLE, CRect(100, 100, 300, 300), nullptr);
    HWND child = CreateRecorder(u"c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), top, 1);
    qv::PumpMessages();
    Log().Clear();
    user.Click(child, CPoint(5, 6));
    EXPECT_EQ("c:SETCURSOR t:SETCURSOR c:MOUSEMOVE c:SETCURSOR t:SETCURSOR c:LBUTTONDOWN c:SETCURSOR t:SETCURSOR c:LBUTTONUP",
              Log().Joined());

    // With the capture, the mouse reaches the capturing window wherever it is.
    ::SetCapture(child);
    Log().Clear();
    user.MoveTo(top, CPoint(150, 150));
    EXPECT_EQ("c:MOUSEMOVE", Log().Joined());
    ::ReleaseCapture();
    Log().Clear();
    user.MoveTo(top, CPoint(150, 151));
    EXPECT_EQ("t:SETCURSOR t:MOUSEMOVE", Log().Joined());
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), ::GetCursor());
}

TEST_F(InputTest, DoubleClickNeedsTheClassStyle) {
    HWND top = CreateRecorder(u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr);
    qv::PumpMessages();
    Log().Clear();
    user.DoubleClick(top, CPoint(20, 20));
    std::string log = Log().Joined();
    EXPECT_NE(std::string::npos, log.find("t:LBUTTONDOWN t:SETCURSOR t:LBUTTONUP"));
    EXPECT_NE(std::string::npos, log.find("t:LBUTTONDBLCLK"));
    // Two separate clicks of the scripted user never make a double-click.
    Log().Clear();
    user.Click(top, CPoint(20, 20));
    user.Click(top, CPoint(20, 20));
    EXPECT_EQ(std::string::npos, Log().Joined().find("DBLCLK"));
}

class CHoverWnd : public CWnd {
public:
    std::vector<std::string> events;
    afx_msg void OnMouseMove(UINT, CPoint) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_HOVER | TME_LEAVE;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 300;
        ::TrackMouseEvent(&tme);
    }
    afx_msg void OnMouseHover(UINT, CPoint p) {
        events.push_back("hover " + std::to_string(p.x) + "," + std::to_string(p.y) + " at " +
                         std::to_string(::GetTickCount64() - start));
    }
    afx_msg void OnMouseLeave() { events.push_back("leave"); }
    ULONGLONG start = 0;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHoverWnd, CWnd)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

TEST_F(InputTest, HoverAfterItsDelayAndLeaveWhenTheMouseGoes) {
    HWND top = CreateRecorder(u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr);
    CHoverWnd wnd;
    ASSERT_TRUE(wnd.Create(nullptr, u"h", WS_CHILD | WS_VISIBLE, CRect(50, 50, 150, 150), CWnd::FromHandle(top), 1));
    wnd.start = ::GetTickCount64();
    user.MoveTo(&wnd, CPoint(10, 10));
    Host().AdvanceClock(299);
    EXPECT_TRUE(wnd.events.empty());
    Host().AdvanceClock(1);
    ASSERT_EQ(1u, wnd.events.size());
    EXPECT_EQ("hover 10,10 at 300", wnd.events[0]);
    user.MoveTo(top, CPoint(5, 5));
    EXPECT_EQ((std::vector<std::string>{"hover 10,10 at 300", "leave"}), wnd.events);
}

TEST_F(InputTest, DisabledOwnerAndTransparentChildren) {
    HWND top = CreateRecorder(u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr);
    HWND child = CreateRecorder(u"c", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(10, 10, 100, 100), top, 1);
    qv::PumpMessages();
    Log().Clear();
    user.Click(child, CPoint(5, 5));
    // A disabled child is passed over: the parent gets the click.
    EXPECT_EQ(std::string::npos, Log().Joined().find("c:"));
    EXPECT_NE(std::string::npos, Log().Joined().find("t:LBUTTONDOWN"));
    ::EnableWindow(top, FALSE);
    Log().Clear();
    user.Click(top, CPoint(200, 200));
    EXPECT_EQ("", Log().Joined());
}

TEST_F(InputTest, KeysGoToTheFocusAndTypedTextBecomesCharacters) {
    HWND top = CreateRecorder(u"t", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr);
    HWND child = CreateRecorder(u"c", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 100), top, 1);
    ::SetFocus(child);
    qv::PumpMessages();
    Log().Clear();
    user.PressKey('B', {VK_SHIFT});
    user.Type(u"中文");
    EXPECT_EQ("c:KEYDOWN c:KEYDOWN c:CHAR c:KEYUP c:KEYUP c:CHAR c:CHAR", Log().Joined());
    EXPECT_EQ(0, ::GetKeyState(VK_SHIFT) & 0x8000);
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

class CLimitedWnd : public CWnd {
public:
    std::vector<std::string> scrolls;
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* mmi) { mmi->ptMinTrackSize = POINT{200, 150}; }
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar*) {
        scrolls.push_back(std::to_string(code) + ":" + std::to_string(pos));
        if (code == SB_LINEDOWN) SetScrollPos(SB_VERT, GetScrollPos(SB_VERT) + 1);
        if (code == SB_THUMBPOSITION) SetScrollPos(SB_VERT, static_cast<int>(pos));
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLimitedWnd, CWnd)
    ON_WM_GETMINMAXINFO()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

TEST_F(InputTest, TheUserMovesAndSizesWindowsWithinTheirLimits) {
    CLimitedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, CRect(100, 100, 400, 350),
                             nullptr, 0));
    // The bottom-right corner dragged far inwards stops at the minimum; the top-left stays put.
    user.DragAt(CPoint(398, 348), CPoint(150, 150));
    CRect r;
    wnd.GetWindowRect(&r);
    EXPECT_EQ(CRect(100, 100, 300, 250), r);
    // The left edge dragged to the right: the right edge stays where it is.
    user.DragAt(CPoint(101, 200), CPoint(180, 200));
    wnd.GetWindowRect(&r);
    EXPECT_EQ(CRect(100, 100, 300, 250), r);
    user.DragAt(CPoint(101, 200), CPoint(51, 200));
    wnd.GetWindowRect(&r);
    EXPECT_EQ(CRect(50, 100, 300, 250), r);
    // The caption moves the window.
    user.DragAt(CPoint(120, 110), CPoint(140, 150));
    wnd.GetWindowRect(&r);
    EXPECT_EQ(CRect(70, 140, 320, 290), r);
}

TEST_F(InputTest, ScrollBarArrowsAndBox) {
    CLimitedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"w", WS_POPUP | WS_VSCROLL | WS_VISIBLE, CRect(0, 0, 200, 217), nullptr, 0));
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 0;
    wnd.SetScrollInfo(SB_VERT, &si);
    // The bar is 17 pixels wide at the right; its down arrow is its last 17 pixels.
    user.ClickAt(CPoint(190, 210));
    EXPECT_EQ((std::vector<std::string>{"1:0", "8:0"}), wnd.scrolls);
    EXPECT_EQ(1, wnd.GetScrollPos(SB_VERT));
    wnd.scrolls.clear();
    // The track is 217 - 34 = 183 pixels, the box 18 of them; dragging the box by half the rest
    // moves the position by half the range (90 / 2).
    int boxTop = 17 + (183 - 18) * 1 / 90;
    user.DragAt(CPoint(190, boxTop + 5), CPoint(190, boxTop + 5 + (183 - 18) / 2), 1);
    ASSERT_GE(wnd.scrolls.size(), 3u);
    EXPECT_EQ("4:45", wnd.scrolls[wnd.scrolls.size() - 2]);
    EXPECT_EQ(45, wnd.GetScrollPos(SB_VERT));
    // Two quick clicks on an arrow (within the double-click time) are two steps.
    wnd.scrolls.clear();
    user.DoubleClick(wnd.GetSafeHwnd(), CPoint(190, 210));
    EXPECT_EQ((std::vector<std::string>{"1:0", "8:0", "1:0", "8:0"}), wnd.scrolls);
    EXPECT_EQ(47, wnd.GetScrollPos(SB_VERT));
}

}  // namespace
}  // namespace qvtest

namespace qvtest {
namespace {

TEST_F(InputTest, CaptionButtonsMaximizeRestoreAndClose) {
    HWND h = CreateRecorder(u"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 100, 500, 400), nullptr);
    qv::PumpMessages();
    // Caption buttons sit at the top right: close at 4 + 2, maximize 18 pixels left of it.
    CPoint maxButton(500 - 4 - 2 - 16 - 2 - 8, 100 + 4 + 9);
    user.ClickAt(maxButton);
    CRect r;
    ::GetWindowRect(h, &r);
    EXPECT_TRUE(::IsZoomed(h));
    EXPECT_EQ(qv::Headless().WorkArea(), r);
    // Restore by a double-click on the caption.
    ::GetWindowRect(h, &r);
    user.DoubleClick(h, CPoint(50, -10));
    EXPECT_FALSE(::IsZoomed(h));
    ::GetWindowRect(h, &r);
    EXPECT_EQ(CRect(100, 100, 500, 400), r);
    user.ClickAt(CPoint(500 - 4 - 2 - 8, 100 + 4 + 9));
    EXPECT_FALSE(::IsWindow(h));
}

}  // namespace
}  // namespace qvtest
