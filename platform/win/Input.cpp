// Mouse and keyboard input: every host turns what the user does into these calls, so hit testing,
// capture, focus, double-clicks and mouse tracking work the same with or without a display.
#include "platform/win/Host.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowManager.h"

#include <cstdlib>

namespace qv {

namespace {

constexpr ULONGLONG kDoubleClickTime = 500;  // ms, the Windows default
constexpr int kHoverSize = 4;                 // pixels the mouse may wander while hovering

bool IsButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}

}  // namespace

HWND WindowManager::HitChild(Window* w, CPoint screen, int* hit) {
    CPoint clientOrigin = ClientOriginOnScreen(w);
    CRect clientOnScreen(clientOrigin, CSize(w->client.Width(), w->client.Height()));
    if (clientOnScreen.PtInRect(screen)) {
        // Walks a copy of the child list, so a WM_NCHITTEST handler that changes the children does
        // not break the loop.
        for (Window* c : std::vector<Window*>(w->children)) {
            if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
            CPoint o = WindowOriginOnScreen(c);
            if (!CRect(o, CSize(c->rect.Width(), c->rect.Height())).PtInRect(screen)) continue;
            // A child whose whole subtree answers HTTRANSPARENT gives null, and the loop goes on
            // to the next sibling.
            HWND r = HitChild(c, screen, hit);
            if (r) return r;
        }
    }
    // The point goes out in screen coordinates. HTTRANSPARENT lets the search fall through to
    // later siblings or to the parent's caller.
    int code = static_cast<int>(Send(w->handle, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
    if (code == HTTRANSPARENT) return nullptr;
    if (hit) *hit = code;
    return w->handle;
}

// Picks the first visible top-level window in m_topLevel order that contains the point. Returns
// null when none does.
HWND WindowManager::WindowFromPoint(CPoint screen, int* hit) {
    for (Window* t : std::vector<Window*>(m_topLevel)) {
        if (!(t->style & WS_VISIBLE) || !t->rect.PtInRect(screen)) continue;
        if (t->style & WS_DISABLED) return nullptr;  // e.g. the owner of a modal dialog
        HWND r = HitChild(t, screen, hit);
        if (r) return r;
    }
    return nullptr;
}

// Clears all tracking before posting, so the leave is reported once and the window must call
// TrackMouse again for more. Non-client tracking gets the non-client leave message.
void WindowManager::SendMouseLeave(HWND h) {
    bool nc = (m_track.flags & TME_NONCLIENT) != 0;
    m_track = Tracking{};
    Post(h, nc ? 0x02A2u /* WM_NCMOUSELEAVE */ : WM_MOUSELEAVE, 0, 0);
}

// TME_QUERY reports the current state. TME_CANCEL removes hover and/or leave, and ends tracking
// once neither remains. Anything else arms tracking for hwndTrack. FALSE only for a null argument
// or a window that is not live.
BOOL WindowManager::TrackMouse(TRACKMOUSEEVENT* tme) {
    if (!tme) return FALSE;
    if (tme->dwFlags & TME_QUERY) {
        tme->hwndTrack = m_track.hwnd;
        tme->dwFlags = m_track.hwnd ? m_track.flags : 0;
        tme->dwHoverTime = m_track.hoverTime;
        return TRUE;
    }
    if (tme->dwFlags & TME_CANCEL) {
        // Cancelling for a window other than the tracked one succeeds and changes nothing.
        if (m_track.hwnd == tme->hwndTrack) {
            m_track.flags &= ~(tme->dwFlags & (TME_HOVER | TME_LEAVE));
            if (!(m_track.flags & (TME_HOVER | TME_LEAVE))) m_track = Tracking{};
        }
        return TRUE;
    }
    Window* w = FindLive(tme->hwndTrack);
    if (!w) return FALSE;
    // Asking to track a window the mouse is not over reports the leave at once, as Windows does.
    if (m_mouseWindow != tme->hwndTrack) {
        if (tme->dwFlags & TME_LEAVE) Post(tme->hwndTrack, WM_MOUSELEAVE, 0, 0);
        return TRUE;
    }
    // Switching windows discards the old window's flags, while requests for the same window add to
    // them.
    if (m_track.hwnd != tme->hwndTrack) m_track = Tracking{};
    m_track.hwnd = tme->hwndTrack;
    m_track.flags |= tme->dwFlags & (TME_HOVER | TME_LEAVE | TME_NONCLIENT);
    if (tme->dwFlags & TME_HOVER) {
        // HOVER_DEFAULT becomes 400 ms.
        m_track.hoverTime = (tme->dwHoverTime == HOVER_DEFAULT) ? 400 : tme->dwHoverTime;
        m_track.hoverDue = Now() + m_track.hoverTime;
        // Hover movement is measured from where the cursor was when tracking was requested.
        m_track.hoverAnchor = m_cursor;
    }
    return TRUE;
}

// Order of work: button state, then MK_ flags, drag hand-off, target choice (capture or hit test),
// leave for a tracked window the mouse left, wheel, WM_SETCURSOR, click activation, hover restart,
// double-click detection, and last the client or non-client post.
void WindowManager::MouseInput(UINT message, CPoint screen, WPARAM, int wheelDelta) {
    m_cursor = screen;
    switch (message) {
    // A button byte holds 0x80 while down, the same high bit KeyState reports.
    case WM_LBUTTONDOWN: m_keys[VK_LBUTTON] = 0x80; break;
    case WM_LBUTTONUP: m_keys[VK_LBUTTON] = 0; break;
    case WM_RBUTTONDOWN: m_keys[VK_RBUTTON] = 0x80; break;
    case WM_RBUTTONUP: m_keys[VK_RBUTTON] = 0; break;
    case WM_MBUTTONDOWN: m_keys[VK_MBUTTON] = 0x80; break;
    case WM_MBUTTONUP: m_keys[VK_MBUTTON] = 0; break;
    default: break;
    }
    WPARAM keys = 0;
    if (m_keys[VK_LBUTTON]) keys |= MK_LBUTTON;
    if (m_keys[VK_RBUTTON]) keys |= MK_RBUTTON;
    if (m_keys[VK_MBUTTON]) keys |= MK_MBUTTON;
    if (m_keys[VK_SHIFT] & 0x80) keys |= MK_SHIFT;
    if (m_keys[VK_CONTROL] & 0x80) keys |= MK_CONTROL;

    // During a drag every mouse event goes to TrackDrag and nothing is posted to windows.
    if (m_drag.hwnd) {
        TrackDrag(message, screen);
        return;
    }
    int hit = HTCLIENT;
    HWND target = nullptr;
    // Capture takes the mouse wherever it is, and hit stays HTCLIENT, so captured input always
    // arrives as client messages.
    if (Find(m_capture)) {
        target = m_capture;
    } else {
        target = WindowFromPoint(screen, &hit);
    }
    // A null target also counts as leaving the tracked window.
    if (m_track.hwnd && m_track.hwnd != target) SendMouseLeave(m_track.hwnd);
    m_mouseWindow = target;
    Window* w = FindLive(target);
    if (!w) return;

    if (message == WM_MOUSEWHEEL) {
        // The wheel scrolls what is under the pointer, as the desktop does with every other
        // program (an open drop-down list included, though its combo box holds the mouse); the
        // focus window only when the pointer is on none of ours.
        int hitUnder = HTCLIENT;
        HWND under = WindowFromPoint(screen, &hitUnder);
        HWND dest = FindLive(under) ? under : (FindLive(m_focus) ? m_focus : target);
        Post(dest, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(wheelDelta)),
             MAKELPARAM(screen.x, screen.y));
        return;
    }
    if (!m_capture) Send(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(hit, message));
    // Looked up again because the WM_SETCURSOR handler may have destroyed the window.
    if (!(w = FindLive(target))) return;

    if (IsButtonDown(message)) {
        Window* top = w;
        while (top->parent) top = top->parent;
        // A click activates the top-level ancestor unless it is already active or has
        // WS_EX_NOACTIVATE.
        if (m_active != top->handle && !(top->exStyle & WS_EX_NOACTIVATE)) SetActive(top->handle, WA_CLICKACTIVE);
        if (!(w = FindLive(target))) return;
    }

    // Example: anchor (100,100) and the mouse at (103,100). 3 > 2, so the anchor becomes (103,100)
    // and hover is pushed out by hoverTime.
    if (m_track.hwnd == target && (m_track.flags & TME_HOVER) &&
        (std::abs(screen.x - m_track.hoverAnchor.x) > kHoverSize / 2 ||
         std::abs(screen.y - m_track.hoverAnchor.y) > kHoverSize / 2)) {
        m_track.hoverAnchor = screen;
        m_track.hoverDue = Now() + m_track.hoverTime;
    }

    UINT msg = message;
    if (IsButtonDown(message)) {
        ULONGLONG now = Now();
        bool isDouble = m_lastClickWindow == target && m_lastClickMessage == message &&
                        now - m_lastClickTime <= kDoubleClickTime &&
                        std::abs(screen.x - m_lastClickPos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                        std::abs(screen.y - m_lastClickPos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // Non-client clicks always qualify. Client clicks qualify only for classes with
        // CS_DBLCLKS; otherwise the second click stays a plain down.
        bool wantsDouble = hit != HTCLIENT || (w->wndClass->style & CS_DBLCLKS);
        if (isDouble && wantsDouble) {
            msg = message + 2;  // WM_xBUTTONDBLCLK follows WM_xBUTTONDOWN by two
            // Clearing this makes a third quick click start a new pair instead of another
            // double-click.
            m_lastClickWindow = nullptr;
        } else {
            m_lastClickWindow = target;
            m_lastClickMessage = message;
            m_lastClickTime = now;
            m_lastClickPos = screen;
        }
    }
    if (hit == HTCLIENT) {
        CPoint o = ClientOriginOnScreen(w);
        Post(target, msg, keys, MAKELPARAM(screen.x - o.x, screen.y - o.y));
    } else {
        // The offset maps each client mouse message to its non-client one, e.g. WM_LBUTTONDOWN
        // (0x201) - 0x200 + 0xA0 = 0xA1, WM_NCLBUTTONDOWN.
        Post(target, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y));
    }
}

void WindowManager::KeyInput(UINT message, UINT vk, LPARAM flags) {
    if (vk < 256) {
        bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        // 0x80 is the down bit and bit 1 the toggle. The toggle only flips for Caps Lock, on each
        // press.
        m_keys[vk] = down ? static_cast<BYTE>(0x80 | (m_keys[vk] & 1)) : static_cast<BYTE>(m_keys[vk] & 1);
        if (down && (vk == VK_CAPITAL)) m_keys[vk] ^= 1;
    }
    // Keys go to the focus window, else to the active one, and are dropped when neither is live.
    HWND target = FindLive(m_focus) ? m_focus : m_active;
    if (!FindLive(target)) return;
    Post(target, message, vk, flags);
}

void WindowManager::CharInput(char16_t ch) {
    HWND target = FindLive(m_focus) ? m_focus : m_active;
    if (!FindLive(target)) return;
    Post(target, WM_CHAR, ch, 1);
}

SHORT WindowManager::KeyState(int vk) const {
    // Codes out of range read as up and not toggled.
    if (vk < 0 || vk >= 256) return 0;
    SHORT s = (m_keys[vk] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
    if (m_keys[vk] & 1) s |= 1;
    return s;
}

}  // namespace qv
