// Sleep on the platform clock: time passes, no message is handled meanwhile.
#include "WinTestSupport.h"

namespace qvtest {
namespace {

// Counts WM_TIMER deliveries, so the test can tell a timer handled during the sleep from one
// handled by the next pump.
class CTimerCounter : public CWnd {
public:
    int fired = 0;
    afx_msg void OnTimer(UINT_PTR) { ++fired; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTimerCounter, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

using SleepTest = WinTest;

TEST_F(SleepTest, MovesTheTestClockAndLeavesDueTimersToTheNextLoop) {
    CTimerCounter wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, u"t", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    wnd.SetTimer(1, 100);
    const ULONGLONG before = ::GetTickCount64();
    ::Sleep(500);
    EXPECT_EQ(before + 500, ::GetTickCount64());
    EXPECT_EQ(0, wnd.fired);
    // Five 100 ms periods passed during the 500 ms sleep, yet the pump delivers the due timer only
    // once.
    qv::PumpMessages();
    EXPECT_EQ(1, wnd.fired) << "a late timer fires once, as on Windows";
    wnd.DestroyWindow();
}

}  // namespace
}  // namespace qvtest
