/*
 * Builds the TOOLINFOW that names a tool and sends it to the tooltip window: AddTool chooses
 * between a whole-window tool and an area of a window, and every later call names the tool again
 * through FillIn. The resource-string overloads load the text into a CString and hand it to the
 * string overloads.
 */
#include "platform/controls/CToolTipCtrl.h"

#include "platform/win/CWinApp.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    // A zero-size popup that never takes activation and stays above other windows; the parent's
    // window becomes its owner.
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, TOOLTIPS_CLASS, nullptr, WS_POPUP | style, 0, 0, 0, 0,
                    parent ? parent->GetSafeHwnd() : nullptr, nullptr);
}

// The tool as Windows names it: a whole window is known by its handle, held by its parent;
// a rectangle or an id belongs to the window itself.
void CToolTipCtrl::FillIn(TOOLINFOW& info, CWnd* wnd, UINT_PTR toolId) {
    HWND h = wnd ? wnd->GetSafeHwnd() : nullptr;
    if (toolId == 0) {
        // Example: for a button in a dialog, hwnd is the dialog and uId the button's handle; a
        // window with no parent stands as its own hwnd.
        info.hwnd = ::GetParent(h) ? ::GetParent(h) : h;
        info.uFlags |= TTF_IDISHWND;
        info.uId = reinterpret_cast<UINT_PTR>(h);
    } else {
        info.hwnd = h;
        info.uId = toolId;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, LPCTSTR text, LPCRECT toolRect, UINT_PTR toolId) {
    if (!wnd) return FALSE;
    TOOLINFOW info;
    // With a rectangle or an id the tool is an area of wnd's client coordinates, the whole client
    // rectangle when none is given.
    if (toolRect || toolId) {
        info.hwnd = wnd->GetSafeHwnd();
        info.uId = toolId;
        if (toolRect) info.rect = *toolRect;
        else ::GetClientRect(info.hwnd, &info.rect);
    } else {
        FillIn(info, wnd, 0);
    }
    info.lpszText = const_cast<LPTSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

BOOL CToolTipCtrl::AddTool(CWnd* wnd, UINT textId, LPCRECT toolRect, UINT_PTR toolId) {
    CString text;
    text.LoadString(textId);
    return AddTool(wnd, text.GetString(), toolRect, toolId);
}

void CToolTipCtrl::DelTool(CWnd* wnd, UINT_PTR toolId) {
    TOOLINFOW info;
    FillIn(info, wnd, toolId);
    SendMessage(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId) {
    TOOLINFOW info;
    FillIn(info, wnd, toolId);
    info.lpszText = const_cast<LPTSTR>(text);
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT textId, CWnd* wnd, UINT_PTR toolId) {
    CString text;
    text.LoadString(textId);
    UpdateTipText(text.GetString(), wnd, toolId);
}

void CToolTipCtrl::SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect) {
    TOOLINFOW info;
    FillIn(info, wnd, toolId);
    if (rect) info.rect = *rect;
    SendMessage(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::GetText(CString& text, CWnd* wnd, UINT_PTR toolId) const {
    TOOLINFOW info;
    FillIn(info, wnd, toolId);
    // Text longer than 1023 characters is cut off; the buffer starts zeroed, so a tool with no
    // text gives an empty string.
    char16_t buffer[1024] = {};
    info.lpszText = buffer;
    SendMessage(TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&info));
    text = buffer;
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFOW& info, CWnd* wnd, UINT_PTR toolId) const {
    FillIn(info, wnd, toolId);
    return static_cast<BOOL>(SendMessage(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
}
