/*
 * Ties CWnd objects to windows of qv::WindowManager and routes each window's messages to its
 * object. A dispatch goes through DispatchToCWnd, which records the message in a thread-local slot
 * and calls WindowProc. WindowProc tries the object's message map through OnWndMsg and falls back
 * to the window's class procedure. Commands, notifications, WM_CTLCOLOR*, WM_DRAWITEM and control
 * scroll messages are first offered back to the sending control's own object (reflection), then to
 * the parent's map. An object is bound by CreateEx, Attach or SubclassWindow and unbound by
 * Detach, its destructor or WM_NCDESTROY, after which PostNcDestroy runs.
 */
#include "platform/win/CWnd.h"


#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CRgn.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CWinApp.h"
#include "platform/win/Host.h"
#include "platform/win/WindowHooks.h"
#include "platform/win/WindowManager.h"

#include <cstdio>
#include <map>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

const CWnd CWnd::wndTop(HWND_TOP);
// The four constant objects wrap the special z-order handles HWND_TOP, HWND_BOTTOM, HWND_TOPMOST
// and HWND_NOTOPMOST through the protected constructor, so they can be passed as the insert-after
// window of SetWindowPos; ~CWnd skips them because they name no real window.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

namespace {

// The message being handled, for Default() and GetCurrentMessage(); saved around each dispatch.
thread_local MSG t_lastMsg;

// A window's own temporary CWnd: never deletes the window.
class CTempWnd : public CWnd {};

}  // namespace

namespace qv {

// Saving and restoring the previous slot makes dispatch nest: a message sent from inside a handler
// takes the slot only while it runs, so Default() in the outer handler still replays the outer
// message afterwards.
LRESULT DispatchToCWnd(CWnd* wnd, HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG saved = t_lastMsg;
    t_lastMsg.hwnd = h;
    t_lastMsg.message = message;
    t_lastMsg.wParam = wParam;
    t_lastMsg.lParam = lParam;
    LRESULT r = wnd->WindowProc(message, wParam, lParam);
    t_lastMsg = saved;
    return r;
}

// The handle is cleared before PostNcDestroy so that an override deleting the object runs ~CWnd
// with m_hWnd null, which then neither looks the window up nor destroys it again.
void DetachAfterNcDestroy(CWnd* wnd) {
    wnd->m_hWnd = nullptr;
    wnd->PostNcDestroy();
}

// Clearing m_hWnd first keeps ~CWnd from looking up the window; a temporary object is never the
// window's own object.
void TempWndDeleter::operator()(CWnd* w) const {
    w->m_hWnd = nullptr;
    delete w;
}

// An empty pointer is fine: the handle is cleared only when there is an object, and reset does
// nothing on empty.
void DeleteTempWnd(std::unique_ptr<CWnd, TempWndDeleter>& temp) {
    if (temp) temp->m_hWnd = nullptr;
    temp.reset();
}

// Sets only the object's handle; unlike Attach it does not make the window manager's entry point
// at the object.
void AttachHandle(CWnd* wnd, HWND h) { wnd->m_hWnd = h; }

void FilterToolTipMessage(MSG* msg);

// TRUE means the message was consumed and must not be dispatched. An open popup menu's filter goes
// first. The tool tip filter sees every message that gets past it, and its result is ignored, so
// it never consumes one. The application's PreTranslateMessage comes next; without an application
// object, the windows from msg->hwnd up through its parents are asked with no stop window.
BOOL PreTranslateInput(MSG* msg) {
    // An open popup menu has the keyboard, whoever has the focus.
    if (InputFilter popup = GetPopupMenuFilter(); popup && popup(msg)) return TRUE;
    FilterToolTipMessage(msg);
    CWinApp* app = AfxGetApp();
    if (app) return app->PreTranslateMessage(msg);
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}

}  // namespace qv

