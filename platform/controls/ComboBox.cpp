// The "ComboBox" class: a drop-down list, or a drop-down with an edit field, over a popup
// "ComboLBox" list that keeps the items. Notifications follow Windows: CBN_DROPDOWN before the
// list shows; a choice with the mouse gives CBN_SELCHANGE (when it changed), CBN_SELENDOK, then
// CBN_CLOSEUP; a cancelled list CBN_SELENDCANCEL then CBN_CLOSEUP; the edit field's changes come
// as CBN_EDITUPDATE and CBN_EDITCHANGE.
#include "platform/controls/ComboMessages.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StylePainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowManager.h"

#include <algorithm>

namespace qv {

namespace {

constexpr int kEditId = 1001;   // the id Windows gives the edit field of a combo box
constexpr int kBorder = 2;
constexpr int kButtonWidth = 16;

// One instance per combo box window: WindowProc reads the style afresh, then hands each message to
// one handler. The items and the open list's highlight live in the popup list; m_sel holds the
// committed choice, which differs from the highlight only while the list is open.
class ComboBox : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleDestroy(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleWindowPosChanging(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSize(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSetText(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetText(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEnable(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleCommand(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleChar(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseWheel(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleListNotice(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleItemList(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleItemData(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleDropDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEditSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    // The low two bits hold the kind: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
    DWORD Kind() const { return m_style & 0x3; }
    bool HasEdit() const { return Kind() == CBS_DROPDOWN || Kind() == CBS_SIMPLE; }
    LRESULT List(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessage(m_list, message, wParam, lParam); }
    // The field's height follows the item height: items of 13 give 13 + 4 + 4 = 21.
    int FieldHeight() const { return m_itemHeight + 2 * kBorder + 4; }
    CRect ButtonRect(HWND h) const;
    CString ItemText(int index) const;

    void Create(HWND h, const CREATESTRUCT* cs);
    void Measure(HWND h);
    void LayoutEdit(HWND h);
    void ShowSelection(HWND h);
    int Select(HWND h, int index);
    void Drop(HWND h);
    void CloseUp(HWND h, bool chosen);
    void MoveBy(HWND h, int delta, bool toEnd = false);
    void OnEditCommand(HWND h, UINT code);
    void Paint(HWND h);

    DWORD m_style = 0;
    // The popup list that holds the items; it is a separate window, made in Create and destroyed
    // with the combo box.
    HWND m_list = nullptr;
    HWND m_edit = nullptr;
    HFONT m_font = nullptr;
    int m_sel = -1;               // the committed selection
    int m_itemHeight = 13;
    int m_droppedHeight = 100;    // the height the template gave: field and open list together
    // 0 means the list is as wide as the field; a larger value only widens it.
    int m_droppedWidth = 0;
    // True while the list is shown and holds the mouse capture.
    bool m_dropped = false;
    // Kept so that CBN_SETFOCUS and CBN_KILLFOCUS go out once each, even as focus moves between
    // the combo box and its edit field.
    bool m_focused = false;
    bool m_settingEdit = false;   // the program, not the user, is writing the edit field
};

// The arrow button inside the border on the right: a 100 by 21 client area gives 82, 2, 98, 19.
CRect ComboBox::ButtonRect(HWND h) const {
    CRect rc;
    GetClientRect(h, &rc);
    return CRect(rc.right - kBorder - kButtonWidth, rc.top + kBorder, rc.right - kBorder, rc.bottom - kBorder);
}

CString ComboBox::ItemText(int index) const {
    int n = static_cast<int>(List(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
    // An invalid index makes the list answer with a negative length, and the text is empty.
    if (n < 0) return CString();
    std::u16string buffer(static_cast<size_t>(n) + 1, u'\0');
    List(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return CString(buffer.c_str());
}

void ComboBox::Create(HWND h, const CREATESTRUCT* cs) {
    // The height from the template or CreateWindow is that of the field and the open list
    // together; Measure then cuts the window to the field's height.
    m_droppedHeight = cs->cy;
    // Scroll bar styles are meant for the list, not for the field.
    DWORD listStyle = WS_POPUP | WS_BORDER | (m_style & WS_VSCROLL) | ((m_style & CBS_SORT) ? LBS_SORT : 0);
    // The bars are hidden on the field and the style is read again, as hiding them changes the
    // style bits.
    if (m_style & (WS_VSCROLL | WS_HSCROLL)) {
        ShowScrollBar(h, SB_BOTH, FALSE);
        m_style = StyleOf(h);
    }
    // The list starts hidden at a placeholder height; Drop gives it its place and size. The combo
    // box's handle is its creation parameter.
    m_list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, u"ComboLBox", nullptr, listStyle, 0, 0,
                            cs->cx, 100, h, nullptr, nullptr, h);
    // The list belongs to the combo box itself, not only to its top-level window, so what the list
    // hears while it is open passes the combo box on its way up (PreTranslateMessage).
    if (Window* list = WindowManager::Get().FindLive(m_list)) list->owner = WindowManager::Get().FindLive(h);
    if (HasEdit()) {
        m_edit = CreateWindowEx(0, WC_EDIT, cs->lpszName, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, h,
                                reinterpret_cast<HMENU>(static_cast<uintptr_t>(kEditId)), nullptr, nullptr);
    }
    Measure(h);
}

void ComboBox::Measure(HWND h) {
    // The field's height depends on the list's item height, so it is read first, and then the
    // window and the edit field are fitted to it.
    if (m_list) m_itemHeight = static_cast<int>(List(LB_GETITEMHEIGHT));
    RECT r;
    GetWindowRect(h, &r);
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left, FieldHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutEdit(h);
}

void ComboBox::LayoutEdit(HWND h) {
    if (!m_edit) return;
    CRect rc;
    GetClientRect(h, &rc);
    CRect button = ButtonRect(h);
    // The edit field fills the space left of the button: a 100-wide client area puts the button at
    // 82 and gives the edit x = 3 and width 82 - 4 = 78.
    MoveWindow(m_edit, kBorder + 1, kBorder, std::max(0, button.left - kBorder - 2), rc.Height() - 2 * kBorder, TRUE);
}

// The field shows the selected item: in the edit field, or drawn by the control itself.
void ComboBox::ShowSelection(HWND h) {
    if (m_edit) {
        // Raised while writing the field, so OnEditCommand does not report the program's own text
        // as a user's edit.
        m_settingEdit = true;
        SetWindowText(m_edit, m_sel >= 0 ? ItemText(m_sel).GetString() : u"");
        SendMessage(m_edit, EM_SETSEL, 0, -1);
        m_settingEdit = false;
    }
    InvalidateRect(h, nullptr, FALSE);
}

int ComboBox::Select(HWND h, int index) {
    int count = static_cast<int>(List(LB_GETCOUNT));
    // Any index outside the list, -1 included, clears the selection. Select sends no notification;
    // callers acting for the user send CBN_SELCHANGE themselves.
    if (index < 0 || index >= count) index = -1;
    List(LB_SETCURSEL, static_cast<WPARAM>(index));
    m_sel = index;
    ShowSelection(h);
    return index;
}

void ComboBox::Drop(HWND h) {
    if (m_dropped) return;
    // Sent first, so the parent can fill or change the list before its height is worked out.
    NotifyParent(h, CBN_DROPDOWN);
    RECT wr;
    GetWindowRect(h, &wr);
    int count = static_cast<int>(List(LB_GETCOUNT));
    // The list takes the room the template gave below the field, shrunk to its items, plus 2 for
    // the border: drop height 100, field 21, items of 13 and 3 items give min(79, 39) + 2 = 41; 20
    // items give 79 + 2 = 81. An empty list is one item high.
    int listHeight = std::max(m_droppedHeight - FieldHeight(), m_itemHeight);
    listHeight = std::min(listHeight, std::max(1, count) * m_itemHeight) + 2;
    int width = std::max<int>(m_droppedWidth, wr.right - wr.left);
    RECT screen;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
    int top = wr.bottom;
    // The list opens above the field only when it would pass the bottom of the work area and fits
    // above; otherwise it stays below, even if cut off.
    if (top + listHeight > screen.bottom && wr.top - listHeight >= screen.top) top = wr.top - listHeight;
    List(LB_SETCURSEL, static_cast<WPARAM>(m_sel));
    SetWindowPos(m_list, HWND_TOPMOST, wr.left, top, width, listHeight, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    List(LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, m_sel)));
    m_dropped = true;
    // Clicks anywhere go to the list while it is open; one outside closes it.
    SetCapture(m_list);
    InvalidateRect(h, nullptr, FALSE);
}

void ComboBox::CloseUp(HWND h, bool chosen) {
    if (!m_dropped) return;
    // Cleared first, so a close reached again while notifying, such as from a loss of focus,
    // returns at once.
    m_dropped = false;
    if (GetCapture() == m_list) ReleaseCapture();
    ShowWindow(m_list, SW_HIDE);
    InvalidateRect(h, nullptr, FALSE);
    if (chosen) {
        // A choice is the item highlighted in the list; CBN_SELCHANGE goes out only when it
        // differs from the committed one, and always before CBN_SELENDOK.
        int index = static_cast<int>(List(LB_GETCURSEL));
        if (index != m_sel) {
            m_sel = index;
            ShowSelection(h);
            NotifyParent(h, CBN_SELCHANGE);
        }
        NotifyParent(h, CBN_SELENDOK);
    } else {
        List(LB_SETCURSEL, static_cast<WPARAM>(m_sel));
        NotifyParent(h, CBN_SELENDCANCEL);
    }
    NotifyParent(h, CBN_CLOSEUP);
}

void ComboBox::MoveBy(HWND h, int delta, bool toEnd) {
    int count = static_cast<int>(List(LB_GETCOUNT));
    if (count == 0) return;
    // toEnd jumps to the first or last item; otherwise the move is clamped to the list, and with
    // no selection any move lands on item 0. Example: 5 items, selection 3 and delta 8 give
    // clamp(11, 0, 4) = 4.
    int at = toEnd ? (delta < 0 ? 0 : count - 1) : (m_sel < 0 ? 0 : std::clamp(m_sel + delta, 0, count - 1));
    if (at == m_sel) return;
    Select(h, at);
    NotifyParent(h, CBN_SELCHANGE);
}

void ComboBox::OnEditCommand(HWND h, UINT code) {
    switch (code) {
    case EN_UPDATE:
        if (!m_settingEdit) NotifyParent(h, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        if (!m_settingEdit) NotifyParent(h, CBN_EDITCHANGE);
        break;
    case EN_SETFOCUS:
        if (!m_focused) {
            m_focused = true;
            NotifyParent(h, CBN_SETFOCUS);
        }
        break;
    case EN_KILLFOCUS: {
        HWND next = GetFocus();
        // Focus passing between the edit field and the combo box stays inside the control, so
        // there is no close and no CBN_KILLFOCUS.
        if (next == h || next == m_edit) break;
        CloseUp(h, false);
        m_focused = false;
        NotifyParent(h, CBN_KILLFOCUS);
        break;
    }
    default: break;
    }
}

LRESULT ComboBox::HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    Create(h, reinterpret_cast<LPCREATESTRUCT>(lParam));
    return 0;
}

LRESULT ComboBox::HandleDestroy(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The list is a popup, not a child, so it is destroyed here with the combo box.
    if (m_list) DestroyWindow(m_list);
    m_list = nullptr;
    return 0;
}

LRESULT ComboBox::HandleWindowPosChanging(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The height asked for is that of the open list; the control keeps the field's height.
    auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
    if (!(pos->flags & SWP_NOSIZE) && pos->cy != FieldHeight()) {
        // A larger height is kept as the drop height for the next Drop: a MoveWindow to 200 high
        // keeps 200 and still makes the window 21 high.
        if (pos->cy > FieldHeight()) m_droppedHeight = pos->cy;
        pos->cy = FieldHeight();
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ComboBox::HandleSize(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    LayoutEdit(h);
    return 0;
}

LRESULT ComboBox::HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        // The font goes to the list and the edit field without a redraw of theirs; the list's item
        // height can change with it, so the field is measured again. lParam asks for a redraw of
        // the combo box.
        m_font = reinterpret_cast<HFONT>(wParam);
        if (m_list) SendMessage(m_list, WM_SETFONT, wParam, FALSE);
        if (m_edit) SendMessage(m_edit, WM_SETFONT, wParam, FALSE);
        Measure(h);
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ComboBox::HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // While the list is open every key, Enter and Escape among them, comes to the control rather
    // than to the dialog's buttons.
    return DLGC_WANTARROWS | DLGC_WANTCHARS | (m_dropped ? DLGC_WANTALLKEYS : 0);
}

LRESULT ComboBox::HandleSetText(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    LPCTSTR text = reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : u"";
    // With an edit field the text is written there as it stands, with no CBN_EDIT notifications.
    if (m_edit) {
        m_settingEdit = true;
        SetWindowText(m_edit, text);
        m_settingEdit = false;
        return TRUE;
    }
    // Without one the text must match an item exactly, searched over the whole list; no match
    // gives CB_ERR and keeps the selection.
    int i = static_cast<int>(List(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
    if (i < 0) return CB_ERR;
    Select(h, i);
    return TRUE;
}

LRESULT ComboBox::HandleGetText(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_edit) return SendMessage(m_edit, message, wParam, lParam);
    CString text = m_sel >= 0 ? ItemText(m_sel) : CString();
    if (message == WM_GETTEXTLENGTH) return text.GetLength();
    if (!lParam || wParam == 0) return 0;
    // The copy is cut to leave room for the terminator: a selected "Monday" with wParam 4 copies
    // "Mon" and returns 3.
    int n = std::min<int>(text.GetLength(), static_cast<int>(wParam) - 1);
    auto* out = reinterpret_cast<char16_t*>(lParam);
    std::copy(text.GetString(), text.GetString() + n, out);
    out[n] = 0;
    return n;
}

LRESULT ComboBox::HandleEnable(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_edit) EnableWindow(m_edit, static_cast<BOOL>(wParam));
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

LRESULT ComboBox::HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        if (m_edit) {
            // With an edit field the focus goes on to it; CBN_SETFOCUS then comes from its
            // EN_SETFOCUS.
            SetFocus(m_edit);
            SendMessage(m_edit, EM_SETSEL, 0, -1);
            return 0;
        }
        if (!m_focused) {
            m_focused = true;
            NotifyParent(h, CBN_SETFOCUS);
        }
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        // Passing focus to the edit field takes it from the combo box at once, so this loss is
        // ignored; the edit field's EN_KILLFOCUS decides whether focus left the control.
        if (m_edit) return 0;
        CloseUp(h, false);
        m_focused = false;
        InvalidateRect(h, nullptr, FALSE);
        NotifyParent(h, CBN_KILLFOCUS);
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ComboBox::HandleCommand(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The m_edit test keeps a WM_COMMAND with no sender handle from matching the null m_edit of a
    // combo box without an edit field.
    if (reinterpret_cast<HWND>(lParam) == m_edit && m_edit) OnEditCommand(h, HIWORD(wParam));
    return 0;
}

LRESULT ComboBox::HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // While the list is open a click here only closes it, unchosen.
    if (m_dropped) {
        CloseUp(h, false);
        return 0;
    }
    if (GetFocus() != h && GetFocus() != m_edit) SetFocus(h);
    // Without an edit field a click anywhere on the field opens the list; with one only the arrow
    // button does.
    if (!m_edit || ButtonRect(h).PtInRect(p)) Drop(h);
    return 0;
}

LRESULT ComboBox::HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    UINT vk = static_cast<UINT>(wParam);
    // F4, or Alt with Up or Down, opens the list or closes it keeping the highlighted item.
    if (vk == VK_F4 || ((vk == VK_DOWN || vk == VK_UP) && (GetKeyState(VK_MENU) & 0x8000))) {
        if (m_dropped) CloseUp(h, true);
        else Drop(h);
        return 0;
    }
    if (m_dropped && vk == VK_RETURN) { CloseUp(h, true); return 0; }
    if (m_dropped && vk == VK_ESCAPE) { CloseUp(h, false); return 0; }
    // Arrows and page keys change the committed choice at once, open or closed, eight items at a
    // time for the page keys; Home and End are left alone when there is an edit field.
    switch (vk) {
    case VK_UP: MoveBy(h, -1); break;
    case VK_DOWN: MoveBy(h, 1); break;
    case VK_PRIOR: MoveBy(h, -8); break;
    case VK_NEXT: MoveBy(h, 8); break;
    case VK_HOME: if (!m_edit) MoveBy(h, -1, true); break;
    case VK_END: if (!m_edit) MoveBy(h, 1, true); break;
    default: break;
    }
    if (m_dropped) List(LB_SETCURSEL, static_cast<WPARAM>(m_sel));
    return 0;
}

LRESULT ComboBox::HandleChar(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    char16_t ch = static_cast<char16_t>(wParam);
    // Only a combo box without an edit field jumps on a typed character; control characters such
    // as Enter, Escape and Backspace are ignored.
    if (m_edit || ch < 0x20) return 0;
    // The search for an item starting with the character begins after the current one and wraps:
    // with Apple, Banana and Berry and Banana selected, typing b selects Berry.
    int i = static_cast<int>(List(LB_FINDSTRING, static_cast<WPARAM>(m_sel), reinterpret_cast<LPARAM>(CString(ch, 1).GetString())));
    if (i >= 0 && i != m_sel) {
        Select(h, i);
        NotifyParent(h, CBN_SELCHANGE);
    }
    return 0;
}

LRESULT ComboBox::HandleMouseWheel(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the combo box the user works in (it has the focus) takes the wheel as a change of
    // value; over any other the wheel goes on to what holds it, so that scrolling over a page
    // never changes a choice on the way.
    if (m_dropped) return 0;
    if (!m_focused) return DefWindowProc(h, message, wParam, lParam);
    // Wheel forward (positive delta) moves to the previous item, backward to the next, one item
    // per message.
    MoveBy(h, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? -1 : 1);
    return 0;
}

LRESULT ComboBox::HandleListNotice(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // wParam nonzero closes with the list's highlighted item chosen; zero closes as a cancel.
    case QCBM_LISTDONE: CloseUp(h, wParam != 0); return 0;
    case QCBM_LISTSELCHANGE: return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// The items live in the list.
LRESULT ComboBox::HandleItemList(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_ADDSTRING: {
        LRESULT i = List(LB_ADDSTRING, 0, lParam);
        // A sorted add at or before the selected item moves it down, so m_sel is read back from
        // the list.
        if (m_sel >= i && i >= 0) m_sel = static_cast<int>(List(LB_GETCURSEL));
        return i;
    }
    case CB_INSERTSTRING: {
        LRESULT i = List(LB_INSERTSTRING, wParam, lParam);
        if (i >= 0 && m_sel >= 0) m_sel = static_cast<int>(List(LB_GETCURSEL));
        return i;
    }
    case CB_DELETESTRING: {
        LRESULT left = List(LB_DELETESTRING, wParam);
        if (left >= 0) {
            int was = m_sel;
            m_sel = static_cast<int>(List(LB_GETCURSEL));
            // The return is the number of items left; without an edit field the shown item may
            // have changed, so the field is redrawn.
            if (was != m_sel && !m_edit) InvalidateRect(h, nullptr, FALSE);
        }
        return left;
    }
    case CB_RESETCONTENT:
        List(LB_RESETCONTENT);
        m_sel = -1;
        ShowSelection(h);
        return CB_OKAY;
    case CB_GETCOUNT: return List(LB_GETCOUNT);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ComboBox::HandleSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // While open, the highlighted item the user points at; otherwise the committed choice.
    case CB_GETCURSEL: return m_dropped ? List(LB_GETCURSEL) : m_sel;
    case CB_SETCURSEL: {
        int i = Select(h, static_cast<int>(wParam));
        // No notification is sent for a selection set by the program; an index out of range clears
        // it and gives CB_ERR.
        return i >= 0 ? i : CB_ERR;
    }
    case CB_SELECTSTRING: {
        int i = static_cast<int>(List(LB_FINDSTRING, wParam, lParam));
        if (i < 0) return CB_ERR;
        return Select(h, i);
    }
    case CB_FINDSTRING: return List(LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return List(LB_FINDSTRINGEXACT, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ComboBox::HandleItemData(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_GETLBTEXT: return List(LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return List(LB_GETTEXTLEN, wParam);
    case CB_GETITEMDATA: return List(LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA: return List(LB_SETITEMDATA, wParam, lParam);
    // An index of -1 asks for the field's height; every item shares one height.
    case CB_GETITEMHEIGHT: return static_cast<int>(wParam) == -1 ? FieldHeight() : m_itemHeight;
    case CB_SETITEMHEIGHT:
        if (static_cast<int>(wParam) == -1) return CB_OKAY;
        // The height comes in lParam and goes to the list with wParam 0; the field is then
        // measured again.
        List(LB_SETITEMHEIGHT, 0, lParam);
        Measure(h);
        return CB_OKAY;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ComboBox::HandleDropDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_SHOWDROPDOWN:
        if (wParam) Drop(h);
        else CloseUp(h, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return m_dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        if (!lParam) return CB_ERR;
        RECT wr;
        GetWindowRect(h, &wr);
        // Screen coordinates of the field and its open list together: top at the window's top,
        // height the larger of the drop height and the field's.
        wr.bottom = wr.top + std::max(m_droppedHeight, FieldHeight());
        wr.right = wr.left + std::max<int>(m_droppedWidth, wr.right - wr.left);
        *reinterpret_cast<RECT*>(lParam) = wr;
        return CB_OKAY;
    }
    case CB_SETDROPPEDWIDTH: {
        m_droppedWidth = static_cast<int>(wParam);
        RECT wr;
        GetWindowRect(h, &wr);
        return std::max<int>(m_droppedWidth, wr.right - wr.left);
    }
    case CB_GETDROPPEDWIDTH: {
        RECT wr;
        GetWindowRect(h, &wr);
        return std::max<int>(m_droppedWidth, wr.right - wr.left);
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ComboBox::HandleEditSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_GETEDITSEL:
        if (!m_edit) return CB_ERR;
        return SendMessage(m_edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (!m_edit) return CB_ERR;
        // Start and end come as signed 16-bit words, so -1 stays -1: MAKELPARAM(0, -1) selects all
        // of the text.
        SendMessage(m_edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                    static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case CB_LIMITTEXT:
        if (!m_edit) return CB_ERR;
        SendMessage(m_edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ComboBox::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ComboBox::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read every message, so Kind and HasEdit see a style changed after creation.
    m_style = StyleOf(h);
    switch (message) {
    case WM_CREATE: return HandleCreate(h, message, wParam, lParam);
    case WM_DESTROY: return HandleDestroy(h, message, wParam, lParam);
    case WM_WINDOWPOSCHANGING: return HandleWindowPosChanging(h, message, wParam, lParam);
    case WM_SIZE: return HandleSize(h, message, wParam, lParam);
    case WM_SETFONT:
    case WM_GETFONT: return HandleFont(h, message, wParam, lParam);
    case WM_GETDLGCODE: return HandleGetDlgCode(h, message, wParam, lParam);
    case WM_SETTEXT: return HandleSetText(h, message, wParam, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return HandleGetText(h, message, wParam, lParam);
    case WM_ENABLE: return HandleEnable(h, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return HandleFocus(h, message, wParam, lParam);
    case WM_COMMAND: return HandleCommand(h, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return HandleButtonDown(h, message, wParam, lParam);
    case WM_KEYDOWN: return HandleKeyDown(h, message, wParam, lParam);
    case WM_CHAR: return HandleChar(h, message, wParam, lParam);
    case WM_MOUSEWHEEL: return HandleMouseWheel(h, message, wParam, lParam);
    case QCBM_LISTDONE:
    case QCBM_LISTSELCHANGE: return HandleListNotice(h, message, wParam, lParam);
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_GETCOUNT: return HandleItemList(h, message, wParam, lParam);
    case CB_GETCURSEL:
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: return HandleSelection(h, message, wParam, lParam);
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN:
    case CB_GETITEMDATA:
    case CB_SETITEMDATA:
    case CB_GETITEMHEIGHT:
    case CB_SETITEMHEIGHT: return HandleItemData(h, message, wParam, lParam);
    case CB_SHOWDROPDOWN:
    case CB_GETDROPPEDSTATE:
    case CB_GETDROPPEDCONTROLRECT:
    case CB_SETDROPPEDWIDTH:
    case CB_GETDROPPEDWIDTH: return HandleDropDown(h, message, wParam, lParam);
    case CB_GETEDITSEL:
    case CB_SETEDITSEL:
    case CB_LIMITTEXT: return HandleEditSelection(h, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT: return HandlePaint(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

void ComboBox::Paint(HWND h) {
    bool enabled = IsWindowEnabled(h) != FALSE;
    ControlPaint paint(h, m_font, m_edit ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
    CDC& dc = paint.dc();
    CRect rc = paint.client();
    CRect inside = StylePainter::PaintSunkenBorder(dc, rc);
    if (enabled) paint.FillBackground(inside);
    else dc.FillSolidRect(&inside, GetSysColor(COLOR_BTNFACE));
    CRect button = ButtonRect(h);
    StylePainter::PaintArrowButton(dc, button, 1, m_dropped, enabled);
    // The edit field draws its own text; the rest is only for a combo box without one.
    if (m_edit) return;
    CRect field(inside.left + 1, inside.top + 1, button.left - 1, inside.bottom - 1);
    bool focusLook = m_focused && !m_dropped;
    if (focusLook) dc.FillSolidRect(&field, GetSysColor(COLOR_HIGHLIGHT));
    CRect text = field;
    text.left += 2;
    if (!enabled) dc.SetTextColor(GetSysColor(COLOR_GRAYTEXT));
    else if (focusLook) dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc.SetBkMode(TRANSPARENT);
    if (m_sel >= 0) dc.DrawText(ItemText(m_sel), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (focusLook) StylePainter::PaintFocusRect(dc, field);
}

}  // namespace

// CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK, which opens or closes the list
// like a single click.
void RegisterComboBoxClass() { RegisterControlClass<ComboBox>(WC_COMBOBOX, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qv
