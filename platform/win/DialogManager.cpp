// The dialog manager: the "#32770" window procedure and keyboard navigation between controls.
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowManager.h"

#include <vector>

namespace {

using qv::Window;
using qv::WindowManager;

bool Navigable(HWND c) {
    DWORD style = static_cast<DWORD>(GetWindowLongPtr(c, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

HWND FirstTabStop(HWND dialog) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (Navigable(c) && (GetWindowLongPtr(c, GWL_STYLE) & WS_TABSTOP)) return c;
    return nullptr;
}

// The direct child of the dialog that holds h.
HWND DialogChild(HWND dialog, HWND h) {
    while (h && GetParent(h) != dialog) {
        if (!(GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD)) return nullptr;
        h = GetParent(h);
    }
    return h;
}

// A window whose controls join the tab order of the dialog around it, in its place.
bool ControlParent(HWND c) { return (GetWindowLongPtr(c, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0; }

// The windows of the dialog's tab order: its children, with the controls of each shown control
// parent in place of it.
void CollectTabOrder(HWND parent, std::vector<HWND>& out) {
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!ControlParent(c)) out.push_back(c);
        else if (Navigable(c)) CollectTabOrder(c, out);
    }
}

// A control parent inside a dialog: that dialog moves the focus through both with Tab.
bool JoinsOuterDialog(HWND dialog) {
    if (!ControlParent(dialog)) return false;
    for (HWND h = dialog; GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD;) {
        h = GetParent(h);
        if (!h) return false;
        Window* w = WindowManager::Get().FindLive(h);
        if (w && w->wndClass && w->wndClass->name.CompareNoCase(u"#32770") == 0) return true;
        if (!ControlParent(h)) return false;
    }
    return false;
}

UINT DlgCode(HWND c, MSG* msg) {
    return c ? static_cast<UINT>(SendMessage(c, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg))) : 0;
}

}  // namespace

namespace qv {

// A push button that takes the focus in a dialog becomes its default button for the time being;
// when the focus goes to anything else, the dialog's own default button (DM_GETDEFID) is it again.
void DialogFocusMoved(HWND focus) {
    HWND dialog = ::GetParent(focus);
    if (!dialog || !(::GetWindowLongPtr(focus, GWL_STYLE) & WS_CHILD)) return;
    const WindowClassInfo* cls = WindowManager::Get().FindLive(dialog) ? WindowManager::Get().FindLive(dialog)->wndClass : nullptr;
    if (!cls || cls->name.CompareNoCase(u"#32770") != 0) return;
    UINT code = DlgCode(focus, nullptr);
    HWND newDefault = nullptr;
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        newDefault = focus;
    } else {
        LRESULT def = ::SendMessage(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID) newDefault = ::GetDlgItem(dialog, LOWORD(static_cast<DWORD_PTR>(def)));
    }
    for (HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        UINT cc = DlgCode(c, nullptr);
        if ((cc & DLGC_DEFPUSHBUTTON) && c != newDefault) ::SendMessage(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (newDefault && (DlgCode(newDefault, nullptr) & DLGC_UNDEFPUSHBUTTON))
        ::SendMessage(newDefault, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

}  // namespace qv

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> kids;
    CollectTabOrder(dialog, kids);
    if (kids.empty()) return nullptr;
    const size_t n = kids.size();
    // The control's place: its own, or that of the window of the order that holds it.
    size_t start = previous ? 0 : n - 1;
    for (size_t i = 0; control && i < n; ++i)
        if (kids[i] == control || IsChild(kids[i], control)) {
            start = i;
            break;
        }
    for (size_t k = 1; k <= n; ++k) {
        size_t i = previous ? (start + n - k) % n : (start + k) % n;
        if (Navigable(kids[i]) && (GetWindowLongPtr(kids[i], GWL_STYLE) & WS_TABSTOP)) return kids[i];
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> kids;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
    control = DialogChild(dialog, control);
    size_t pos = kids.size();
    for (size_t i = 0; i < kids.size(); ++i)
        if (kids[i] == control) pos = i;
    if (pos == kids.size()) return nullptr;
    // The group runs from the last WS_GROUP at or before the control to the next WS_GROUP.
    size_t first = pos;
    while (first > 0 && !(GetWindowLongPtr(kids[first], GWL_STYLE) & WS_GROUP)) --first;
    size_t last = pos + 1;
    while (last < kids.size() && !(GetWindowLongPtr(kids[last], GWL_STYLE) & WS_GROUP)) ++last;
    size_t n = last - first;
    for (size_t k = 1; k <= n; ++k) {
        size_t i = first + (previous ? (pos - first + n - k) % n : (pos - first + k) % n);
        if (Navigable(kids[i])) return kids[i];
    }
    return control;
}

LRESULT DefDlgProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = WindowManager::Get().FindLive(h);
    if (!w) return DefWindowProc(h, message, wParam, lParam);
    switch (message) {
    case WM_SETFONT:
        w->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_ERASEBKGND: {
        // The dialog asks itself for its background (WM_CTLCOLORDLG), so OnCtlColor can colour it.
        auto brush = reinterpret_cast<HBRUSH>(SendMessage(h, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(h)));
        if (!brush) return DefWindowProc(h, message, wParam, lParam);
        RECT r;
        GetClientRect(h, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return TRUE;
    }
    case DM_GETDEFID: return w->defId ? MAKELRESULT(w->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        w->defId = static_cast<UINT>(wParam);
        return TRUE;
    case WM_CLOSE:
        SendMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(h, IDCANCEL)));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(h, focus)) w->lastFocus = focus;
        } else {
            HWND target = (w->lastFocus && IsWindow(w->lastFocus) && IsChild(h, w->lastFocus)) ? w->lastFocus : FirstTabStop(h);
            HWND focus = GetFocus();
            if (!focus || (focus != h && !IsChild(h, focus))) SetFocus(target ? target : h);
        }
        return 0;
    case WM_SETFOCUS: {
        HWND target = (w->lastFocus && IsWindow(w->lastFocus) && IsChild(h, w->lastFocus)) ? w->lastFocus : FirstTabStop(h);
        if (target) SetFocus(target);
        return 0;
    }
    case WM_NEXTDLGCTL: {
        HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(h, GetFocus(), wParam != 0);
        if (next) SetFocus(next);
        return 0;
    }
    default: return DefWindowProc(h, message, wParam, lParam);
    }
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR) return FALSE;
    HWND focus = GetFocus();
    UINT code = DlgCode(msg->hwnd, msg);
    if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) return FALSE;
    UINT key = static_cast<UINT>(msg->wParam);
    if (msg->message == WM_CHAR) {
        // The characters of the navigation keys are eaten; the key-downs did the work.
        if ((key == u'\t' && !(code & DLGC_WANTTAB)) || key == u'\r' || key == 0x1B) return TRUE;
        return FALSE;
    }
    switch (key) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB) return FALSE;
        if (JoinsOuterDialog(dialog)) return FALSE;
        HWND next = GetNextDlgTabItem(dialog, focus, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        if (next) {
            SetFocus(next);
            // A field reached with Tab has all its text selected, ready to be typed over.
            if (DlgCode(next, nullptr) & DLGC_HASSETSEL) SendMessage(next, EM_SETSEL, 0, -1);
        }
        return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS) return FALSE;
        HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
        if (next && next != focus) {
            SetFocus(next);
            if (DlgCode(next, nullptr) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
        }
        return TRUE;
    }
    case VK_RETURN: {
        UINT focusCode = DlgCode(focus, nullptr);
        if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focus)) {
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED), reinterpret_cast<LPARAM>(focus));
            return TRUE;
        }
        LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
        int id = HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID ? LOWORD(static_cast<DWORD_PTR>(def)) : IDOK;
        HWND button = GetDlgItem(dialog, id);
        if (!button || IsWindowEnabled(button))
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
        return TRUE;
    }
    case VK_ESCAPE: {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return TRUE;
    }
    default: return FALSE;
    }
}