// The window is destroyed only when its window manager entry still points at this object; a window
// attached to another object, or already detached, is left alive. The four static z-order objects
// are excluded because their handles are not windows.
CWnd::~CWnd() {
    if (m_hWnd && this != &wndTop && this != &wndBottom && this != &wndTopMost && this != &wndNoTopMost) {
        qv::Window* w = qv::WindowManager::Get().Find(m_hWnd);
        if (w && w->cwnd == this) {
            // The object goes first: the window dies with it, its messages no longer reach us.
            w->cwnd = nullptr;
            ::DestroyWindow(m_hWnd);
        }
        // Cleared even when the window was not this object's, so the object never refers to it
        // again.
        m_hWnd = nullptr;
    }
}

// Returns only an object attached to the window: null for an unknown handle or for a window with
// no object, and no temporary is ever made.
CWnd* CWnd::FromHandlePermanent(HWND h) {
    qv::Window* w = qv::WindowManager::Get().Find(h);
    return w ? w->cwnd : nullptr;
}

// With no attached object, a CTempWnd is made on the first request and kept in the window's entry,
// so repeated calls for one window return the same pointer. Returns null when the window manager
// does not know the handle, including a null handle.
CWnd* CWnd::FromHandle(HWND h) {
    qv::Window* w = qv::WindowManager::Get().Find(h);
    if (!w) return nullptr;
    if (w->cwnd) return w->cwnd;
    if (!w->tempWnd) {
        w->tempWnd.reset(new CTempWnd());
        w->tempWnd->m_hWnd = h;
    }
    return w->tempWnd.get();
}

// Fails when the handle is not a live window (FindLive), when the window already has an object, or
// when this object already holds a handle; on failure nothing changes.
BOOL CWnd::Attach(HWND h) {
    qv::Window* w = qv::WindowManager::Get().FindLive(h);
    if (!w || w->cwnd || m_hWnd) return FALSE;
    w->cwnd = this;
    m_hWnd = h;
    return TRUE;
}

// The entry is cleared only if it points at this object; the handle returned may be null when
// nothing was attached.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (qv::Window* w = qv::WindowManager::Get().Find(h))
        if (w->cwnd == this) w->cwnd = nullptr;
    m_hWnd = nullptr;
    return h;
}

// PreSubclassWindow runs only after Attach succeeds, so an override can already use m_hWnd.
BOOL CWnd::SubclassWindow(HWND h) {
    if (!Attach(h)) return FALSE;
    PreSubclassWindow();
    return TRUE;
}

// FALSE for a null parent or when the parent has no child with this id.
BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return FALSE;
    HWND h = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  LPVOID param) {
    // WS_CHILD is always added and no extended style is given.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    // The rectangle becomes position and size: {10, 20, 110, 70} gives x 10, y 20, width 100,
    // height 50. The id travels in the HMENU slot, where a child window keeps its control id.
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), param);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, int x, int y, int cx, int cy,
                    HWND parent, HMENU idOrMenu, LPVOID param) {
    // An object already holding a window cannot create another.
    if (m_hWnd) return FALSE;
    CREATESTRUCT cs;
    cs.dwExStyle = exStyle;
    cs.lpszClass = className;
    cs.lpszName = windowName;
    cs.style = static_cast<LONG>(style);
    cs.x = x; cs.y = y; cs.cx = cx; cs.cy = cy;
    cs.hwndParent = parent;
    cs.hMenu = idOrMenu;
    cs.lpCreateParams = param;
    // PreCreateWindow may change any field of cs, including the class. When it refuses,
    // PostNcDestroy still runs as if the window had been destroyed, so objects that delete
    // themselves there are freed on this path too.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // A null class falls back to a registered class with double-click messages and the arrow
    // cursor.
    if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    HWND h = qv::WindowManager::Get().Create(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x,
                                             cs.y, cs.cx, cs.cy, cs.hwndParent,
                                             static_cast<UINT>(reinterpret_cast<uintptr_t>(cs.hMenu)), cs.lpCreateParams, this);
    // On failure the object is left with no handle.
    if (!h) {
        m_hWnd = nullptr;
        return FALSE;
    }
    // A window made by its object is that object's from the start, as one subclassed later is.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    // FALSE with no window. Success here does not unbind the object; that happens when OnNcDestroy
    // runs.
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

// Default() must run before the handle is dropped, because DefWindowProc needs m_hWnd to reach the
// class procedure. PostNcDestroy comes last, after the entry no longer points here, so it may
// delete the object.
void CWnd::OnNcDestroy() {
    // The main window going away ends the application's message loop.
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }
    Default();
    HWND h = m_hWnd;
    if (qv::Window* w = qv::WindowManager::Get().Find(h))
        if (w->cwnd == this) w->cwnd = nullptr;
    m_hWnd = nullptr;
    PostNcDestroy();
}

