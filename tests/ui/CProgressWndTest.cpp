// The progress window driven as a long operation drives it: steps, the caption's percentage, the
// messages it pumps between steps on the test clock, and the ways the user cancels.
#include "tests/platform/win/WinTestSupport.h"

#include "tests/support/TestSupport.h"
#include "ui/CProgressWnd.h"

#include <functional>

namespace qvtest {
namespace {

// A window of the program that keeps working while the operation runs.
class CBusyWnd : public CWnd {
public:
    std::function<void()> onTimer;
    int ticks = 0;
    int paints = 0;
    afx_msg void OnTimer(UINT_PTR) {
        ++ticks;
        if (onTimer) onTimer();
    }
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBusyWnd, CWnd)
    ON_WM_TIMER()
    ON_WM_PAINT()
END_MESSAGE_MAP()

class ProgressWndTest : public WinTest {
protected:
    // Reads the position from the bar control with id 12 itself, so tests check what the bar shows
    // rather than a value CProgressWnd keeps.
    static int BarPos(CProgressWnd& p) { return static_cast<int>(p.GetDlgItem(12)->SendMessage(PBM_GETPOS)); }
    static CString Caption(CProgressWnd& p) {
        CString text;
        p.GetWindowText(text);
        return text;
    }
    // Control 11 is the text line that SetText fills and Clear empties.
    static CString TextLine(CProgressWnd& p) {
        CString text;
        p.GetDlgItem(11)->GetWindowText(text);
        return text;
    }
    // A cancel ends the operation, never the program: the pump that saw it does not go on to wait
    // for a message that went with the closed window (headless, that wait ends in a quit).
    static bool QuitWaiting() {
        // Every message in the queue is removed without being dispatched. Only WM_QUIT makes the
        // result true, so a true result means a pump had ended the program's loop.
        MSG msg;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (msg.message == WM_QUIT) return true;
        return false;
    }
};

// BeginModal with FALSE creates the window at once, visible and topmost, with control 10 as the
// cancel button.
TEST_F(ProgressWndTest, TheDownloadUseShowsTheStepsAndThePercentage) {
    CProgressWnd progress;
    ASSERT_TRUE(progress.BeginModal(u"下载", FALSE));
    EXPECT_TRUE(progress.IsWindowVisible());
    EXPECT_TRUE(progress.GetExStyle() & WS_EX_TOPMOST);
    EXPECT_EQ(CString(u"下载"), Caption(progress));
    CString label;
    progress.GetDlgItem(10)->GetWindowText(label);
    EXPECT_EQ(CString(u" 取消 "), label);

    // With range 0..8 and step 1, StepIt returns the position before the step, so three steps
    // return 0, 1 and 2 and leave the bar at 3.
    progress.SetRange(0, 8, 1);
    EXPECT_EQ(0, progress.StepIt());
    EXPECT_EQ(1, progress.StepIt());
    EXPECT_EQ(2, progress.StepIt());
    EXPECT_EQ(3, BarPos(progress));
    // The caption percentage is 3 * 100 / 8 = 37.5, cut to 37.
    EXPECT_EQ(CString(u"下载 [37%]"), Caption(progress)) << "integer division";
    // OffsetPos returns the old position 3 and moves to 8, the top of the range, so the caption
    // shows 100%.
    EXPECT_EQ(3, progress.OffsetPos(5));
    EXPECT_EQ(CString(u"下载 [100%]"), Caption(progress));
    // SetStep and SetPos both return the value they replace: step 1 and position 8. The next
    // StepIt then goes from 4 to 6 by the new step of 2.
    EXPECT_EQ(1, progress.SetStep(2));
    EXPECT_EQ(8, progress.SetPos(4));
    EXPECT_EQ(4, progress.StepIt());
    EXPECT_EQ(6, BarPos(progress));

    // Hidden, a step shows it again.
    progress.Hide();
    EXPECT_FALSE(progress.IsWindowVisible());
    progress.StepIt();
    EXPECT_TRUE(progress.IsWindowVisible());
}

TEST_F(ProgressWndTest, AnEmptyRangeKeepsTheCaptionAndTheBarEmpty) {
    // A constructor given a caption creates the window straight away.
    CProgressWnd progress(nullptr, u"复制", TRUE);
    ASSERT_TRUE(progress.m_hWnd);
    // With a range of zero width, steps add no percentage to the caption and leave the bar at 0.
    progress.SetRange(0, 0, 1);
    for (int i = 0; i < 5; ++i) progress.StepIt();
    EXPECT_EQ(CString(u"复制"), Caption(progress));
    EXPECT_EQ(0, BarPos(progress));
}

// Before any window exists, every call is accepted and does nothing visible. The position calls
// all return 0, and none of them creates a window, not even Show or PumpMessages.
TEST_F(ProgressWndTest, WithoutWindowEverythingWaits) {
    CProgressWnd progress;
    progress.SetText(u"%d 个文件", 3);
    progress.SetRange(0, 10, 2);
    EXPECT_EQ(0, progress.StepIt());
    EXPECT_EQ(0, progress.SetPos(5));
    EXPECT_EQ(0, progress.OffsetPos(5));
    progress.Clear();
    progress.Show();
    progress.Hide();
    progress.PumpMessages(TRUE);
    EXPECT_FALSE(progress.m_hWnd);
    EXPECT_FALSE(progress.Cancelled());
}

// The replacement class fails WM_NCCREATE, so the progress bar control cannot be created while
// BeginModal runs.
TEST_F(ProgressWndTest, AWindowWhoseControlsCannotBeMadeIsNotLeftBehind) {
    // For a while the progress bar refuses to be created.
    const qv::WindowClassInfo saved = *qv::FindWindowClass(u"msctls_progress32");
    qv::WindowClassInfo refusing;
    refusing.name = u"msctls_progress32";
    refusing.proc = [](HWND h, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return message == WM_NCCREATE ? FALSE : ::DefWindowProc(h, message, wParam, lParam);
    };
    qv::RegisterWindowClass(refusing);
    CProgressWnd progress;
    const BOOL made = progress.BeginModal(u"下载", FALSE);
    // The real class is put back at once, before any check, so later tests create real progress
    // bars.
    qv::RegisterWindowClass(saved);
    EXPECT_FALSE(made);
    EXPECT_FALSE(::IsWindow(progress.m_hWnd));
    // No top-level window is left, which means the half-built progress window was destroyed along
    // with its other controls.
    EXPECT_EQ(nullptr, ::GetTopWindow(nullptr));
    EXPECT_EQ(0, progress.StepIt());
}

TEST_F(ProgressWndTest, TheTextLineTakesTheFormattedTextCutTo511Characters) {
    CProgressWnd progress(nullptr, u"下载", FALSE);
    progress.SetText(u"正在下载 %s（%d/%d）", u"net.txt", 2, 8);
    EXPECT_EQ(CString(u"正在下载 net.txt（2/8）"), TextLine(progress));
    // 600 characters are formatted, but the text line keeps only 511 of them.
    progress.SetText(u"%s", CString(u'字', 600).GetString());
    EXPECT_EQ(511, TextLine(progress).GetLength());

    progress.SetRange(0, 10, 1);
    progress.SetPos(7);
    // Clear empties the text line and puts the bar back to 0, whatever range and position were
    // set.
    progress.Clear();
    EXPECT_EQ(CString(), TextLine(progress));
    EXPECT_EQ(0, BarPos(progress));
}

TEST_F(ProgressWndTest, PumpingLetsTheProgramWorkBetweenSteps) {
    CBusyWnd busy;
    ASSERT_TRUE(busy.CreateEx(0, nullptr, u"busy", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 40), nullptr, 0));
    // The first paint of the new window is pumped away and the counter reset, so only paints
    // caused by the timer are counted.
    qv::PumpMessages();
    busy.paints = 0;
    busy.SetTimer(1, 100);
    // Each tick invalidates the window, so every tick should produce one paint when the messages
    // are pumped.
    busy.onTimer = [&] { busy.Invalidate(); };

