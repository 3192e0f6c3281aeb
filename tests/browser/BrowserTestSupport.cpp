/*
 * Implements the browser test fixture and its helpers. SetUp registers a replacement "Static"
 * class if none exists, resets the headless host, points the user settings file into the test's
 * temporary folder (keeping the old path), and pumps messages. TearDown parks the pointer
 * off-screen, destroys every top-level window, pumps, resets the host and restores the settings
 * path. NavigationSink stores each WM_NAVIGATE it receives. Pixel and ColourNear compare rendered
 * colours.
 */
#include "tests/browser/BrowserTestSupport.h"

#include "browser/pages/Navigate.h"
#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/win/WindowClass.h"

#include <cstdlib>

namespace browsertest {

namespace {

// The part of a static control the ticker relies on: its font, and a click reported to the parent
// as STN_CLICKED when the style asks for it.
class NotifyStatic : public qv::WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override {
        // The style is read on every message, so adding or removing the notify bit after creation
        // takes effect at once.
        const bool notify = (::GetWindowLongPtr(h, GWL_STYLE) & kStaticNotify) != 0;
        switch (message) {
        case WM_SETFONT: m_font = reinterpret_cast<HFONT>(wParam); return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
        // Without the notify bit, HTTRANSPARENT lets mouse input pass to the window underneath.
        case WM_NCHITTEST: return notify ? HTCLIENT : HTTRANSPARENT;
        case WM_LBUTTONDOWN:
            if (notify)
                ::SendMessage(::GetParent(h), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(h), STN_CLICKED),
                              reinterpret_cast<LPARAM>(h));
            return 0;
        default: break;
        }
        return ::DefWindowProc(h, message, wParam, lParam);
    }

private:
    HFONT m_font = nullptr;
};

}  // namespace

BEGIN_MESSAGE_MAP(NavigationSink, CWnd)
    ON_MESSAGE(WM_NAVIGATE, OnNavigate)
END_MESSAGE_MAP()

BOOL NavigationSink::CreateFrame(const CRect& rect) {
    // A system-colour brush is given as the colour index plus one, the Win32 rule for class
    // backgrounds.
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                      reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
    if (!CreateEx(0, cls, u"frame", WS_POPUP | WS_VISIBLE, rect, nullptr, 0)) return FALSE;
    return TRUE;
}

LRESULT NavigationSink::OnNavigate(WPARAM wParam, LPARAM lParam) {
    requests.push_back({wParam, lParam});
    return 0;
}

void BrowserTest::SetUp() {
    // The registration outlives a single test, so later tests in the process reuse the first one's
    // class.
    if (!qv::IsWindowClassRegistered(u"Static")) {
        qv::WindowClassInfo info;
        info.name = u"Static";
        info.style = CS_DBLCLKS;
        info.factory = [] { return std::unique_ptr<qv::WindowProcedure>(new NotifyStatic()); };
        info.cursor = ::LoadCursor(nullptr, IDC_ARROW);
        info.background = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1));
        qv::RegisterWindowClass(info);
    }
    Host().Reset();
    savedUserIni = g_strUserIni;
    g_strUserIni = CString::FromUtf8((dir.path() / "Quarvelin.Ini").string());
    qv::PumpMessages();
}

void BrowserTest::TearDown() {
    user.MoveTo(CPoint(-100, -100));
    // The top window is looked up again after each destroy, because destroying one window can also
    // remove the windows it owns.
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetTopWindow(nullptr)) ::DestroyWindow(h);
    qv::PumpMessages();
    Host().Reset();
    g_strUserIni = savedUserIni;
}

void BrowserTest::SetUserSetting(const char16_t* key, const char16_t* value) {
    CIniFile::WriteString(u"common", key, value, g_strUserIni);
}

COLORREF BrowserTest::Pixel(CWnd* wnd, int x, int y) {
    // Pending paints are handled first so the image shows the latest drawing.
    qv::PumpMessages();
    qv::WindowImage image(wnd->GetSafeHwnd());
    return image.ClientPixel(x, y);
}

::testing::AssertionResult ColourNear(COLORREF actual, COLORREF expected, int tolerance) {
    // With the default tolerance of 6, red 200 against an expected 195 passes, while 207 against
    // 200 fails.
    auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(GetRValue(actual), GetRValue(expected)) && near(GetGValue(actual), GetGValue(expected)) &&
        near(GetBValue(actual), GetBValue(expected)))
        return ::testing::AssertionSuccess();
    char text[128];
    std::snprintf(text, sizeof text, "colour (%d, %d, %d), expected (%d, %d, %d)", GetRValue(actual),
                  GetGValue(actual), GetBValue(actual), GetRValue(expected), GetGValue(expected),
                  GetBValue(expected));
    return ::testing::AssertionFailure() << text;
}

}  // namespace browsertest