// ---- messages ----

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // The result stays 0 only when the map handled the message without setting one; unhandled
    // messages take the class procedure's result.
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Goes to the class procedure of the window itself through the window manager, never to
    // another CWnd.
    return qv::WindowManager::Get().CallClassProc(m_hWnd, message, wParam, lParam);
}

// Replays the message recorded by DispatchToCWnd, whatever arguments the calling handler was
// given. Outside any DispatchToCWnd the slot is all zero, so message 0 is sent to this window's
// class procedure.
LRESULT CWnd::Default() { return DefWindowProc(t_lastMsg.message, t_lastMsg.wParam, t_lastMsg.lParam); }

// Points at the thread's slot, whose contents change with the next dispatch; copy the MSG to keep
// it.
const MSG* CWnd::GetCurrentMessage() const { return &t_lastMsg; }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            // A handled command always answers 1.
            if (result) *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        // A null NMHDR is treated as unhandled, before OnNotify can dereference it.
        if (nm && OnNotify(wParam, lParam, &r)) {
            if (result) *result = r;
            return TRUE;
        }
        return FALSE;
    }
    // Messages a control sends its parent go back to the control first, where MFC reflects them.
    HWND child = nullptr;
    // lParam names the sending control for these messages. It is zero for scroll messages from the
    // window's own standard scroll bars, so those are never reflected.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) child = reinterpret_cast<HWND>(lParam);
    else if (message == WM_DRAWITEM && lParam) child = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
    else if ((message == WM_HSCROLL || message == WM_VSCROLL) && lParam) child = reinterpret_cast<HWND>(lParam);
    // ReflectLastMsg reads the message from the thread slot rather than these arguments; they
    // agree when this call came through DispatchToCWnd.
    if (child && ReflectLastMsg(child, &r)) {
        if (result) *result = r;
        return TRUE;
    }
    UINT lookup = message;
    // The seven WM_CTLCOLOR* messages share one map entry under WM_CTLCOLOR. For example,
    // WM_CTLCOLOREDIT (0x0133) minus WM_CTLCOLORMSGBOX (0x0132) leaves 1 in r, the CTLCOLOR_EDIT
    // code.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookup = WM_CTLCOLOR;
        r = static_cast<LRESULT>(message - WM_CTLCOLORMSGBOX);  // handed to the thunk as nCtlColor
    }
    // Ordinary messages are looked up by message alone, with code and id 0.
    const AFX_MSGMAP_ENTRY* e = FindEntry(lookup, 0, 0);
    if (!e) return FALSE;
    // A thunk returning FALSE counts as unhandled, and WindowProc then calls DefWindowProc.
    if (!e->pfn(this, wParam, lParam, &r)) return FALSE;
    if (result) *result = r;
    return TRUE;
}

// Only a child with an attached object is asked; temporaries never are. The result is written only
// when the child handled the message.
BOOL CWnd::ReflectLastMsg(HWND child, LRESULT* result) {
    CWnd* c = FromHandlePermanent(child);
    if (!c) return FALSE;
    LRESULT r = 0;
    BOOL handled = c->OnChildNotify(t_lastMsg.message, t_lastMsg.wParam, t_lastMsg.lParam, &r);
    if (handled && result) *result = r;
    return handled;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // By default a control answers from its own map's reflected entries.
    return ReflectChildNotify(message, wParam, lParam, result);
}