    CProgressWnd progress;
    ASSERT_TRUE(progress.BeginModal(u"读取", FALSE));
    progress.SetRange(0, 10, 1);
    for (int i = 0; i < 10; ++i) {
        ::Sleep(100);  // a unit of work, on the test clock
        progress.StepIt();
        progress.PumpMessages(TRUE);
    }
    EXPECT_EQ(10, busy.ticks);
    EXPECT_EQ(10, busy.paints);
    EXPECT_FALSE(progress.Cancelled());
    // After all the pumping, the focus still rests on the progress window; the Esc test posts its
    // key to whatever window has the focus.
    EXPECT_EQ(::GetFocus(), progress.m_hWnd) << "the modal window takes the focus";
}

TEST_F(ProgressWndTest, EscDuringTheOperationCancelsAndClosesTheModalWindow) {
    CProgressWnd progress;
    ASSERT_TRUE(progress.BeginModal(u"下载", FALSE));
    progress.SetRange(0, 10, 1);
    // The user presses Esc while the fourth unit of work runs.
    CBusyWnd keyboard;
    ASSERT_TRUE(keyboard.CreateEx(0, nullptr, u"kbd", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // At 350 ms the timer falls inside the fourth sleep, which ends at 400 ms.
    keyboard.SetTimer(1, 350);
    keyboard.onTimer = [&] {
        // The timer is killed first, so exactly one Esc is posted.
        keyboard.KillTimer(1);
        ::PostMessage(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
    };
    int steps = 0;
    for (int i = 0; i < 10; ++i) {
        ::Sleep(100);
        progress.StepIt();
        ++steps;
        // The pump after the fourth step dispatches the tick, and the Esc that the tick posts is
        // also seen before the loop checks Cancelled, so the loop stops at 4 steps.
        progress.PumpMessages(TRUE);
        if (progress.Cancelled()) break;
    }
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_EQ(4, steps);
    EXPECT_FALSE(::IsWindow(progress.m_hWnd)) << "a modal window is closed by the cancel";
    EXPECT_FALSE(QuitWaiting());
    // Later steps of the closed window keep the stored position and do nothing.
    EXPECT_EQ(4, progress.StepIt());
    EXPECT_EQ(4, progress.StepIt());
}

TEST_F(ProgressWndTest, EscWithoutCancelOnEscAndAClickReleasedOnTheButton) {
    CProgressWnd progress;
    ASSERT_TRUE(progress.BeginModal(u"下载", FALSE));
    ::PostMessage(progress.m_hWnd, WM_CHAR, VK_ESCAPE, 1);
    // Pumped with FALSE, the Esc character posted to the window leaves the operation running.
    progress.PumpMessages(FALSE);
    EXPECT_FALSE(progress.Cancelled());

    // The button comes up over the cancel button while the operation pumps.
    CWnd* button = progress.GetDlgItem(10);
    // The cursor is placed over the button, so a button-up there counts as a click on cancel even
    // though no button-down came first.
    user.MoveTo(button, CPoint(3, 3));
    ::PostMessage(button->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    progress.PumpMessages(FALSE);
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_FALSE(::IsWindow(progress.m_hWnd));
    EXPECT_FALSE(QuitWaiting());
}

// Without a modal window, cancel only hides the window; it stays alive for the caller to reuse.
TEST_F(ProgressWndTest, TheCancelButtonOfAWindowThatIsNotModalHidesIt) {
    CProgressWnd progress(nullptr, u"导出", FALSE);
    ASSERT_TRUE(progress.m_hWnd);
    user.Click(progress.GetDlgItem(10));
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_TRUE(::IsWindow(progress.m_hWnd));
    EXPECT_FALSE(progress.IsWindowVisible());
    // Clear also resets the cancelled state.
    progress.Clear();
    EXPECT_FALSE(progress.Cancelled());
}

TEST_F(ProgressWndTest, AQuitSeenWhilePumpingIsPassedOn) {
    CProgressWnd progress(nullptr, u"下载", FALSE);
    ::PostQuitMessage(3);
    progress.PumpMessages(TRUE);
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(WM_QUIT, msg.message);
    EXPECT_EQ(0u, msg.wParam) << "passed on with exit code 0";
}

TEST_F(ProgressWndTest, LayoutOfTextLineBarAndButton) {
    CProgressWnd progress(nullptr, u"下载", FALSE);
    auto rectOf = [&](int id) {
        CRect r;
        progress.GetDlgItem(id)->GetWindowRect(&r);
        progress.ScreenToClient(&r);
        return r;
    };
    const CRect text = rectOf(11), bar = rectOf(12), button = rectOf(10);
    CRect client;
    progress.GetClientRect(&client);
    // The text line starts at a 10-pixel margin and is 390 wide, so the client area is 410 wide.
    // The button is right-aligned under the text with a 10-pixel gap, and the bar runs from the
    // left margin to 10 pixels short of the button.
    EXPECT_EQ(CPoint(10, 10), text.TopLeft());
    EXPECT_EQ(390, text.Width());
    EXPECT_EQ(text.right, button.right);
    EXPECT_EQ(text.bottom + 10, button.top);
    EXPECT_EQ(button.left - 10, bar.right);
    EXPECT_EQ(text.left, bar.left);
    // The bar's top is lowered by the system edge height below the button's top.
    EXPECT_EQ(button.top + ::GetSystemMetrics(SM_CYEDGE), bar.top);
    EXPECT_EQ(text.Width() + 20, client.Width());
    EXPECT_EQ(text.Height() + 10 + button.Height() + 20, client.Height());

    progress.SetText(u"正在下载 Update.zip");
    progress.SetRange(0, 8, 1);
    for (int i = 0; i < 3; ++i) progress.StepIt();
    // When QV_KEEP_PNG names a directory, a picture of the window is saved there for inspection.
    // The test checks nothing in it.
    const char* keep = std::getenv("QV_KEEP_PNG");
    if (keep) qv::RenderWindowToPng(progress.m_hWnd, std::string(keep) + "/progress.png");
    qv::WindowImage image(progress.m_hWnd);
    // The pixel 3 pixels inside the bottom-right corner is button face colour, so the margin below
    // and right of the button is painted as background.
    EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), image.ClientPixel(client.right - 3, client.bottom - 3));
}

TEST_F(ProgressWndTest, TheWindowListDestroysEachWindowOnce) {
    // The list takes over a and b. Only c, which is removed again, is deleted by the test itself.
    auto* a = new CBusyWnd;
    auto* b = new CBusyWnd;
    auto* c = new CBusyWnd;
    ASSERT_TRUE(a->CreateEx(0, nullptr, u"a", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    ASSERT_TRUE(c->CreateEx(0, nullptr, u"c", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    const HWND ha = a->m_hWnd;
    AddToWindowList(a);
    AddToWindowList(b);  // an object without window is deleted all the same
    AddToWindowList(c);
    // Removing c leaves its window alone: it survives both DestroyWindowList calls below.
    RemoveFromWindowList(c);
    EXPECT_EQ(2, g_windowList.GetCount());
    DestroyWindowList();
    EXPECT_FALSE(::IsWindow(ha));
    EXPECT_EQ(0, g_windowList.GetCount());
    // A second call on the emptied list destroys nothing.
    DestroyWindowList();
    EXPECT_TRUE(::IsWindow(c->m_hWnd));
    delete c;
}

}  // namespace
}  // namespace qvtest
