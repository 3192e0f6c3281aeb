// The tool tips a window enables for itself: one tooltip control per thread, fed by the input
// path before each mouse message is dispatched. The nearest window with tool tips enabled, along
// the parent chain of the message's window, names the tool under the pointer; when that tool
// changes, the tip forgets the old one and learns the new one, so its delay starts again.
#include "platform/win/ToolTipDefs.h"
#include "platform/win/CWnd.h"

namespace {

struct ThreadTip {
    HWND tip = nullptr;
    HWND owner = nullptr;
    HWND lastWindow = nullptr;   // the window of the last tool, null for none
    INT_PTR lastHit = -1;
    TOOLINFOW lastInfo;
};

thread_local ThreadTip t_tip;

HWND TipFor(HWND owner) {
    if (t_tip.tip && (!::IsWindow(t_tip.tip) || t_tip.owner != owner)) {
        if (::IsWindow(t_tip.tip)) ::DestroyWindow(t_tip.tip);
        t_tip = ThreadTip{};
    }
    if (!t_tip.tip) {
        t_tip.tip = ::CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, TOOLTIPS_CLASS, nullptr,
                                     WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
        t_tip.owner = owner;
    }
    return t_tip.tip;
}

void ForgetTool() {
    if (t_tip.tip && ::IsWindow(t_tip.tip) && t_tip.lastWindow)
        ::SendMessage(t_tip.tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&t_tip.lastInfo));
    t_tip.lastWindow = nullptr;
    t_tip.lastHit = -1;
}

// The message as the tip sees it: addressed to the tool's window, in its client coordinates.
void Relay(HWND tip, const MSG* msg, const TOOLINFOW& tool) {
    MSG m = *msg;
    m.hwnd = (tool.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.uId) : tool.hwnd;
    POINT p = msg->pt;
    ::ScreenToClient(m.hwnd, &p);
    m.lParam = MAKELPARAM(p.x, p.y);
    ::SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

}  // namespace

BOOL CWnd::EnableToolTips(BOOL enable) {
    BOOL old = (m_nFlags & WF_TOOLTIPS) != 0;
    if (enable) m_nFlags |= WF_TOOLTIPS;
    else m_nFlags &= ~WF_TOOLTIPS;
    if (!enable && t_tip.lastWindow == m_hWnd) ForgetTool();
    return old;
}

INT_PTR CWnd::OnToolHitTest(CPoint point, TOOLINFOW* ti) const {
    HWND child = ::ChildWindowFromPoint(m_hWnd, point);
    if (!child || child == m_hWnd || !::IsWindowVisible(child)) return -1;
    if (ti) {
        ti->hwnd = m_hWnd;
        ti->uId = reinterpret_cast<UINT_PTR>(child);
        ti->uFlags |= TTF_IDISHWND;
        ti->lpszText = LPSTR_TEXTCALLBACKW;
    }
    return ::GetDlgCtrlID(child);
}

void CWnd::CancelToolTips(BOOL) {
    if (t_tip.tip && ::IsWindow(t_tip.tip)) ::SendMessage(t_tip.tip, TTM_POP, 0, 0);
}

namespace qv {

void FilterToolTipMessage(MSG* msg) {
    UINT m = msg->message;
    bool buttonDown = m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
                      m == WM_RBUTTONDBLCLK || m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    if (buttonDown) {
        CWnd::CancelToolTips(m == WM_KEYDOWN || m == WM_SYSKEYDOWN);
        return;
    }
    if (m != WM_MOUSEMOVE) return;
    CWnd* enabled = nullptr;
    for (HWND h = msg->hwnd; h; h = (::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && (w->m_nFlags & CWnd::WF_TOOLTIPS)) {
            enabled = w;
            break;
        }
    }
    if (!enabled) {
        if (t_tip.lastWindow) ForgetTool();
        return;
    }
    POINT p = msg->pt;
    ::ScreenToClient(enabled->m_hWnd, &p);
    TOOLINFOW hit;
    INT_PTR id = enabled->OnToolHitTest(CPoint(p), &hit);
    HWND hitWindow = id == -1 ? nullptr : enabled->m_hWnd;
    HWND owner = ::GetAncestor(enabled->m_hWnd, GA_ROOT);
    if (id == t_tip.lastHit && hitWindow == t_tip.lastWindow) {
        if (hitWindow && t_tip.tip) Relay(t_tip.tip, msg, hit);
        return;
    }
    ForgetTool();
    if (!hitWindow) return;
    HWND tip = TipFor(owner);
    if (!tip) return;
    ::SendMessage(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&hit));
    ::SendMessage(tip, TTM_ACTIVATE, TRUE, 0);
    Relay(tip, msg, hit);
    t_tip.lastWindow = hitWindow;
    t_tip.lastHit = id;
    t_tip.lastInfo = hit;
}

}  // namespace qv