// Reflected entries are keyed by WM_REFLECT_BASE plus the message. WM_COMMAND entries match on the
// notification code HIWORD(wParam), WM_NOTIFY entries on the NMHDR code (lParam must point to an
// NMHDR here), and any other message on message alone.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT r = 0;
    const AFX_MSGMAP_ENTRY* e = nullptr;
    switch (message) {
    case WM_COMMAND: e = FindEntry(WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0); break;
    case WM_NOTIFY: e = FindEntry(WM_REFLECT_BASE + WM_NOTIFY, reinterpret_cast<NMHDR*>(lParam)->code, 0); break;
    case WM_DRAWITEM: e = FindEntry(WM_REFLECT_BASE + WM_DRAWITEM, 0, 0); break;
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            e = FindEntry(WM_REFLECT_BASE + WM_CTLCOLOR, 0, 0);
            r = static_cast<LRESULT>(message - WM_CTLCOLORMSGBOX);
            if (!e) return FALSE;
            // The thunk's return value is not used here; only the brush it leaves in r decides.
            e->pfn(this, wParam, lParam, &r);
            // A reflected colour handler that gives no brush leaves the parent to answer.
            if (!r) return FALSE;
            if (result) *result = r;
            return TRUE;
        }
        e = FindEntry(WM_REFLECT_BASE + message, 0, 0);
        break;
    }
    if (!e) return FALSE;
    if (!e->pfn(this, wParam, lParam, &r)) return FALSE;
    if (result) *result = r;
    return TRUE;
}

// Menu and accelerator commands carry lParam 0 and go straight to OnCmdMsg. A control's command is
// offered to that control's own object first.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT id = LOWORD(wParam);
    int code = HIWORD(wParam);
    HWND control = reinterpret_cast<HWND>(lParam);
    if (control && ReflectLastMsg(control)) return TRUE;  // the control handled its own notification
    return OnCmdMsg(id, code, wParam, lParam);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    // lParam must be non-null; OnWndMsg checks it before calling.
    if (nm->hwndFrom && ReflectLastMsg(nm->hwndFrom, result)) return TRUE;
    // The map chain is walked from this class to its bases, each table ending at an entry with a
    // null pfn.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != WM_NOTIFY || e->nCode != nm->code) continue;
            // The id range is inclusive: an entry for 100 to 105 matches idFrom 103. A handler
            // returning FALSE lets the search go on to later entries and base maps.
            if (nm->idFrom < e->nID || nm->idFrom > e->nLastID) continue;
            LRESULT r = 0;
            if (e->pfn(this, wParam, lParam, &r)) {
                if (result) *result = r;
                return TRUE;
            }
        }
    }
    return FALSE;
}

// Walks from the message's window up through its parents, asking each window that has an attached
// object; windows without one are passed over but still climbed through. The stop window is asked
// too before the walk ends, and a null stop walks to the top.
BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = FromHandlePermanent(h);
        if (w && w->PreTranslateMessage(msg)) return TRUE;
        if (h == stop) break;
    }
    return FALSE;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL deep) {
    // Children are taken in z order and each gets a synchronous message before its own children
    // when deep. The recursion goes through FromHandle, so children without an attached object get
    // temporary objects.
    for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        ::SendMessage(c, message, wParam, lParam);
        if (deep)
            if (CWnd* w = FromHandle(c)) w->SendMessageToDescendants(message, wParam, lParam, TRUE);
    }
}

// The brush comes from the class procedure answering the current message.
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

// ---- modal loops ----

