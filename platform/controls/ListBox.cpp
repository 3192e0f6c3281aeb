// The "ListBox" class (single selection, sorted or not, item data, LBN_ notifications with
// LBS_NOTIFY) and "ComboLBox", the same list as the popup of a combo box: there the selection
// follows the mouse and a click ends the choice, which the combo box is told about.
#include "platform/controls/ComboMessages.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StylePainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// One row of the list: its text, and the caller's value set with LB_SETITEMDATA, which is 0 until
// then.
struct Item {
    CString text;
    ULONG_PTR data = 0;
};

// The window procedure behind both registered list classes; m_popup selects the combo box popup
// behaviour. The list's state is m_items, m_sel and m_top, and the handlers follow a change to
// them with UpdateScrollBar and InvalidateRect where it alters what is shown.
class ListBox : public WindowProcedure {
public:
    // popup is fixed for the window's life by the class the window was created from.
    explicit ListBox(bool popup) : m_popup(popup) {}
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSize(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleItemList(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleItemData(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFind(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleDoubleClick(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleChar(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEnable(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseActivate(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    int Insert(HWND h, int at, const CString& text);
    int Find(int after, const CString& text, bool exact) const;
    void SetSel(HWND h, int index, bool byUser);
    void Notify(HWND h, UINT code);
    int VisibleRows(HWND h) const;
    int ItemAt(HWND h, CPoint p) const;
    void EnsureVisible(HWND h, int index);
    void SetTop(HWND h, int top);
    void UpdateScrollBar(HWND h);
    void OnKey(HWND h, UINT vk);
    void OnVScroll(HWND h, UINT code);
    void Paint(HWND h);

    bool m_popup;
    HWND m_combo = nullptr;   // the combo box this list drops down from
    std::vector<Item> m_items;
    HFONT m_font = nullptr;
    // Index of the selected item, -1 for none; insertions and deletions keep it pointing at the
    // same item.
    int m_sel = -1;
    // Index of the first visible row, kept by SetTop within 0..Count() - VisibleRows().
    int m_top = 0;
    int m_itemHeight = 0;   // 0 until known from the font
    bool m_focused = false;
    // A button is down and moving the mouse over an item selects it.
    bool m_tracking = false;
    bool m_scrollable = false;   // made with WS_VSCROLL: the bar comes and goes with the need
};

// Row height is the font's text height plus 3 pixels, never less than 13: tmHeight 16 gives 19,
// tmHeight 8 gives 13.
int ItemHeightFor(HWND h, HFONT font) {
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, ControlFont(font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    return std::max<int>(tm.tmHeight + 3, 13);
}

// Outside a popup, a code reaches the parent only when the list has LBS_NOTIFY. In a popup only
// LBN_SELCHANGE goes anywhere, to the combo box with the new index; focus and double-click codes
// are dropped.
void ListBox::Notify(HWND h, UINT code) {
    if (m_popup) {
        // The combo box that owns this list turns it into its own notification.
        if (m_combo && code == LBN_SELCHANGE) SendMessage(m_combo, QCBM_LISTSELCHANGE, static_cast<WPARAM>(m_sel), 0);
        return;
    }
    if (StyleOf(h) & LBS_NOTIFY) NotifyParent(h, code);
}

// An index below 0 or past the end appends. A selection at or after the insertion point moves down
// with its item. Returns the index used.
int ListBox::Insert(HWND h, int at, const CString& text) {
    if (at < 0 || at > Count()) at = Count();
    m_items.insert(m_items.begin() + at, Item{text, 0});
    if (m_sel >= at) ++m_sel;
    UpdateScrollBar(h);
    InvalidateRect(h, nullptr, TRUE);
    return at;
}

// Case-insensitive search that starts after `after` and wraps, so each item is tried once: with 5
// items and after = 2 the order is 3, 4, 0, 1, 2, and after = -1 or out of range starts at 0. With
// exact the whole text must match, otherwise text must be a prefix of the item. LB_ERR on an empty
// list or no match.
int ListBox::Find(int after, const CString& text, bool exact) const {
    int n = Count();
    if (n == 0) return LB_ERR;
    int start = (after < 0 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        const CString& t = m_items[static_cast<size_t>(i)].text;
        if (exact ? t.CompareNoCase(text) == 0 : (t.GetLength() >= text.GetLength() && t.Left(text.GetLength()).CompareNoCase(text) == 0))
            return i;
    }
    return LB_ERR;
}

// Only whole rows count, and at least 1: a client height of 100 with rows of 19 gives 5.
int ListBox::VisibleRows(HWND h) const {
    RECT rc;
    GetClientRect(h, &rc);
    return std::max(1, static_cast<int>((rc.bottom - rc.top) / std::max(1, m_itemHeight)));
}

// The item under a client point, or -1 outside the client area or below the last item.
int ListBox::ItemAt(HWND h, CPoint p) const {
    RECT rc;
    GetClientRect(h, &rc);
    if (p.x < rc.left || p.x >= rc.right || p.y < rc.top || p.y >= rc.bottom) return -1;
    int i = m_top + p.y / std::max(1, m_itemHeight);
    return Valid(i) ? i : -1;
}

// The top is clamped so the last page is full: with 25 items and 10 rows it stays in 0..15. When
// the clamped value equals the current one nothing is redrawn.
void ListBox::SetTop(HWND h, int top) {
    int maxTop = std::max(0, Count() - VisibleRows(h));
    top = std::clamp(top, 0, maxTop);
    if (top == m_top) return;
    m_top = top;
    UpdateScrollBar(h);
    InvalidateRect(h, nullptr, TRUE);
}

void ListBox::EnsureVisible(HWND h, int index) {
    if (!Valid(index)) return;
    int rows = VisibleRows(h);
    if (index < m_top) SetTop(h, index);
    else if (index >= m_top + rows) SetTop(h, index - rows + 1);
}

// Only lists created with WS_VSCROLL manage a bar.
void ListBox::UpdateScrollBar(HWND h) {
    if (!m_scrollable) return;
    // The bar shows only when the items do not fit, unless asked to stay.
    bool need = Count() > VisibleRows(h) || (StyleOf(h) & LBS_DISABLENOSCROLL);
    ShowScrollBar(h, SB_VERT, need);
    if (!need) return;
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // A range of 0..Count()-1 with a page of VisibleRows() lets the thumb reach the same tops
    // SetTop allows: 25 items and 10 rows give positions 0..15.
    si.nMax = std::max(0, Count() - 1);
    si.nPage = static_cast<UINT>(VisibleRows(h));
    si.nPos = m_top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// An out-of-range index clears the selection; setting the current index does nothing. Only byUser
// changes send LBN_SELCHANGE, so LB_SETCURSEL and LB_SELECTSTRING change the selection quietly.
void ListBox::SetSel(HWND h, int index, bool byUser) {
    if (!Valid(index)) index = -1;
    if (index == m_sel) return;
    m_sel = index;
    EnsureVisible(h, index);
    InvalidateRect(h, nullptr, TRUE);
    if (byUser) Notify(h, LBN_SELCHANGE);
}

// With no selection every arrow goes to item 0. Page keys move one row less than a page, so one
// row stays in view: 10 rows and selection 20 give 11 for Page Up. The result is clamped to the
// list and reported as a user change; other keys do nothing.
void ListBox::OnKey(HWND h, UINT vk) {
    if (Count() == 0) return;
    int rows = VisibleRows(h);
    int at = m_sel < 0 ? 0 : m_sel;
    switch (vk) {
    case VK_UP:
    case VK_LEFT: at = m_sel < 0 ? 0 : at - 1; break;
    case VK_DOWN:
    case VK_RIGHT: at = m_sel < 0 ? 0 : at + 1; break;
    case VK_PRIOR: at -= rows - 1; break;
    case VK_NEXT: at += rows - 1; break;
    case VK_HOME: at = 0; break;
    case VK_END: at = Count() - 1; break;
    default: return;
    }
    SetSel(h, std::clamp(at, 0, Count() - 1), true);
}

// The low word of code is the request; the thumb messages carry their position in the high word.
// SB_BOTTOM passes Count(), which SetTop clamps to the last full page.
void ListBox::OnVScroll(HWND h, UINT code) {
    int rows = VisibleRows(h);
    switch (LOWORD(code)) {
    case SB_LINEUP: SetTop(h, m_top - 1); break;
    case SB_LINEDOWN: SetTop(h, m_top + 1); break;
    case SB_PAGEUP: SetTop(h, m_top - rows); break;
    case SB_PAGEDOWN: SetTop(h, m_top + rows); break;
    case SB_TOP: SetTop(h, 0); break;
    case SB_BOTTOM: SetTop(h, Count()); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(h, HIWORD(code)); break;
    default: break;
    }
}

LRESULT ListBox::HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read once at creation; a later style change does not switch the bar's management on or off.
    m_scrollable = (StyleOf(h) & WS_VSCROLL) != 0;
    UpdateScrollBar(h);
    // A popup gets its combo box through the creation parameter; Notify and the QCBM_LISTDONE
    // messages go to this handle.
    if (m_popup) m_combo = static_cast<HWND>(reinterpret_cast<LPCREATESTRUCT>(lParam)->lpCreateParams);
    return 0;
}

LRESULT ListBox::HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // A new font gives a new row height, replacing one set with LB_SETITEMHEIGHT.
        m_itemHeight = ItemHeightFor(h, m_font);
        UpdateScrollBar(h);
        // lParam is WM_SETFONT's redraw flag.
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The list keeps arrow keys and typed characters that a dialog would otherwise take for
    // navigation.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT ListBox::HandleSize(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The bar first, then the top is clamped again for the new number of rows, so enlarging a list
    // scrolled to its end pulls the last page back into full view.
    UpdateScrollBar(h); SetTop(h, m_top);
    return 0;
}

LRESULT ListBox::HandleItemList(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        CString text(reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : u"");
        int at = message == LB_INSERTSTRING ? static_cast<int>(wParam) : Count();
        // With LBS_SORT an added string goes after the last item comparing less or equal,
        // case-insensitively, so equal texts keep their order of adding: "banana" added to
        // "apple", "Cherry" lands at index 1. LB_INSERTSTRING never sorts.
        if (message == LB_ADDSTRING && (StyleOf(h) & LBS_SORT)) {
            at = 0;
            while (at < Count() && m_items[static_cast<size_t>(at)].text.CompareNoCase(text) <= 0) ++at;
        }
        // Only an index past the end is refused; a negative index such as -1 reaches Insert, which
        // appends.
        if (message == LB_INSERTSTRING && static_cast<int>(wParam) > Count()) return LB_ERR;
        return Insert(h, at, text);
    }
    case LB_DELETESTRING: {
        int i = static_cast<int>(wParam);
        if (!Valid(i)) return LB_ERR;
        m_items.erase(m_items.begin() + i);
        // Deleting the selected item leaves no selection, without LBN_SELCHANGE; the message
        // returns the remaining count.
        if (m_sel == i) m_sel = -1;
        else if (m_sel > i) --m_sel;
        // Clamped again so a list scrolled to its end shows no blank rows after the deletion.
        SetTop(h, m_top);
        UpdateScrollBar(h);
        InvalidateRect(h, nullptr, TRUE);
        return Count();
    }
    case LB_RESETCONTENT:
        m_items.clear();
        m_sel = -1;
        m_top = 0;
        UpdateScrollBar(h);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case LB_GETCOUNT: return Count();
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::HandleSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_SETCURSEL: {
        int i = static_cast<int>(wParam);
        SetSel(h, i, false);
        // An invalid index clears the selection and returns LB_ERR.
        return Valid(i) ? i : LB_ERR;
    }
    case LB_GETCURSEL: return m_sel;
    // 1 for the selected item, 0 for any other valid index, LB_ERR for an invalid one.
    case LB_GETSEL: return Valid(static_cast<int>(wParam)) ? (static_cast<int>(wParam) == m_sel) : LB_ERR;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::HandleItemData(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_GETTEXTLEN: {
        int i = static_cast<int>(wParam);
        return Valid(i) ? m_items[static_cast<size_t>(i)].text.GetLength() : LB_ERR;
    }
    case LB_GETTEXT: {
        int i = static_cast<int>(wParam);
        if (!Valid(i) || !lParam) return LB_ERR;
        const CString& t = m_items[static_cast<size_t>(i)].text;
        auto* out = reinterpret_cast<char16_t*>(lParam);
        // The caller's buffer must hold LB_GETTEXTLEN + 1 characters; the returned length excludes
        // the terminator.
        std::copy(t.GetString(), t.GetString() + t.GetLength(), out);
        out[t.GetLength()] = 0;
        return t.GetLength();
    }
    case LB_GETITEMDATA: {
        int i = static_cast<int>(wParam);
        return Valid(i) ? static_cast<LRESULT>(m_items[static_cast<size_t>(i)].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        int i = static_cast<int>(wParam);
        if (!Valid(i)) return LB_ERR;
        m_items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
        return LB_OKAY;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::HandleFind(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CString text(reinterpret_cast<LPCTSTR>(lParam) ? reinterpret_cast<LPCTSTR>(lParam) : u"");
    int i = Find(static_cast<int>(wParam), text, message == LB_FINDSTRINGEXACT);
    if (message == LB_SELECTSTRING && i >= 0) SetSel(h, i, false);
    return i;
}

LRESULT ListBox::HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LB_GETTOPINDEX: return m_top;
    case LB_SETTOPINDEX:
        // An index out of range is refused only when the list has items; on an empty list SetTop
        // clamps to 0 and the call succeeds.
        if (!Valid(static_cast<int>(wParam)) && Count() > 0) return LB_ERR;
        SetTop(h, static_cast<int>(wParam));
        return LB_OKAY;
    case LB_GETITEMHEIGHT: return m_itemHeight;
    case LB_SETITEMHEIGHT:
        // The height is the low word of lParam; 0 is refused, since rows are laid out and
        // hit-tested by it. A later WM_SETFONT replaces it.
        if (LOWORD(lParam) == 0) return LB_ERR;
        m_itemHeight = LOWORD(lParam);
        UpdateScrollBar(h);
        InvalidateRect(h, nullptr, TRUE);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        int i = static_cast<int>(wParam);
        if (!Valid(i) || !lParam) return LB_ERR;
        RECT rc;
        GetClientRect(h, &rc);
        *reinterpret_cast<RECT*>(lParam) = RECT{0, (i - m_top) * m_itemHeight, rc.right, (i - m_top + 1) * m_itemHeight};
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT: {
        // The low word is the item index clamped to the list, the high word 1 when the point lies
        // outside the items: top 2, rows of 19 and y 45 give 4; with only 3 items the result has
        // low word 2 and high word 1.
        int i = m_top + GET_Y_LPARAM(lParam) / std::max(1, m_itemHeight);
        bool outside = !Valid(i);
        return MAKELONG(static_cast<WORD>(std::clamp(i, 0, std::max(0, Count() - 1))), outside ? 1 : 0);
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (m_popup) {
        // A click outside the open list closes it without a choice.
        if (ItemAt(h, p) < 0) {
            RECT rc;
            GetClientRect(h, &rc);
            if (!PtInRect(&rc, p)) {
                SendMessage(m_combo, QCBM_LISTDONE, FALSE, 0);
                return 0;
            }
        }
        // A press inside the client area starts tracking even below the last item; the release
        // decides whether a choice is made.
        m_tracking = true;
        int i = ItemAt(h, p);
        // Mouse selection in the popup is quiet; the combo box hears LBN_SELCHANGE only from keys
        // and typed characters, which select as the user.
        if (i >= 0) SetSel(h, i, false);
        return 0;
    }
    if (GetFocus() != h) SetFocus(h);
    int i = ItemAt(h, p);
    if (i >= 0) SetSel(h, i, true);
    m_tracking = true;
    // Capture keeps moves and the release coming while the pointer is outside; moves there select
    // nothing, since ItemAt returns -1.
    SetCapture(h);
    return 0;
}

LRESULT ListBox::HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    int i = ItemAt(h, p);
    if (m_popup) {
        // The popup's selection follows the pointer even with no button down.
        if (i >= 0) SetSel(h, i, false);
        return 0;
    }
    if (m_tracking && i >= 0) SetSel(h, i, true);
    return 0;
}

LRESULT ListBox::HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP:
        if (m_popup) {
            if (m_tracking) {
                m_tracking = false;
                CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                // A release over an item ends the choice with TRUE; a release elsewhere only stops
                // tracking and the list stays open.
                if (ItemAt(h, p) >= 0) SendMessage(m_combo, QCBM_LISTDONE, TRUE, 0);
            }
            return 0;
        }
        if (m_tracking) {
            m_tracking = false;
            if (GetCapture() == h) ReleaseCapture();
        }
        return 0;
    // Losing the capture ends any drag.
    case WM_CAPTURECHANGED: m_tracking = false; return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::HandleDoubleClick(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // In the popup a double click is another press; the release after it ends the choice.
    if (m_popup) return WindowProc(h, WM_LBUTTONDOWN, wParam, lParam);
    if (ItemAt(h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) >= 0) Notify(h, LBN_DBLCLK);
    return 0;
}

LRESULT ListBox::HandleScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEWHEEL:
        // Three lines per wheel message in the direction of the delta's sign, whatever its size.
        for (int k = 0; k < 3; ++k) OnVScroll(h, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN);
        return 0;
    case WM_VSCROLL: OnVScroll(h, static_cast<UINT>(wParam)); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    OnKey(h, static_cast<UINT>(wParam));
    return 0;
}

LRESULT ListBox::HandleChar(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // A typed character selects the next item starting with it.
    char16_t ch = static_cast<char16_t>(wParam);
    // Control characters, below space, select nothing.
    if (ch < 0x20) return 0;
    // The search starts after the selection, so typing the same letter again steps through the
    // items with that initial and wraps.
    int i = Find(m_sel, CString(ch, 1), false);
    if (i >= 0) SetSel(h, i, true);
    return 0;
}

LRESULT ListBox::HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        m_focused = true;
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, LBN_KILLFOCUS);
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::HandleEnable(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

LRESULT ListBox::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Paint fills its background itself, so the erase is reported done without drawing.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::HandleMouseActivate(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // A click does not activate the popup, so the window holding the combo box keeps activation.
    if (m_popup) return MA_NOACTIVATE;
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListBox::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Row height is measured on the first message other than WM_NCCREATE and WM_NCCALCSIZE, before
    // any handler divides by it; WM_SETFONT measures it again.
    if (m_itemHeight == 0 && message != WM_NCCREATE && message != WM_NCCALCSIZE) m_itemHeight = ItemHeightFor(h, m_font);
    switch (message) {
    case WM_CREATE: return HandleCreate(h, message, wParam, lParam);
    case WM_SETFONT:
    case WM_GETFONT: return HandleFont(h, message, wParam, lParam);
    case WM_GETDLGCODE: return HandleGetDlgCode(h, message, wParam, lParam);
    case WM_SIZE: return HandleSize(h, message, wParam, lParam);
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_DELETESTRING:
    case LB_RESETCONTENT:
    case LB_GETCOUNT: return HandleItemList(h, message, wParam, lParam);
    case LB_SETCURSEL:
    case LB_GETCURSEL:
    case LB_GETSEL: return HandleSelection(h, message, wParam, lParam);
    case LB_GETTEXTLEN:
    case LB_GETTEXT:
    case LB_GETITEMDATA:
    case LB_SETITEMDATA: return HandleItemData(h, message, wParam, lParam);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: return HandleFind(h, message, wParam, lParam);
    case LB_GETTOPINDEX:
    case LB_SETTOPINDEX:
    case LB_GETITEMHEIGHT:
    case LB_SETITEMHEIGHT:
    case LB_GETITEMRECT:
    case LB_ITEMFROMPOINT: return HandleGeometry(h, message, wParam, lParam);
    case WM_LBUTTONDOWN: return HandleButtonDown(h, message, wParam, lParam);
    case WM_MOUSEMOVE: return HandleMouseMove(h, message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: return HandleButtonUp(h, message, wParam, lParam);
    case WM_LBUTTONDBLCLK: return HandleDoubleClick(h, message, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_VSCROLL: return HandleScroll(h, message, wParam, lParam);
    case WM_KEYDOWN: return HandleKeyDown(h, message, wParam, lParam);
    case WM_CHAR: return HandleChar(h, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return HandleFocus(h, message, wParam, lParam);
    case WM_ENABLE: return HandleEnable(h, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT: return HandlePaint(h, message, wParam, lParam);
    case WM_MOUSEACTIVATE: return HandleMouseActivate(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

void ListBox::Paint(HWND h) {
    ControlPaint paint(h, m_font, WM_CTLCOLORLISTBOX);
    CDC& dc = paint.dc();
    paint.FillBackground(paint.client());
    bool enabled = IsWindowEnabled(h) != FALSE;
    const CRect& rc = paint.client();
    for (int i = m_top; i < Count(); ++i) {
        // Item m_top is drawn at y 0; the loop stops at the first row starting at or below the
        // client bottom, so a partly visible last row is still drawn.
        int y = (i - m_top) * m_itemHeight;
        if (y >= rc.bottom) break;
        CRect row(rc.left, y, rc.right, y + m_itemHeight);
        // Only the selected row gets the focus look, and only while the list has the focus; a
        // disabled list passes enabled = false for every row.
        StylePainter::PaintListRow(dc, row, m_items[static_cast<size_t>(i)].text, i == m_sel, m_focused && i == m_sel,
                                   enabled);
    }
}

}  // namespace

void RegisterListBoxClasses() {
    // One procedure registered twice, the template flag setting m_popup. CS_DBLCLKS makes Windows
    // send WM_LBUTTONDBLCLK.
    RegisterControlClass<ListBox, false>(WC_LISTBOX, CS_DBLCLKS | CS_PARENTDC);
    RegisterControlClass<ListBox, true>(u"ComboLBox", CS_DBLCLKS | CS_SAVEBITS);
}

}  // namespace qv
