/*
 * Gives each control test a visible dialog-class popup as parent. Add creates children on it with
 * the default GUI font. Keyboard messages go through IsDialogMessage so Tab and the arrows move
 * the focus. WindowProc logs control notes, scrolls, wheel counts and draw requests before normal
 * handling. ControlTest makes the parent in SetUp and destroys it in TearDown.
 */
#include "ControlTestSupport.h"

namespace qvtest {

BOOL CNotifyParent::Make(int cx, int cy) {
    // The "#32770" dialog class, together with IsDialogMessage below, gives the window
    // dialog-style keyboard handling.
    return CreateEx(0, u"#32770", u"控件测试", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, cx, cy, nullptr, nullptr);
}

HWND CNotifyParent::Add(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& r, UINT id, DWORD exStyle) {
    HWND h = ::CreateWindowEx(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, m_hWnd, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr,
                              nullptr);
    // Each child gets the default GUI font, and FALSE means it is not redrawn now.
    if (h) ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return h;
}

BOOL CNotifyParent::PreTranslateMessage(MSG* msg) {
    // Mouse messages are also passed to the tooltip, if there is one, before dialog handling.
    if (tip && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) tip->RelayEvent(msg);
    return ::IsDialogMessage(m_hWnd, msg);
}

LRESULT CNotifyParent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A WM_COMMAND with a control handle is a notification and goes to notes as "id:code". One
    // without a handle goes to commands.
    if (message == WM_COMMAND && lParam)
        notes.push_back(std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
    if ((message == WM_VSCROLL || message == WM_HSCROLL) && lParam)
        scrolls.push_back(std::string(message == WM_VSCROLL ? "V:" : "H:") + std::to_string(LOWORD(wParam)) + ":" +
                          std::to_string(HIWORD(wParam)));
    if (message == WM_COMMAND && !lParam) commands.push_back(LOWORD(wParam));
    if (message == WM_MOUSEWHEEL) ++wheels;
    if (message == WM_NOTIFY && onNotify) onNotify(reinterpret_cast<NMHDR*>(lParam));
    // The structure is copied, because the pointer is valid only while this message is handled.
    if (message == WM_DRAWITEM) drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    return CWnd::WindowProc(message, wParam, lParam);
}

// Joins the notes with single spaces, giving "" when there are none.
std::string CNotifyParent::Notes() const {
    std::string s;
    for (const auto& n : notes) {
        if (!s.empty()) s += ' ';
        s += n;
    }
    return s;
}

void ControlTest::SetUp() {
    WinTest::SetUp();
    ASSERT_TRUE(parent.Make());
    // Pumping lets the new parent finish showing before a test starts.
    qv::PumpMessages();
}

void ControlTest::TearDown() {
    // Only destroys the parent if it is still a window, so a test may already have destroyed it.
    if (::IsWindow(parent.m_hWnd)) parent.DestroyWindow();
    WinTest::TearDown();
}

}  // namespace qvtest