int CWnd::RunModalLoop(DWORD) {
    // The flags argument is not used. WF_MODALLOOP marks the loop as running; clearing
    // WF_CONTINUEMODAL through EndModalLoop ends it after the current message.
    auto& wm = qv::WindowManager::Get();
    m_nFlags |= WF_CONTINUEMODAL | WF_MODALLOOP;
    HWND self = m_hWnd;
    wm.EnterModal();
    while (ContinueModal()) {
        MSG msg;
        if (wm.Peek(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT ends the modal loop with result -1 and is posted again so that the outer
            // loop ends too.
            if (msg.message == WM_QUIT) {
                // Left for the loop outside, which ends too.
                wm.PostThreadQuit(static_cast<int>(msg.wParam));
                EndModalLoop(-1);
                break;
            }
            if (!qv::PreTranslateInput(&msg)) {
                ::TranslateMessage(&msg);
                wm.Dispatch(&msg);
            } else {
                // A consumed message is never dispatched, so its payload is freed here.
                wm.FreePayloadAfterDispatch(&msg);
            }
            // The handle was captured on entry. If a message destroyed the window, the loop ends
            // and returns whatever m_nModalResult already held.
            if (!::IsWindow(self)) {
                m_nFlags &= ~WF_CONTINUEMODAL;
                break;
            }
            continue;
        }
        // The wait is bounded by the next timer due. A FALSE return means no input can ever
        // arrive.
        if (!wm.HostRef().WaitForInput(wm.NextTimerDue())) {
            // Nobody will ever answer this window: it is cancelled as a user would close it.
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            // ContinueModal is asked again so that an IDCANCEL handler that already ended the loop
            // keeps its own result.
            if (ContinueModal()) EndModalLoop(IDCANCEL);
        }
    }
    wm.LeaveModal();
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    return m_nModalResult;
}

// Only records the result and clears the flag; RunModalLoop notices at its next ContinueModal
// check, after the message being handled returns.
void CWnd::EndModalLoop(int result) {
    m_nModalResult = result;
    m_nFlags &= ~WF_CONTINUEMODAL;
}

// ---- state, text, geometry ----

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    DWORD style = GetStyle();
    // Bits in both masks end up set, since add is applied after remove. When nothing changes, the
    // style is left as it is and the call returns FALSE.
    DWORD next = (style & ~remove) | add;
    if (next == style) return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, static_cast<LONG>(next));
    // Nonzero flags, such as SWP_FRAMECHANGED, apply the new style without moving, sizing,
    // reordering or activating the window.
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Same rules as ModifyStyle, for the extended style.
BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    DWORD style = GetExStyle();
    DWORD next = (style & ~remove) | add;
    if (next == style) return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(next));
    if (flags) ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

CString CWnd::GetClassName() const {
    TCHAR buffer[256];
    // Names are cut to 255 characters. n is the count copied, 0 on failure, which gives an empty
    // string.
    int n = ::GetClassName(m_hWnd, buffer, 256);
    return CString(buffer, n);
}

void CWnd::GetWindowText(CString& text) const {
    int n = GetWindowTextLength();
    // One extra element holds the terminator: a length of 5 gives a 6-element buffer. The count
    // actually copied is used, since it can be shorter than the reported length.
    std::u16string buf(static_cast<size_t>(n) + 1, u'\0');
    int got = ::GetWindowText(m_hWnd, buf.data(), n + 1);
    text = CString(buf.c_str(), got);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    // With no child of that id, the text is emptied and 0 is returned. The child may be a
    // temporary from FromHandle.
    text.Empty();
    CWnd* c = GetDlgItem(id);
    if (!c) return 0;
    c->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetFont(CFont* font, BOOL redraw) {
    // A null font sends a null handle.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const {
    auto h = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT, 0, 0));
    // Null when the window reports no font; otherwise the wrapper comes from CFont::FromHandle.
    return h ? CFont::FromHandle(h) : nullptr;
}

// Each corner is converted as a POINT, relying on RECT holding left, top and then right, bottom.
void CWnd::ClientToScreen(LPRECT r) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&r->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<POINT*>(&r->right));
}

void CWnd::ScreenToClient(LPRECT r) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<POINT*>(&r->right));
}

BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
    // A null after gives a null insert-after handle, which is HWND_TOP.
    return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
}

// A child is centred in its parent's client area, in the coordinates SetWindowPos expects for a
// child. Any other window is centred over its owner (the alternate owner, else its parent) when
// that owner is visible and not minimised, else over the work area. It is then clamped into the
// work area: with a work area 0 to 1920, a 400-wide window and a centred x of 1700, x becomes
// min(1700, 1520) = 1520. Only the width and height of the window's own rectangle are used.
void CWnd::CenterWindow(CWnd* alternateOwner) {
    CRect mine;
    GetWindowRect(&mine);
    CRect area;
    HWND parent = ::GetParent(m_hWnd);
    bool child = (GetStyle() & WS_CHILD) != 0;
    if (child) {
        ::GetClientRect(parent, &area);
    } else {
        HWND owner = alternateOwner ? alternateOwner->m_hWnd : parent;
        if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &area);
        else ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    }
    int x = area.left + (area.Width() - mine.Width()) / 2;
    int y = area.top + (area.Height() - mine.Height()) / 2;
    if (!child) {
        CRect work;
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        // max is applied last, so a window larger than the work area is pinned to its left and top
        // edges.
        x = std::max<int>(work.left, std::min<int>(x, work.right - mine.Width()));
        y = std::max<int>(work.top, std::min<int>(y, work.bottom - mine.Height()));
    }
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::InvalidateRgn(CRgn* region, BOOL erase) {
    ::InvalidateRgn(m_hWnd, region ? static_cast<HRGN>(region->m_hObject) : nullptr, erase);
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
    return ::RedrawWindow(m_hWnd, rect, region ? static_cast<HRGN>(region->m_hObject) : nullptr, flags);
}

// A device context from GetDC or GetWindowDC has to be handed back through ReleaseDC.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* dc) {
    // A null wrapper releases nothing and returns 0. Only the raw handle is released, not the CDC
    // wrapper.
    if (!dc) return 0;
    HDC h = dc->m_hDC;
    return ::ReleaseDC(m_hWnd, h);
}

BOOL CWnd::GetScrollInfo(int bar, LPSCROLLINFO info, UINT mask) const {
    // A null record returns FALSE without a call. fMask is always overwritten by mask; cbSize is
    // left as the caller set it.
    if (!info) return FALSE;
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::GetScrollLimit(int bar) const {
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE;
    ::GetScrollInfo(m_hWnd, bar, &si);
    // The highest position the top of the page can reach is nMax - (nPage - 1). A range 0 to 99
    // with page 10 gives 90; a page of 0 counts as 1 and gives 99.
    return si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    // The box is owned by this window, with the application's name as the default caption.
    if (!caption) caption = AfxGetAppName();
    return ::MessageBox(m_hWnd, text, caption, type);
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    // A CUserException from DoDataExchange turns into FALSE; any other exception passes to the
    // caller.
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

// ---- window classes of our own making ----

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // One class is registered for each distinct combination of style, cursor, brush and icon. The
    // returned pointer stays valid because map entries are never erased and std::map nodes do not
    // move.
    static std::map<std::u16string, std::u16string> names;
    char buf[96];
    // Attributes are written in hex: style 0x8 with three null handles gives "Afx:8:0:0:0".
    std::snprintf(buf, sizeof buf, "Afx:%x:%llx:%llx:%llx", classStyle,
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(cursor)),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(background)),
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(icon)));
    std::u16string name = CString(buf).str();
    auto it = names.find(name);
    if (it != names.end()) return it->second.c_str();
    qv::WindowClassInfo info;
    info.name = name;
    info.style = classStyle;
    info.cursor = cursor;
    info.background = background;
    info.icon = icon;
    qv::RegisterWindowClass(info);
    return names.emplace(name, name).first->second.c_str();
}

// TRUE when RegisterClass returns a nonzero atom.
BOOL AfxRegisterClass(WNDCLASS* wc) { return ::RegisterClass(wc) != 0; }
