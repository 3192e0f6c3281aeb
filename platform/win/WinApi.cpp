/*
 * Provides the Win32 window, message, timer, focus, caret, scroll-bar, metrics, message-box and
 * clipboard calls on top of the WindowManager singleton and the host. Most calls look up the
 * window record with Find or FindLive, then either read its fields or hand the work to the
 * manager, which sends, posts and dispatches messages. Dialog-item helpers reach controls through
 * GetDlgItem, and text travels as WM_GETTEXT and WM_SETTEXT so that each window's own procedure
 * answers it. The clipboard carries only text, moved to and from the host through GlobalAlloc
 * blocks held as byte vectors. The qv helpers at the end post messages that carry a free function
 * and pump the queue until it is idle or a predicate holds.
 */
#include "platform/win/WinApi.h"

#include "platform/gdi/GdiDefs.h"
#include "platform/win/Host.h"
#include "platform/win/WindowHooks.h"
#include "platform/win/WindowManager.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>

using qv::Window;
using qv::WindowManager;

namespace {

WindowManager& WM() { return WindowManager::Get(); }
Window* Live(HWND h) { return WM().FindLive(h); }

}  // namespace

// The menu-or-id handle is passed on as a numeric child id; the instance handle is not used.
HWND CreateWindowEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU menuOrId, HINSTANCE, LPVOID param) {
    return WM().Create(exStyle, className, windowName, style, x, y, cx, cy, parent,
                       static_cast<UINT>(reinterpret_cast<uintptr_t>(menuOrId)), param, nullptr);
}

BOOL DestroyWindow(HWND h) { return WM().Destroy(h); }
// This uses Find, while the state queries below use FindLive.
BOOL IsWindow(HWND h) { return WM().Find(h) != nullptr; }

// The walk starts at h's parent, so a window is never its own child. Owners are not followed.
BOOL IsChild(HWND parent, HWND h) {
    Window* w = WM().Find(h);
    Window* p = WM().Find(parent);
    if (!w || !p) return FALSE;
    for (w = w->parent; w; w = w->parent)
        if (w == p) return TRUE;
    return FALSE;
}

BOOL IsWindowVisible(HWND h) {
    Window* w = Live(h);
    // A window that the manager counts visible still reads as hidden while noRedraw is set.
    return w && WM().IsVisible(w) && !w->noRedraw;
}
BOOL IsWindowEnabled(HWND h) {
    Window* w = Live(h);
    return w && !(w->style & WS_DISABLED);
}
BOOL IsIconic(HWND h) {
    Window* w = Live(h);
    return w && (w->style & WS_MINIMIZE);
}
BOOL IsZoomed(HWND h) {
    Window* w = Live(h);
    return w && (w->style & WS_MAXIMIZE);
}
BOOL ShowWindow(HWND h, int cmd) { return WM().Show(h, cmd); }
BOOL EnableWindow(HWND h, BOOL enable) { return WM().Enable(h, enable); }

