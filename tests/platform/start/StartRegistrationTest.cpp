// The layers above the window layer register themselves at start-up. This program calls the window
// layer only, and links the platform the way every program does, so it shows that the registrations
// reach a program that never names the controls or the hosts.
#include "platform/win/Host.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

TEST(StartRegistrationTest, AProgramThatOnlyCallsTheWindowLayerStillGetsTheHostsAndControls) {
    // The headless host is there without anyone installing it.
    ULONGLONG now = qv::GetHost().Now();
    EXPECT_GT(now, 0u);

    // The controls' classes are known to the window layer.
    HWND top = CreateWindowEx(0, u"#32770", u"start", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(top, nullptr);
    for (const char16_t* cls : {u"Button", u"Edit", u"SysListView32", u"SysTreeView32", u"SysTabControl32"}) {
        HWND child = CreateWindowEx(0, cls, u"", WS_CHILD, 0, 0, 50, 20, top, nullptr, nullptr, nullptr);
        EXPECT_NE(child, nullptr) << CString(cls).ToUtf8();
    }

    // The message box is the controls' dialog, answered by the headless host as nobody would.
    EXPECT_EQ(MessageBox(top, u"继续吗？", u"提示", MB_YESNO), IDNO);

    // The drawing layer knows the screen from the window layer.
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GT(GetDeviceCaps(screen, HORZRES), 0);
    ReleaseDC(nullptr, screen);
    DestroyWindow(top);
}
