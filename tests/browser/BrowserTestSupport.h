// Shared pieces of the browser's tests: a fixture that leaves no window, host or settings state
// behind, a parent window that records the navigation requests it receives, and a stand-in for the
// static control that reports clicks when it has SS_NOTIFY.
#pragma once

#include "platform/Afx.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/WindowImage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace browsertest {

constexpr DWORD kStaticNotify = 0x0100;  // SS_NOTIFY

// A top-level window that keeps the WM_NAVIGATE requests sent to it.
class NavigationSink : public CWnd {
public:
    struct Request {
        WPARAM code;
        LPARAM param;
    };
    std::vector<Request> requests;
    BOOL CreateFrame(const CRect& rect);

protected:
    afx_msg LRESULT OnNavigate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    qv::HeadlessHost& Host() { return qv::Headless(); }
    // Writes a value to the per-user settings file the controls read in their constructors.
    void SetUserSetting(const char16_t* key, const char16_t* value);
    // The colour at a client point of a window, as the screen shows it.
    static COLORREF Pixel(CWnd* wnd, int x, int y);

    qvtest::TempDir dir;
    qv::ScriptedUser user;
    CString savedUserIni;
};

// Within tolerance per channel (gradients are sampled at pixel centres).
::testing::AssertionResult ColourNear(COLORREF actual, COLORREF expected, int tolerance = 6);

}  // namespace browsertest