BOOL MoveWindow(HWND h, int x, int y, int cx, int cy, BOOL repaint) {
    // With repaint FALSE the move is made with SWP_NOREDRAW.
    return WM().SetWindowPos(h, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}
BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
    return WM().SetWindowPos(h, after, x, y, cx, cy, flags);
}
BOOL BringWindowToTop(HWND h) { return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// A child answers with its parent and a top-level window with its owner; either may be null.
HWND GetParent(HWND h) {
    Window* w = WM().Find(h);
    if (!w) return nullptr;
    if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
    return w->owner ? w->owner->handle : nullptr;
}

// Only a live WS_CHILD window can move, and only to a live parent. It leaves its old list (its
// parent's children, or the top-level list) and goes to the front of the new parent's children.
// The result is the old parent, or null both on failure and when there was none.
HWND SetParent(HWND h, HWND newParent) {
    Window* w = Live(h);
    Window* p = Live(newParent);
    if (!w || !p || !(w->style & WS_CHILD)) return nullptr;
    HWND old = w->parent ? w->parent->handle : nullptr;
    auto& list = w->parent ? w->parent->children : WM().TopLevelList();
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
    w->parent = p;
    p->children.insert(p->children.begin(), w);
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

// GA_PARENT stops at the direct parent. Any other flag climbs to the root, and GA_ROOTOWNER then
// also follows the owner chain from there.
HWND GetAncestor(HWND h, UINT flags) {
    Window* w = WM().Find(h);
    if (!w) return nullptr;
    if (flags == GA_PARENT) return w->parent ? w->parent->handle : nullptr;
    while (w->parent) w = w->parent;
    if (flags == GA_ROOTOWNER)
        while (w->owner) w = w->owner;
    return w->handle;
}

HWND GetWindow(HWND h, UINT cmd) {
    Window* w = WM().Find(h);
    if (!w) return nullptr;
    if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    if (cmd == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
    // Siblings come from the parent's children, or from the top-level list for a window with no
    // parent. A window missing from its list has no next or previous.
    const std::vector<Window*>& list = w->parent ? w->parent->children : WM().TopLevelWindowsRef();
    if (list.empty()) return nullptr;
    auto it = std::find(list.begin(), list.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST: return list.front()->handle;
    case GW_HWNDLAST: return list.back()->handle;
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return (it == list.end() || it == list.begin()) ? nullptr : (*(it - 1))->handle;
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND h) {
    // A null handle asks for the first top-level window.
    if (!h) return WM().TopLevelWindowsRef().empty() ? nullptr : WM().TopLevelWindowsRef().front()->handle;
    return GetWindow(h, GW_CHILD);
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = Live(dialog);
    if (!w) return nullptr;
    // Only direct children are searched, and those being destroyed are skipped.
    for (Window* c : w->children)
        if (static_cast<int>(c->id) == id && !c->destroying) return c->handle;
    return nullptr;
}

int GetDlgCtrlID(HWND h) {
    Window* w = WM().Find(h);
    // A window without a parent reports id 0.
    return (w && w->parent) ? static_cast<int>(w->id) : 0;
}

int GetClassName(HWND h, LPTSTR buffer, int count) {
    Window* w = WM().Find(h);
    if (!w || !buffer || count <= 0) return 0;
    const CString& name = w->wndClass->name;
    // The name is cut to fit with its terminator and the copied length is returned. Example: a
    // 6-character name and count 4 copy 3 characters and return 3.
    int n = std::min(name.GetLength(), count - 1);
    std::memcpy(buffer, name.GetString(), sizeof(char16_t) * n);
    buffer[n] = 0;
    return n;
}

int GetWindowText(HWND h, LPTSTR buffer, int count) {
    return static_cast<int>(SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buffer)));
}
int GetWindowTextLength(HWND h) { return static_cast<int>(SendMessage(h, WM_GETTEXTLENGTH, 0, 0)); }
BOOL SetWindowText(HWND h, LPCTSTR text) {
    if (!Live(h)) return FALSE;
    // A null text is sent as the empty string.
    return static_cast<BOOL>(SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u"")));
}
BOOL SetDlgItemText(HWND dialog, int id, LPCTSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }
UINT GetDlgItemText(HWND dialog, int id, LPTSTR buffer, int count) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // A missing item still clears the caller's buffer.
        if (buffer && count > 0) buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(c, buffer, count));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    CString s;
    if (isSigned) s.Format(u"%d", static_cast<int>(value));
    else s.Format(u"%u", value);
    return SetDlgItemText(dialog, id, s);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    HWND c = GetDlgItem(dialog, id);
    if (!c) return 0;
    int len = GetWindowTextLength(c);
    // One more character than the reported length leaves room for the terminator.
    std::u16string buf(static_cast<size_t>(len) + 1, u'\0');
    GetWindowText(c, buf.data(), len + 1);
    CString s(buf.c_str());
    s.Trim();
    if (s.IsEmpty()) return 0;
    bool neg = false;
    int i = 0;
    // A leading minus is accepted only when signed; a lone "-" returns 0 untranslated.
    if (isSigned && s[0] == u'-') { neg = true; i = 1; }
    if (i >= s.GetLength()) return 0;
    long long v = 0;
    for (; i < s.GetLength(); ++i) {
        char16_t ch = s[i];
        // Any non-digit, including inner spaces or a plus sign, makes the whole text untranslated.
        if (ch < u'0' || ch > u'9') return 0;
        v = v * 10 + (ch - u'0');
        // A magnitude beyond 4294967295 fails as untranslated.
        if (v > 0xFFFFFFFFLL) return 0;
    }
    if (translated) *translated = TRUE;
    // A negative value comes back in two's complement: "-5" returns 4294967291, which reads as -5
    // once cast to int.
    return static_cast<UINT>(neg ? -v : v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}
UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendMessage(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    // Every id in the range is set, checked or not; ids with no control are skipped silently, and
    // the result is TRUE whatever happens.
    for (int id = first; id <= last; ++id) CheckDlgButton(dialog, id, id == check ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

LONG_PTR GetWindowLongPtr(HWND h, int index) {
    Window* w = WM().Find(h);
    if (!w) return 0;
    switch (index) {
    // The style passes through LONG, so the top bit sign-extends on 64-bit builds.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(w->exStyle);
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    case GWLP_USERDATA: return w->userData;
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(h));
    case DWLP_MSGRESULT: return w->dlgResult;
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND h, int index, LONG_PTR value) {
    Window* w = Live(h);
    if (!w) return 0;
    // The old value is read before any change and is what the call returns.
    LONG_PTR old = GetWindowLongPtr(h, index);
    switch (index) {
    case GWL_STYLE: {
        DWORD style = static_cast<DWORD>(value);
        // Both notifications carry lParam 0. The window is looked up again after WM_STYLECHANGING
        // because its handler may have destroyed it; the style is applied only if it is still
        // live.
        SendMessage(h, WM_STYLECHANGING, static_cast<WPARAM>(GWL_STYLE), 0);
        if ((w = Live(h))) WM().SetStyle(w, style);
        SendMessage(h, WM_STYLECHANGED, static_cast<WPARAM>(GWL_STYLE), 0);
        break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: w->id = static_cast<UINT>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    case DWLP_MSGRESULT: w->dlgResult = value; break;
    case GWLP_WNDPROC:
        // A window driven by a proc object keeps its procedure, yet the old value is still
        // returned.
        if (!w->procObject) w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    // An index that cannot be set, GWLP_HWNDPARENT included, changes nothing and returns 0.
    default: return 0;
    }
    return old;
}

BOOL GetWindowRect(HWND h, RECT* rect) {
    Window* w = WM().Find(h);
    if (!w || !rect) return FALSE;
    CPoint o = WM().WindowOriginOnScreen(w);
    *rect = RECT{o.x, o.y, o.x + w->rect.Width(), o.y + w->rect.Height()};
    return TRUE;
}

BOOL GetWindowPlacement(HWND h, WINDOWPLACEMENT* placement) {
    Window* w = WM().Find(h);
    if (!w || !placement) return FALSE;
    placement->flags = 0;
    placement->showCmd = (w->style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (w->style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    CRect normal = w->rect;
    // For a minimised or maximised window the saved restore rectangle is reported, when one
    // exists.
    if ((w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && !w->restoreRect.IsRectEmpty()) normal = w->restoreRect;
    if (w->parent) {
        // A child's rectangle is moved by the parent's client origin, giving screen coordinates.
        CPoint o = WM().ClientOriginOnScreen(w->parent);
        normal.OffsetRect(o);
    }
    placement->rcNormalPosition = normal;
    // The minimised and maximised positions are reported as -1, -1.
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    return TRUE;
}

BOOL GetClientRect(HWND h, RECT* rect) {
    Window* w = WM().Find(h);
    if (!w || !rect) return FALSE;
    // A minimised top-level window has no client area to show, as on Windows.
    if (!w->parent && (w->style & WS_MINIMIZE)) {
        *rect = RECT{0, 0, 0, 0};
        return TRUE;
    }
    *rect = RECT{0, 0, w->client.Width(), w->client.Height()};
    return TRUE;
}

BOOL ClientToScreen(HWND h, POINT* p) {
    Window* w = WM().Find(h);
    if (!w || !p) return FALSE;
    CPoint o = WM().ClientOriginOnScreen(w);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND h, POINT* p) {
    Window* w = WM().Find(h);
    if (!w || !p) return FALSE;
    CPoint o = WM().ClientOriginOnScreen(w);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    CPoint a, b;
    // An unknown or null handle adds an origin of 0,0, so it stands for the screen.
    if (Window* w = WM().Find(from)) a = WM().ClientOriginOnScreen(w);
    if (Window* w = WM().Find(to)) b = WM().ClientOriginOnScreen(w);
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The offset is packed as two 16-bit words. Example: client origins at (100,50) and (30,20)
    // move the points by 70,30 and return MAKELONG(70,30).
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

HWND WindowFromPoint(POINT screen) { return WM().WindowFromPoint(CPoint(screen)); }

HWND ChildWindowFromPoint(HWND parent, POINT client) {
    Window* w = Live(parent);
    if (!w) return nullptr;
    // A point outside the client area gives null; a point inside that lands on no child gives the
    // parent itself.
    if (!CRect(0, 0, w->client.Width(), w->client.Height()).PtInRect(client)) return nullptr;
    for (Window* c : w->children)
        if (c->rect.PtInRect(client)) return c->handle;
    return parent;
}

// The desktop is represented by the null handle.
HWND GetDesktopWindow() { return nullptr; }

// ---- messages ----

LRESULT SendMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) { return WM().Send(h, message, wParam, lParam); }
BOOL PostMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) { return WM().Post(h, message, wParam, lParam); }
void PostQuitMessage(int exitCode) { WM().PostThreadQuit(exitCode); }

BOOL GetMessage(MSG* msg, HWND, UINT, UINT) {
    // A negative result from Wait means no message can ever arrive; otherwise the result is passed
    // on as TRUE or FALSE according to whether it is non-zero.
    int r = WM().Wait(msg);
    if (r < 0) {
        // Nothing will ever come (headless, nothing scripted): the loop ends as if asked to quit.
        *msg = MSG{};
        msg->message = WM_QUIT;
        return FALSE;
    }
    return r ? TRUE : FALSE;
}

BOOL PeekMessage(MSG* msg, HWND h, UINT first, UINT last, UINT remove) {
    // Host input is polled first so that pending events are queued before the peek.
    qv::GetHost().PollInput();
    return WM().Peek(msg, h, first, last, remove);
}

BOOL WaitMessage() {
    if (WM().HasPending()) return TRUE;
    // Returns at once when something is pending; otherwise it waits for input, bounded by the time
    // the next timer falls due.
    return qv::GetHost().WaitForInput(WM().NextTimerDue()) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    // Only key-down messages can produce characters.
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    UINT vk = static_cast<UINT>(msg->wParam);
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    char16_t ch = 0;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter gives its control code (Ctrl+C gives 3). Otherwise Shift and the Caps
        // Lock toggle cancel each other: 'A' (65) with neither gives 97, 'a'.
        if (ctrl) ch = static_cast<char16_t>(vk - 'A' + 1);
        else ch = static_cast<char16_t>((shift != ((GetKeyState(VK_CAPITAL) & 1) != 0)) ? vk : vk + 32);
    } else if (vk >= '0' && vk <= '9' && !ctrl) {
        static const char16_t shifted[] = u")!@#$%^&*(";
        // The shifted digits follow the US layout: Shift+1 gives '!', Shift+0 gives ')'.
        ch = shift ? shifted[vk - '0'] : static_cast<char16_t>(vk);
    } else if (vk == VK_SPACE) ch = u' ';
    else if (vk == VK_RETURN) ch = u'\r';
    else if (vk == VK_ESCAPE) ch = 0x1B;
    else if (vk == VK_BACK) ch = 0x08;
    else if (vk == VK_TAB) ch = u'\t';
    // Arrows, function keys, punctuation and Ctrl with a digit produce nothing and return FALSE.
    if (!ch) return FALSE;
    // The character is posted, not sent, so it arrives after the key-down has been handled.
    WM().Post(msg->hwnd, msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) { return msg ? WM().Dispatch(msg) : 0; }

LRESULT CallWindowProc(WNDPROC proc, HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null procedure falls back to DefWindowProc.
    return proc ? proc(h, message, wParam, lParam) : DefWindowProc(h, message, wParam, lParam);
}

UINT RegisterWindowMessage(LPCTSTR name) {
    static std::mutex mutex;
    static std::map<std::u16string, UINT> table;
    if (!name || !*name) return 0;
    CString key(name);
    key.MakeLower();  // names compare without regard to case
    std::lock_guard<std::mutex> lock(mutex);
    // The mutex guards the table, so registration can be called from any thread.
    auto it = table.find(key.str());
    if (it != table.end()) return it->second;
    // Ids are handed out from 0xC000 in order of first registration. Example: "Foo" gets 0xC000, a
    // later "FOO" gets the same id, and the next new name gets 0xC001. A null or empty name gives
    // 0.
    UINT id = 0xC000 + static_cast<UINT>(table.size());
    table.emplace(key.str(), id);
    return id;
}

DWORD GetMessagePos() {
    CPoint p = WM().CursorPos();
    // Each coordinate is cut to 16 bits, so negative positions survive only as the low word.
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}
// The time returned is the current time, not the time the message was queued.
DWORD GetMessageTime() { return GetTickCount(); }
BOOL InSendMessage() { return FALSE; }

// ---- timers and clock ----

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse, TIMERPROC proc) { return WM().SetTimer(h, id, elapse, proc); }
BOOL KillTimer(HWND h, UINT_PTR id) { return WM().KillTimer(h, id); }
// The 64-bit host clock is cut to 32 bits, so this count wraps after about 49.7 days.
DWORD GetTickCount() { return static_cast<DWORD>(qv::GetHost().Now()); }
ULONGLONG GetTickCount64() { return qv::GetHost().Now(); }
void Sleep(DWORD ms) { qv::GetHost().Sleep(ms); }

// ---- focus, capture, input ----

HWND SetFocus(HWND h) { return WM().SetFocus(h); }
// A stored focus handle that is no longer live reads as null; Capture and Active below work the
// same way.
HWND GetFocus() { return Live(WM().Focus()) ? WM().Focus() : nullptr; }
HWND SetCapture(HWND h) { return WM().SetCapture(h); }
HWND GetCapture() { return Live(WM().Capture()) ? WM().Capture() : nullptr; }
BOOL ReleaseCapture() { return WM().ReleaseCapture(); }
HWND SetActiveWindow(HWND h) { return WM().SetActive(h); }
HWND GetActiveWindow() { return Live(WM().Active()) ? WM().Active() : nullptr; }
HWND GetForegroundWindow() { return GetActiveWindow(); }
BOOL SetForegroundWindow(HWND h) {
    if (!Live(h)) return FALSE;
    WM().SetActive(h);
    return TRUE;
}
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) { return WM().TrackMouse(tme); }
BOOL GetCursorPos(POINT* p) {
    if (!p) return FALSE;
    *p = WM().CursorPos();
    return TRUE;
}
BOOL SetCursorPos(int x, int y) {
    WM().SetCursorPos(CPoint(x, y));
    return TRUE;
}
SHORT GetKeyState(int vk) { return WM().KeyState(vk); }
// There is no separate asynchronous state; this returns the same state as GetKeyState.
SHORT GetAsyncKeyState(int vk) { return WM().KeyState(vk); }
HCURSOR SetCursor(HCURSOR c) {
    HCURSOR old = WM().SetCursor(c);
    // The host is told only when the cursor actually changes.
    if (old != c) qv::GetHost().CursorChanged();
    return old;
}
HCURSOR GetCursor() { return WM().CurrentCursor(); }


// ---- caret ----

BOOL CreateCaret(HWND h, HBITMAP, int cx, int cy) {
    if (!Live(h)) return FALSE;
    auto& c = WM().CaretState();
    // Any earlier caret is replaced and all of its state reset, its hide count included. The
    // bitmap is not used.
    c = qv::WindowManager::Caret{};
    c.hwnd = h;
    // Zero sizes mean the system's border width, as Windows takes them.
    c.size = CSize(cx > 0 ? cx : 1, cy > 0 ? cy : 1);
    WM().CaretChanged();
    return TRUE;
}

BOOL DestroyCaret() {
    auto& c = WM().CaretState();
    if (!c.hwnd) return FALSE;
    // The change is reported before the state is cleared, while it still names the old window and
    // position.
    WM().CaretChanged();
    c = qv::WindowManager::Caret{};
    return TRUE;
}

BOOL ShowCaret(HWND h) {
    auto& c = WM().CaretState();
    // A null handle matches the current caret. Hiding nests: two HideCaret calls need two
    // ShowCaret calls, and a show with a count already at 0 fails, so the count never goes below
    // 0.
    if (!c.hwnd || (h && h != c.hwnd) || c.hide <= 0) return FALSE;
    --c.hide;
    WM().CaretChanged();
    return TRUE;
}

BOOL HideCaret(HWND h) {
    auto& c = WM().CaretState();
    if (!c.hwnd || (h && h != c.hwnd)) return FALSE;
    ++c.hide;
    WM().CaretChanged();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    auto& c = WM().CaretState();
    if (!c.hwnd) return FALSE;
    c.pos = CPoint(x, y);
    WM().CaretChanged();
    return TRUE;
}

BOOL GetCaretPos(POINT* p) {
    if (!p) return FALSE;
    *p = WM().CaretState().pos;
    return TRUE;
}

// The blink time lives in a manager field, shared by everything that draws the caret.
UINT GetCaretBlinkTime() { return WM().m_caretBlink; }
BOOL SetCaretBlinkTime(UINT ms) {
    WM().m_caretBlink = ms;
    return TRUE;
}

// ---- painting (regions and DCs are in the drawing module) ----

BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase) {
    // A null handle is refused. For any other handle the invalidation is passed on, and the result
    // only says whether the window is live.
    if (!h) return FALSE;
    WM().Invalidate(h, rect, erase);
    return Live(h) != nullptr;
}
BOOL ValidateRect(HWND h, const RECT* rect) {
    WM().Validate(h, rect);
    return Live(h) != nullptr;
}
BOOL UpdateWindow(HWND h) { return WM().UpdateWindow(h); }

BOOL GetUpdateRect(HWND h, RECT* rect, BOOL) {
    Window* w = Live(h);
    // No region or an empty one clears rect and returns FALSE. Otherwise rect is the region's
    // bounding box. The erase flag is not used.
    if (!w || !w->update || cairo_region_is_empty(w->update.get())) {
        if (rect) *rect = RECT{};
        return FALSE;
    }
    cairo_rectangle_int_t e;
    cairo_region_get_extents(w->update.get(), &e);
    if (rect) *rect = RECT{e.x, e.y, e.x + e.width, e.y + e.height};
    return TRUE;
}

BOOL ScrollWindow(HWND h, int dx, int dy, const RECT* scroll, const RECT* clip) {
    return WM().ScrollClient(h, dx, dy, scroll, clip);
}

BOOL SetLayeredWindowAttributes(HWND h, COLORREF, BYTE alpha, DWORD flags) {
    Window* w = Live(h);
    // Only WS_EX_LAYERED windows accept this. The color key is not used, and the alpha is stored
    // only with LWA_ALPHA. The host is told about the top-level ancestor, since that is where the
    // window is composed.
    if (!w || !(w->exStyle & WS_EX_LAYERED)) return FALSE;
    if (flags & LWA_ALPHA) {
        w->layeredAlpha = alpha;
        w->layeredAlphaSet = true;
    }
    Window* top = w;
    while (top->parent) top = top->parent;
    qv::GetHost().TopLevelChanged(top->handle);
    return TRUE;
}

// ---- scroll bars ----

namespace {

qv::ScrollBarState* Bar(HWND h, int bar) {
    Window* w = Live(h);
    // Only SB_HORZ and SB_VERT have state; SB_CTL and SB_BOTH give null.
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    return &w->scroll[bar];
}

void ClampScroll(qv::ScrollBarState& s) {
    // The highest position lets the last page fill the view. Example: min 0, max 99, page 10 gives
    // 90; with page 0 or 1 it is max. When max-page+1 falls below min, the second check wins and
    // pos becomes min.
    int maxPos = s.max - std::max<int>(static_cast<int>(s.page) - 1, 0);
    if (s.pos > maxPos) s.pos = maxPos;
    if (s.pos < s.min) s.pos = s.min;
}

void RedrawFrame(HWND h) {
    if (Window* w = Live(h)) WM().InvalidateFrame(w);
}

}  // namespace

int SetScrollInfo(HWND h, int bar, const SCROLLINFO* info, BOOL redraw) {
    qv::ScrollBarState* s = Bar(h, bar);
    if (!s || !info) return 0;
    // Only the fields named in the mask are stored. The position is then clamped and the clamped
    // value returned.
    if (info->fMask & SIF_RANGE) { s->min = info->nMin; s->max = info->nMax; }
    if (info->fMask & SIF_PAGE) s->page = info->nPage;
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    ClampScroll(*s);
    if (redraw) RedrawFrame(h);
    return s->pos;
}

BOOL GetScrollInfo(HWND h, int bar, SCROLLINFO* info) {
    qv::ScrollBarState* s = Bar(h, bar);
    if (!s || !info) return FALSE;
    if (info->fMask & SIF_RANGE) { info->nMin = s->min; info->nMax = s->max; }
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    // trackPos is written while a scroll box is dragged.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->trackPos;
    return TRUE;
}

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
    qv::ScrollBarState* s = Bar(h, bar);
    if (!s) return 0;
    // The previous position is returned, and the new one is stored clamped.
    int old = s->pos;
    s->pos = pos;
    ClampScroll(*s);
    if (redraw) RedrawFrame(h);
    return old;
}

int GetScrollPos(HWND h, int bar) {
    qv::ScrollBarState* s = Bar(h, bar);
    return s ? s->pos : 0;
}

BOOL SetScrollRange(HWND h, int bar, int minPos, int maxPos, BOOL redraw) {
    qv::ScrollBarState* s = Bar(h, bar);
    if (!s) return FALSE;
    s->min = minPos;
    s->max = maxPos;
    ClampScroll(*s);
    if (redraw) RedrawFrame(h);
    return TRUE;
}

BOOL GetScrollRange(HWND h, int bar, int* minPos, int* maxPos) {
    qv::ScrollBarState* s = Bar(h, bar);
    if (!s) return FALSE;
    if (minPos) *minPos = s->min;
    if (maxPos) *maxPos = s->max;
    return TRUE;
}

BOOL ShowScrollBar(HWND h, int bar, BOOL show) {
    Window* w = Live(h);
    if (!w) return FALSE;
    // Any bar other than SB_HORZ or SB_VERT shows or hides both bars.
    DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
    DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    if (style != w->style) {
        w->style = style;
        // SWP_FRAMECHANGED makes the frame and client area be worked out again with the bar added
        // or removed.
        SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

// ---- screen and metrics ----

int GetSystemMetrics(int index) {
    // Screen sizes come from the host; everything else is fixed, and an unknown index gives 0.
    CRect screen = qv::GetHost().ScreenRect();
    CRect work = qv::GetHost().WorkArea();
    switch (index) {
    case SM_CXSCREEN: case SM_CXVIRTUALSCREEN: return screen.Width();
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return screen.Height();
    case SM_CXFULLSCREEN: return work.Width();
    // The 19 subtracted is the caption height that SM_CYCAPTION reports.
    case SM_CYFULLSCREEN: return work.Height() - 19;
    case SM_CXMAXIMIZED: return work.Width() + 8;
    case SM_CYMAXIMIZED: return work.Height() + 8;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CYMENU: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CMONITORS: return 1;
    default: return 0;
    }
}

BOOL SystemParametersInfo(UINT action, UINT, void* value, UINT) {
    // The work area comes from the host.
    if (action == SPI_GETWORKAREA && value) {
        *static_cast<RECT*>(value) = qv::GetHost().WorkArea();
        return TRUE;
    }
    static_assert(offsetof(NONCLIENTMETRICS, iPaddedBorderWidth) == 500, "the layout callers size their record by");
    if (action == SPI_GETNONCLIENTMETRICS && value) {
        auto* out = static_cast<NONCLIENTMETRICS*>(value);
        UINT size = out->cbSize;
        // Both the shorter record that ends before iPaddedBorderWidth and the full record are
        // accepted. Only cbSize bytes are copied, so a shorter record is never overrun, and the
        // caller's cbSize is kept.
        if (size < offsetof(NONCLIENTMETRICS, iPaddedBorderWidth) || size > sizeof(NONCLIENTMETRICS)) return FALSE;
        NONCLIENTMETRICS m;
        // The Chinese desktop's faces: 宋体 at 9 points, the caption bold.
        LOGFONT lf;
        // A negative height asks for a character height of 12 pixels, which is 9 points at 96 DPI.
        lf.lfHeight = -12;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = GB2312_CHARSET;
        lf.lfFaceName[0] = u'宋';
        lf.lfFaceName[1] = u'体';
        m.lfMessageFont = m.lfMenuFont = m.lfStatusFont = m.lfSmCaptionFont = lf;
        lf.lfWeight = FW_BOLD;
        m.lfCaptionFont = lf;
        m.cbSize = size;
        std::memcpy(out, &m, size);
        return TRUE;
    }
    if (action == SPI_GETMOUSEHOVERTIME && value) {
        *static_cast<UINT*>(value) = 400;
        return TRUE;
    }
    return FALSE;
}

UINT GetDoubleClickTime() { return 500; }

// ---- message boxes ----

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    // A NULL caption reads "错误", as on the Chinese system the program was written for.
    qv::MessageBoxRunner run = qv::GetMessageBoxRunner();
    if (!run) return 0;  // nothing can show it: as if it could not be created
    // A null text is shown as an empty message.
    return run(owner, CString(text ? text : u""), CString(caption ? caption : u"错误"), type);
}
BOOL MessageBeep(UINT) { return TRUE; }

// ---- clipboard ----

namespace {

struct GlobalBlock {
    std::vector<unsigned char> bytes;
};
UINT g_clipboardFormat = 0;
bool g_clipboardOpen = false;
GlobalBlock* g_clipboardHandle = nullptr;

}  // namespace

HGLOBAL GlobalAlloc(UINT, size_t bytes) {
    // The flags are ignored and the block is zero-filled; the handle is the block's address.
    auto* b = new GlobalBlock;
    b->bytes.assign(bytes, 0);
    return b;
}
HGLOBAL GlobalFree(HGLOBAL mem) {
    delete static_cast<GlobalBlock*>(mem);
    return nullptr;
}
// Locking just exposes the bytes: nothing is counted and nothing moves, so GlobalUnlock always
// reports FALSE.
LPVOID GlobalLock(HGLOBAL mem) { return mem ? static_cast<GlobalBlock*>(mem)->bytes.data() : nullptr; }
BOOL GlobalUnlock(HGLOBAL) { return FALSE; }
size_t GlobalSize(HGLOBAL mem) { return mem ? static_cast<GlobalBlock*>(mem)->bytes.size() : 0; }

BOOL OpenClipboard(HWND) {
    // There is a single open flag for the whole program, whatever the window; a second open fails
    // until CloseClipboard.
    if (g_clipboardOpen) return FALSE;
    g_clipboardOpen = true;
    return TRUE;
}
BOOL CloseClipboard() {
    bool was = g_clipboardOpen;
    g_clipboardOpen = false;
    return was;
}
BOOL EmptyClipboard() {
    if (!g_clipboardOpen) return FALSE;
    // Emptying clears the host's clipboard and works only while it is open.
    qv::GetHost().ClearClipboard();
    return TRUE;
}

// The clipboard takes the block, as on Windows; the text goes to the host's clipboard.
HANDLE SetClipboardData(UINT format, HANDLE data) {
    // Text is read up to the first NUL or the end of the block. Formats other than the two text
    // formats are refused.
    if (!g_clipboardOpen || !data) return nullptr;
    auto* b = static_cast<GlobalBlock*>(data);
    CString text;
    if (format == CF_UNICODETEXT) {
        const auto* p = reinterpret_cast<const char16_t*>(b->bytes.data());
        size_t n = b->bytes.size() / 2;
        size_t len = 0;
        while (len < n && p[len]) ++len;
        text = CString(p, static_cast<int>(len));
    } else if (format == CF_TEXT) {
        size_t len = 0;
        while (len < b->bytes.size() && b->bytes[len]) ++len;
        text = CString(reinterpret_cast<const char*>(b->bytes.data()), static_cast<int>(len));
    } else {
        // The block is freed on this path as well, since the clipboard takes it either way.
        GlobalFree(data);
        return nullptr;
    }
    qv::GetHost().SetClipboardText(text);
    GlobalFree(data);
    // The value returned only signals success; the block it named has already been freed.
    return data;
}

HANDLE GetClipboardData(UINT format) {
    if (!g_clipboardOpen) return nullptr;
    CString text;
    if (!qv::GetHost().GetClipboardText(text)) return nullptr;
    // Each call frees the previous handle, so a handle stays valid only until the next call.
    if (g_clipboardHandle) GlobalFree(g_clipboardHandle);
    g_clipboardHandle = nullptr;
    if (format == CF_UNICODETEXT) {
        // Example: "abc" gives 8 bytes, its three characters and the terminator.
        size_t bytes = sizeof(char16_t) * (static_cast<size_t>(text.GetLength()) + 1);
        g_clipboardHandle = static_cast<GlobalBlock*>(GlobalAlloc(GMEM_MOVEABLE, bytes));
        std::memcpy(g_clipboardHandle->bytes.data(), text.GetString(), bytes);
    } else if (format == CF_TEXT) {
        std::string ansi = text.ToAnsi();
        g_clipboardHandle = static_cast<GlobalBlock*>(GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1));
        std::memcpy(g_clipboardHandle->bytes.data(), ansi.c_str(), ansi.size() + 1);
    }
    g_clipboardFormat = format;
    return g_clipboardHandle;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    CString text;
    // This does not need the clipboard to be open, and only the two text formats can be available.
    return (format == CF_UNICODETEXT || format == CF_TEXT) && qv::GetHost().GetClipboardText(text);
}

// ---- qv helpers ----

namespace qv {

BOOL PostMessageWithFree(HWND h, UINT message, WPARAM wParam, LPARAM lParam, void (*freePayload)(LPARAM)) {
    // The free function goes to the manager with the post, which keeps it for lParam.
    return WM().Post(h, message, wParam, lParam, freePayload);
}

// Reports what TakePayload says about lParam.
bool ReleasePostedPayload(LPARAM lParam) { return WM().TakePayload(lParam); }

void RunOnUiThread(std::function<void()> task) {
    // The task is moved to the heap and posted with no window. The lambda deletes it when the
    // manager frees the payload.
    auto* payload = new std::function<void()>(std::move(task));
    WM().Post(nullptr, WindowManager::kRunTaskMessage, 0, reinterpret_cast<LPARAM>(payload),
              [](LPARAM p) { delete reinterpret_cast<std::function<void()>*>(p); });
}

void PumpMessages() { WM().PumpUntilIdle(); }

bool PumpUntil(bool (*predicate)(void*), void* context, unsigned timeoutMs) {
    // The predicate is checked after every pump, so even a timeout of 0 pumps once and checks once
    // before returning false.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        WM().PumpUntilIdle();
        if (predicate(context)) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        // Between pumps the loop waits for a post, but no later than the deadline.
        WM().WaitForPost(deadline);
    }
}

}  // namespace qv
