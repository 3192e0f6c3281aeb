/*
 * Drives the window manager with synthetic mouse and keyboard input, one message at a time, and
 * pumps the queue to idle after each message so its effects are in place before the next step.
 * Every click, drag and key sequence is built from the Mouse helper and the KeyInput and CharInput
 * calls. The HWND, CWnd and screen-point overloads all funnel into one screen-coordinate form
 * through ToScreen and Centre. Gestures that start with a press first clear the manager's
 * last-click memory, so they are not merged with an earlier click.
 */
#include "platform/host/ScriptedUser.h"

#include "platform/host/HeadlessHost.h"
#include "platform/win/CWnd.h"
#include "platform/win/WindowManager.h"

namespace qv {

namespace {

WindowManager& WM() { return WindowManager::Get(); }

// No key-state flags are passed. Waiting for idle after each message means capture, focus and
// painting set by one message are in place when the next is sent.
void Mouse(UINT message, CPoint screen, int wheel = 0) {
    WM().MouseInput(message, screen, 0, wheel);
    WM().PumpUntilIdle();
}

// A null CWnd gives a null HWND instead of being dereferenced.
HWND H(CWnd* w) { return w ? w->GetSafeHwnd() : nullptr; }

}  // namespace

CPoint ScriptedUser::ToScreen(HWND w, CPoint client) {
    POINT p = client;
    ::ClientToScreen(w, &p);
    return p;
}

CPoint ScriptedUser::Centre(HWND w) {
    RECT r{};
    ::GetClientRect(w, &r);
    // The result is in client coordinates, so the rectangle's origin is dropped: a 200 by 100
    // client area gives (100, 50).
    return CPoint((r.right - r.left) / 2, (r.bottom - r.top) / 2);
}

void ScriptedUser::MoveTo(CPoint screen) { Mouse(WM_MOUSEMOVE, screen); }
void ScriptedUser::MoveTo(HWND w, CPoint client) { MoveTo(ToScreen(w, client)); }
void ScriptedUser::MoveTo(CWnd* w, CPoint client) { MoveTo(H(w), client); }

void ScriptedUser::ClickAt(CPoint screen) {
    WM().ForgetLastClick();
    Mouse(WM_MOUSEMOVE, screen);
    Mouse(WM_LBUTTONDOWN, screen);
    Mouse(WM_LBUTTONUP, screen);
}

void ScriptedUser::Click(HWND w, CPoint client) { ClickAt(ToScreen(w, client)); }
void ScriptedUser::Click(CWnd* w, CPoint client) { Click(H(w), client); }
void ScriptedUser::Click(HWND w) { Click(w, Centre(w)); }
void ScriptedUser::Click(CWnd* w) { Click(H(w)); }

void ScriptedUser::DoubleClick(HWND w, CPoint client) {
    CPoint s = ToScreen(w, client);
    WM().ForgetLastClick();
    Mouse(WM_MOUSEMOVE, s);
    Mouse(WM_LBUTTONDOWN, s);
    Mouse(WM_LBUTTONUP, s);
    Mouse(WM_LBUTTONDOWN, s);  // within the double-click time: becomes WM_LBUTTONDBLCLK
    Mouse(WM_LBUTTONUP, s);
    // Cleared again so that a click made soon after is not paired with this second press.
    WM().ForgetLastClick();
}
void ScriptedUser::DoubleClick(CWnd* w, CPoint client) { DoubleClick(H(w), client); }
void ScriptedUser::DoubleClick(HWND w) { DoubleClick(w, Centre(w)); }
void ScriptedUser::DoubleClick(CWnd* w) { DoubleClick(H(w)); }

void ScriptedUser::RightClick(HWND w, CPoint client) {
    CPoint s = ToScreen(w, client);
    WM().ForgetLastClick();
    Mouse(WM_MOUSEMOVE, s);
    Mouse(WM_RBUTTONDOWN, s);
    Mouse(WM_RBUTTONUP, s);
    // Windows follows a right click with WM_CONTEXTMENU to the window under the mouse.
    HWND target = ::GetCapture() ? ::GetCapture() : ::WindowFromPoint(s);
    if (target) {
        ::PostMessage(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), MAKELPARAM(s.x, s.y));
        WM().PumpUntilIdle();
    }
}
void ScriptedUser::RightClick(CWnd* w, CPoint client) { RightClick(H(w), client); }

void ScriptedUser::Press(HWND w, CPoint client) {
    CPoint s = ToScreen(w, client);
    WM().ForgetLastClick();
    Mouse(WM_MOUSEMOVE, s);
    Mouse(WM_LBUTTONDOWN, s);
}

void ScriptedUser::Release(HWND w, CPoint client) {
    CPoint s = ToScreen(w, client);
    Mouse(WM_MOUSEMOVE, s);
    Mouse(WM_LBUTTONUP, s);
}

void ScriptedUser::Drag(HWND w, CPoint from, CPoint to, int steps) {
    // Screen points are fixed first: the drag may move the window itself.
    DragAt(ToScreen(w, from), ToScreen(w, to), steps);
}

void ScriptedUser::DragAt(CPoint a, CPoint b, int steps) {
    WM().ForgetLastClick();
    Mouse(WM_MOUSEMOVE, a);
    Mouse(WM_LBUTTONDOWN, a);
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i)
        Mouse(WM_MOUSEMOVE, CPoint(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps));
    Mouse(WM_LBUTTONUP, b);
}
void ScriptedUser::Drag(CWnd* w, CPoint from, CPoint to, int steps) { Drag(H(w), from, to, steps); }

void ScriptedUser::Hover(HWND w, CPoint client, unsigned ms) {
    MoveTo(w, client);
    Headless().AdvanceClock(ms);
}
void ScriptedUser::Hover(CWnd* w, CPoint client, unsigned ms) { Hover(H(w), client, ms); }

void ScriptedUser::Wheel(HWND w, CPoint client, int delta) {
    CPoint s = ToScreen(w, client);
    Mouse(WM_MOUSEMOVE, s);
    Mouse(WM_MOUSEWHEEL, s, delta);
}

void ScriptedUser::KeyDown(UINT vk) {
    WM().KeyInput(WM_KEYDOWN, vk, 1);
    WM().PumpUntilIdle();
}

void ScriptedUser::KeyUp(UINT vk) {
    // Repeat count 1 with the previous-state and transition bits set, which is the lParam layout
    // Windows gives a key release.
    WM().KeyInput(WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    WM().PumpUntilIdle();
}

void ScriptedUser::PressKey(UINT vk, std::initializer_list<UINT> modifiers) {
    for (UINT m : modifiers) KeyDown(m);
    KeyDown(vk);
    KeyUp(vk);
    // Modifiers are released in the reverse order of pressing, so Ctrl then Shift ends with Shift
    // up, then Ctrl up.
    for (auto it = modifiers.end(); it != modifiers.begin();) KeyUp(*--it);
}

void ScriptedUser::Type(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i) {
        WM().CharInput(text[i]);
        WM().PumpUntilIdle();
    }
}

}  // namespace qv
