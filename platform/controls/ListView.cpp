/*
 * Implements the list view control: items with text, sub-items, image, parameter and state bits in
 * m_items, columns held by a child header window, positions recomputed by Layout and drawing done
 * by Paint. WindowProc records the window handle and passes each message to the handler for its
 * group. State changes run through SetState and ChangeItemState, which send LVN_ITEMCHANGING and
 * LVN_ITEMCHANGED to the parent; since a parent may delete items or destroy the list while
 * answering, much of the code checks the index or IsWindow again afterwards. Presses and releases
 * are paired through m_pressedButton and the capture to produce NM_CLICK and NM_RCLICK.
 */
#include "platform/controls/ListView.h"

#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlNotify.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/ItemView.h"
#include "platform/win/ToolTipDefs.h"
#include "platform/gdi/CDC.h"

#include <memory>

namespace qv {

// Called from HandleCreate so the header class exists before the header window is created.
void RegisterHeaderClass();

// Read from the window each time, so style changes made with SetWindowLongPtr take effect at once.
DWORD ListView::Style() const { return static_cast<DWORD>(GetWindowLongPtr(m_hwnd, GWL_STYLE)); }

// Column 0 is the item's text, column k > 0 is sub[k - 1]; a negative column or a sub-item never
// set gives an empty string: column 3 of an item with one sub-item is empty.
CString ListView::SubText(int i, int col) const {
    if (!Valid(i)) return CString();
    const Item& it = m_items[static_cast<size_t>(i)];
    if (col == 0) return it.text;
    size_t k = static_cast<size_t>(col - 1);
    return col > 0 && k < it.sub.size() ? it.sub[k] : CString();
}

// lParam carries the item's parameter, or 0 for an index such as -1 that names no item. Returns
// the parent's answer to WM_NOTIFY.
LRESULT ListView::NotifyItem(UINT code, int i, UINT changed, UINT oldState, UINT newState, CPoint at) {
    NMLISTVIEW nm;
    nm.iItem = i;
    nm.uChanged = changed;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.ptAction = at;
    nm.lParam = Valid(i) ? m_items[static_cast<size_t>(i)].param : 0;
    return SendNotify(m_hwnd, code, nm);
}

// One item's state moves to newState in the bits of changedMask: LVN_ITEMCHANGING first (the parent
// may refuse), then the change, then LVN_ITEMCHANGED with the whole old and new state.
bool ListView::ChangeItemState(int i, UINT newState, UINT changedMask) {
    // Example: old LVIS_SELECTED | LVIS_FOCUSED, newState 0, mask LVIS_SELECTED gives next
    // LVIS_FOCUSED.
    if (!Valid(i) || !IsWindow(m_hwnd)) return false;
    UINT old = m_items[static_cast<size_t>(i)].state;
    UINT next = (old & ~changedMask) | (newState & changedMask);
    // An unchanged state counts as success and sends nothing.
    if (next == old) return true;
    // A nonzero answer to LVN_ITEMCHANGING refuses the change.
    if (NotifyItem(LVN_ITEMCHANGING, i, LVIF_STATE, old, next)) return false;
    // Checked again because the parent may have deleted items while answering.
    if (!Valid(i)) return false;
    m_items[static_cast<size_t>(i)].state = next;
    InvalidateRect(m_hwnd, nullptr, TRUE);
    NotifyItem(LVN_ITEMCHANGED, i, LVIF_STATE, old, next);
    return true;
}

// A state change as the program or the user asks for it: a new focus takes the focus from the
// item that had it, and a single-selection list gives up its other selection first.
bool ListView::SetState(int i, UINT state, UINT mask) {
    // -1 means every item; the focus is removed from the mask since only one item holds it. Each
    // item is tried even after one fails, and false is returned if any did.
    if (i == -1) {
        bool ok = true;
        for (int k = 0; k < Count(); ++k) ok = SetState(k, state, mask & ~LVIS_FOCUSED) && ok;
        return ok;
    }
    if (!Valid(i)) return false;
    // State-image bits are dropped unless the list has check boxes or a state image list.
    if ((mask & LVIS_STATEIMAGEMASK) && !HasCheckBoxes() && !m_images[LVSIL_STATE]) mask &= ~LVIS_STATEIMAGEMASK;
    UINT old = m_items[static_cast<size_t>(i)].state;
    // Only a change from unselected to selected, or unfocused to focused, takes the bit from the
    // other items; they lose it before this item gains it, so the parent sees the old item's
    // change first.
    bool selecting = (mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && !(old & LVIS_SELECTED);
    bool focusing = (mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED) && !(old & LVIS_FOCUSED);
    if (selecting && (Style() & LVS_SINGLESEL))
        for (int k = 0; k < Count(); ++k)
            if (k != i && (m_items[static_cast<size_t>(k)].state & LVIS_SELECTED)) ChangeItemState(k, 0, LVIS_SELECTED);
    if (focusing)
        for (int k = 0; k < Count(); ++k)
            if (k != i && (m_items[static_cast<size_t>(k)].state & LVIS_FOCUSED)) ChangeItemState(k, 0, LVIS_FOCUSED);
    return ChangeItemState(i, state, mask);
}

// Every other item loses its selection, then i is selected and focused; an invalid i leaves no
// item selected.
void ListView::SelectOnly(int i) {
    for (int k = 0; k < Count(); ++k)
        if (k != i && (m_items[static_cast<size_t>(k)].state & LVIS_SELECTED)) ChangeItemState(k, 0, LVIS_SELECTED);
    if (Valid(i)) SetState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void ListView::SetFocusItem(int i) { SetState(i, LVIS_FOCUSED, LVIS_FOCUSED); }

int ListView::InsertItem(const LVITEM& in) {
    // Sub-items are set with SetItem, not inserted.
    if (in.iSubItem != 0) return -1;
    Item item;
    if (in.mask & LVIF_TEXT) item.text = TextOf(in.pszText);
    if (in.mask & LVIF_IMAGE) item.image = in.iImage;
    if (in.mask & LVIF_PARAM) item.param = in.lParam;
    if (in.mask & LVIF_STATE) item.state = in.state & in.stateMask;
    // With check boxes an item without a state image gets image 1, the unchecked box.
    if (HasCheckBoxes() && !(item.state & LVIS_STATEIMAGEMASK)) item.state |= INDEXTOSTATEIMAGEMASK(1);
    int at = std::clamp(in.iItem, 0, Count());
    DWORD style = Style();
    // A sorted list ignores iItem and places the item by case-insensitive text after any equal
    // texts: inserting "b" into "a", "B", "c" ascending gives index 2.
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        at = 0;
        while (at < Count()) {
            int c = m_items[static_cast<size_t>(at)].text.CompareNoCase(item.text);
            if ((style & LVS_SORTASCENDING) ? c > 0 : c < 0) break;
            ++at;
        }
    }
    m_items.insert(m_items.begin() + at, item);
    // The selection mark moves down with its item.
    if (m_selectionMark >= at) ++m_selectionMark;
    // While redrawing is off the list is laid out once, when it is switched on again: filling a
    // list of many items then costs no measuring per item.
    if (m_redraw) Layout();
    InvalidateRect(m_hwnd, nullptr, TRUE);
    NotifyItem(LVN_INSERTITEM, at, 0, 0, 0);
    return at;
}

bool ListView::DeleteItem(int i) {
    if (!Valid(i)) return false;
    // Sent before removal so the parent can still read the item's parameter; the index is checked
    // again since the parent may have changed the list.
    NotifyItem(LVN_DELETEITEM, i, 0, 0, 0);
    if (!Valid(i)) return false;
    m_items.erase(m_items.begin() + i);
    if (m_selectionMark == i) m_selectionMark = -1;
    else if (m_selectionMark > i) --m_selectionMark;
    // Keeps the top index on an existing item after the last rows go.
    if (m_topIndex > 0 && m_topIndex >= Count()) m_topIndex = std::max(0, Count() - 1);
    Layout();
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return true;
}

bool ListView::DeleteAllItems() {
    // An empty list sends no notification.
    if (m_items.empty()) return true;
    // A parent that answers TRUE to LVN_DELETEALLITEMS wants no LVN_DELETEITEM for each item.
    bool each = !NotifyItem(LVN_DELETEALLITEMS, -1, 0, 0, 0);
    if (each)
        for (int i = 0; i < Count(); ++i) NotifyItem(LVN_DELETEITEM, i, 0, 0, 0);
    m_items.clear();
    m_selectionMark = -1;
    m_topIndex = 0;
    m_scrollY = 0;
    Layout();
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return true;
}

bool ListView::SetItem(const LVITEM& in) {
    // Sub-items exist only for the columns there are.
    if (!Valid(in.iItem) || in.iSubItem < 0 || (in.iSubItem > 0 && in.iSubItem >= ColumnCount())) return false;
    // asked names the fields that apply to this sub-item: image and parameter only belong to
    // column 0. LVN_ITEMCHANGING is sent with zero states and may refuse.
    UINT asked = in.mask & (LVIF_TEXT | (in.iSubItem == 0 ? (LVIF_IMAGE | LVIF_PARAM) : 0));
    if (asked && NotifyItem(LVN_ITEMCHANGING, in.iItem, asked, 0, 0)) return false;
    if (!Valid(in.iItem)) return false;
    Item& it = m_items[static_cast<size_t>(in.iItem)];
    UINT changed = 0;
    if (in.mask & LVIF_TEXT) {
        CString text = TextOf(in.pszText);
        if (in.iSubItem == 0) {
            it.text = text;
            // The same reset WM_SETFONT gives every item, so no size from the old text is kept.
            it.extent = CSize(-1, -1);
        }
        else if (in.iSubItem > 0) {
            // Missing sub-items are created empty: setting column 3 on an item with one sub-item
            // grows sub to 3 and writes sub[2].
            if (it.sub.size() < static_cast<size_t>(in.iSubItem)) it.sub.resize(static_cast<size_t>(in.iSubItem));
            it.sub[static_cast<size_t>(in.iSubItem - 1)] = text;
        }
        changed |= LVIF_TEXT;
    }
    if ((in.mask & LVIF_IMAGE) && in.iSubItem == 0) {
        it.image = in.iImage;
        changed |= LVIF_IMAGE;
    }
    if ((in.mask & LVIF_PARAM) && in.iSubItem == 0) {
        it.param = in.lParam;
        changed |= LVIF_PARAM;
    }
    if (changed) {
        InvalidateRect(m_hwnd, nullptr, TRUE);
        NotifyItem(LVN_ITEMCHANGED, in.iItem, changed, 0, 0);
    }
    // State goes last through SetState, so its notifications follow the LVN_ITEMCHANGED for text,
    // image and parameter.
    if ((in.mask & LVIF_STATE) && in.iSubItem == 0) return SetState(in.iItem, in.state, in.stateMask);
    return true;
}

bool ListView::GetItem(LVITEM& out) const {
    if (!Valid(out.iItem)) return false;
    const Item& it = m_items[static_cast<size_t>(out.iItem)];
    if (out.mask & LVIF_TEXT) CopyText(SubText(out.iItem, out.iSubItem), out.pszText, out.cchTextMax);
    if (out.mask & LVIF_IMAGE) out.iImage = it.image;
    if (out.mask & LVIF_PARAM) out.lParam = it.param;
    // Only the bits the caller names in stateMask are returned.
    if (out.mask & LVIF_STATE) out.state = it.state & out.stateMask;
    return true;
}

int ListView::InsertColumn(int at, const LVCOLUMN& col) {
    HDITEM hd;
    hd.mask = HDI_FORMAT | HDI_WIDTH;
    // Only the justification bits of fmt pass to the header; a column without LVCF_WIDTH starts 0
    // wide.
    hd.fmt = ((col.mask & LVCF_FMT) ? (col.fmt & LVCFMT_JUSTIFYMASK) : LVCFMT_LEFT) | HDF_STRING;
    hd.cxy = (col.mask & LVCF_WIDTH) ? col.cx : 0;
    if (col.mask & LVCF_TEXT) {
        hd.mask |= HDI_TEXT;
        hd.pszText = col.pszText;
    }
    at = std::clamp(at, 0, ColumnCount());
    // The first column is always left-aligned, as on Windows.
    if (at == 0) hd.fmt = HDF_LEFT | HDF_STRING;
    // Returns the index the header reports for the new column.
    int r = static_cast<int>(SendMessage(m_header, HDM_INSERTITEM, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&hd)));
    Layout();
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return r;
}

bool ListView::SetColumnWidth(int col, int width) {
    // Outside report view only column 0 can be sized.
    if (!IsReport()) {
        if (col != 0) return false;
    }
    if (col < 0 || col >= ColumnCount()) return false;
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        int w = 0;
        // The widest cell text plus 12 pixels; column 0 adds 16 for the check box and the width of
        // a small image.
        for (int i = 0; i < Count(); ++i) w = std::max(w, TextSize(SubText(i, col)).cx + 12);
        if (col == 0) w += (HasCheckBoxes() ? 16 : 0) + ImageSize(LVSIL_SMALL).cx;
        if (width == LVSCW_AUTOSIZE_USEHEADER) {
            // The header's text, at most 260 characters, also counts.
            TCHAR text[260] = {};
            HDITEM hd;
            hd.mask = HDI_TEXT;
            hd.pszText = text;
            hd.cchTextMax = 260;
            SendMessage(m_header, HDM_GETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hd));
            w = std::max(w, TextSize(CString(text)).cx + 12);
            // The last column fills what is left of the client area.
            if (col == ColumnCount() - 1) {
                CRect client;
                GetClientRect(m_hwnd, &client);
                // The last column stretches to the client's right edge: client width 500, column
                // starting at 320, content 90 wide gives 180.
                w = std::max(w, client.Width() - ColumnLeft(col));
            }
        }
        width = w;
    }
    HDITEM hd;
    hd.mask = HDI_WIDTH;
    hd.cxy = std::max(0, width);
    SendMessage(m_header, HDM_SETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hd));
    Layout();
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return true;
}

void ListView::SetExtendedStyle(DWORD mask, DWORD style) {
    // A mask of 0 changes every bit.
    if (!mask) mask = 0xFFFFFFFF;
    DWORD old = m_exStyle;
    m_exStyle = (m_exStyle & ~mask) | (style & mask);
    // Turning check boxes on gives each item without a state image the unchecked box; turning them
    // off clears every item's state image.
    if (!(old & LVS_EX_CHECKBOXES) && HasCheckBoxes())
        for (auto& it : m_items)
            if (!(it.state & LVIS_STATEIMAGEMASK)) it.state |= INDEXTOSTATEIMAGEMASK(1);
    if ((old & LVS_EX_CHECKBOXES) && !HasCheckBoxes())
        for (auto& it : m_items) it.state &= ~LVIS_STATEIMAGEMASK;
    Layout();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

int ListView::NextItem(int start, UINT flags) const {
    // An item matches when it has every requested state bit, so flags without state bits match
    // each item. LVNI_ABOVE and LVNI_TOLEFT search backwards by index, not by position on screen;
    // start -1 searches forwards from item 0.
    UINT want = flags & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
    auto matches = [&](int i) { return (m_items[static_cast<size_t>(i)].state & want) == want; };
    if (flags & (LVNI_ABOVE | LVNI_TOLEFT)) {
        for (int i = start - 1; i >= 0; --i)
            if (matches(i)) return i;
        return -1;
    }
    for (int i = start + 1; i < Count(); ++i)
        if (matches(i)) return i;
    return -1;
}

// ---- input ----

LRESULT ListView::Click(UINT code, CPoint p) {
    NMITEMACTIVATE nm;
    UINT flags = 0;
    int sub = 0;
    nm.iItem = HitTest(p, &flags, &sub);
    nm.iSubItem = sub;
    nm.ptAction = p;
    // Shift sets 0x0004 and Control 0x0001 in uKeyFlags.
    if (GetKeyState(VK_SHIFT) < 0) nm.uKeyFlags |= 0x0004;
    if (GetKeyState(VK_CONTROL) < 0) nm.uKeyFlags |= 0x0001;
    return SendNotify(m_hwnd, code, nm);
}

void ListView::OnButtonDown(UINT message, WPARAM keys, CPoint p) {
    // Taking the focus sends NM_SETFOCUS to the parent, which may destroy the list; hence the
    // check.
    if (GetFocus() != m_hwnd) SetFocus(m_hwnd);
    if (!IsWindow(m_hwnd)) return;
    UINT flags = 0;
    int sub = 0;
    int i = HitTest(p, &flags, &sub);
    bool left = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    if (left && Valid(i) && (flags & LVHT_ONITEMSTATEICON) && HasCheckBoxes()) {
        // A click on the check box turns it over and leaves the selection alone.
        UINT image = (m_items[static_cast<size_t>(i)].state & LVIS_STATEIMAGEMASK) >> 12;
        // The box turns to checked, image 2, from anything else, and from checked back to
        // unchecked, image 1.
        SetState(i, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
    } else if (Valid(i)) {
        bool multi = !(Style() & LVS_SINGLESEL);
        if (left && multi && (keys & MK_CONTROL)) {
            // Control toggles this item's selection and moves the focus to it without touching the
            // others.
            bool selected = m_items[static_cast<size_t>(i)].state & LVIS_SELECTED;
            SetState(i, (selected ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        } else if (left && multi && (keys & MK_SHIFT) && Valid(m_selectionMark)) {
            // Shift selects the range from the selection mark to the item and clears every other
            // selection: mark 2 and a click on 5 select 2..5 and focus 5, and the mark stays at 2.
            int a = std::min(m_selectionMark, i), b = std::max(m_selectionMark, i);
            for (int k = 0; k < Count(); ++k)
                if ((k < a || k > b) && (m_items[static_cast<size_t>(k)].state & LVIS_SELECTED)) ChangeItemState(k, 0, LVIS_SELECTED);
            for (int k = a; k <= b; ++k) SetState(k, LVIS_SELECTED, LVIS_SELECTED);
            SetFocusItem(i);
        } else if (!(m_items[static_cast<size_t>(i)].state & LVIS_SELECTED) || left) {
            // A right click on a selected item keeps a multiple selection as it is.
            SelectOnly(i);
        }
        // Any press without Shift makes the item the anchor for later Shift ranges.
        if (!(keys & MK_SHIFT)) m_selectionMark = i;
        EnsureVisible(i, true);
    } else {
        // A press on empty space clears the selection and keeps the focus item.
        for (int k = 0; k < Count(); ++k)
            if (m_items[static_cast<size_t>(k)].state & LVIS_SELECTED) ChangeItemState(k, 0, LVIS_SELECTED);
    }
    if (!IsWindow(m_hwnd)) return;
    // A double click sends NM_DBLCLK at once after the selection work and sets no capture or
    // pending click.
    if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK) {
        m_pressedButton = 0;
        Click(message == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_RDBLCLK, p);
        return;
    }
    // Remembered so the matching release can send NM_CLICK or NM_RCLICK.
    m_pressedButton = message;
    m_pressedItem = i;
    m_pressedSub = sub;
    SetCapture(m_hwnd);
}

void ListView::OnButtonUp(UINT message, CPoint p) {
    // Read before ReleaseCapture, whose WM_CAPTURECHANGED also clears m_pressedButton.
    UINT pressed = m_pressedButton;
    m_pressedButton = 0;
    if (GetCapture() == m_hwnd) ReleaseCapture();
    // A click is reported only when the release matches the button pressed on this list.
    if (pressed == WM_LBUTTONDOWN && message == WM_LBUTTONUP) Click(NM_CLICK, p);
    if (pressed == WM_RBUTTONDOWN && message == WM_RBUTTONUP) {
        // A parent that answers NM_RCLICK has shown its own menu; otherwise the context menu message follows.
        if (!Click(NM_RCLICK, p) && IsWindow(m_hwnd)) {
            CPoint s = p;
            // WM_CONTEXTMENU takes screen coordinates.
            ClientToScreen(m_hwnd, &s);
            SendMessage(m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd), MAKELPARAM(s.x, s.y));
        }
    }
}

void ListView::MoveFocusTo(int i) {
    if (!Valid(i)) return;
    // Control moves only the focus; Shift extends the range from the selection mark as a Shift
    // click does; otherwise the item alone is selected and becomes the new mark.
    bool extend = !(Style() & LVS_SINGLESEL) && GetKeyState(VK_SHIFT) < 0 && Valid(m_selectionMark);
    if (GetKeyState(VK_CONTROL) < 0 && !(Style() & LVS_SINGLESEL)) SetFocusItem(i);
    else if (extend) {
        int a = std::min(m_selectionMark, i), b = std::max(m_selectionMark, i);
        for (int k = 0; k < Count(); ++k)
            if ((k < a || k > b) && (m_items[static_cast<size_t>(k)].state & LVIS_SELECTED)) ChangeItemState(k, 0, LVIS_SELECTED);
        for (int k = a; k <= b; ++k) SetState(k, LVIS_SELECTED, LVIS_SELECTED);
        SetFocusItem(i);
    } else {
        SelectOnly(i);
        m_selectionMark = i;
    }
    EnsureVisible(i, false);
}

void ListView::OnKeyDown(UINT vk) {
    NMLVKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(vk);
    // Every key is reported to the parent first, which may destroy the list.
    SendNotify(m_hwnd, LVN_KEYDOWN, nm);
    if (!IsWindow(m_hwnd) || m_items.empty()) return;
    int focus = NextItem(-1, LVNI_FOCUSED);
    // In report view a step is one row; in icon views Up and Down move by a row of icons. A page
    // is a screenful less one row in report view, at least 1, and two icon rows otherwise: 12 rows
    // per page give 11, so Page Down from focus 3 goes to 14 or the last item.
    int perRow = IsReport() ? 1 : std::max(1, IconsPerRow());
    int page = IsReport() ? std::max(1, RowsPerPage() - 1) : perRow * 2;
    switch (vk) {
    case VK_DOWN: MoveFocusTo(focus < 0 ? 0 : std::min(Count() - 1, focus + perRow)); break;
    case VK_UP: MoveFocusTo(focus < 0 ? 0 : std::max(0, focus - perRow)); break;
    case VK_RIGHT:
        // In report view Left and Right scroll 16 pixels instead of moving the focus.
        if (IsReport()) ScrollBy(16, 0);
        else MoveFocusTo(focus < 0 ? 0 : std::min(Count() - 1, focus + 1));
        break;
    case VK_LEFT:
        if (IsReport()) ScrollBy(-16, 0);
        else MoveFocusTo(focus < 0 ? 0 : std::max(0, focus - 1));
        break;
    case VK_HOME: MoveFocusTo(0); break;
    case VK_END: MoveFocusTo(Count() - 1); break;
    case VK_NEXT: MoveFocusTo(focus < 0 ? 0 : std::min(Count() - 1, focus + page)); break;
    case VK_PRIOR: MoveFocusTo(focus < 0 ? 0 : std::max(0, focus - page)); break;
    case VK_SPACE:
        // Space turns the focused item's box over, or without check boxes adds it to the
        // selection; it never deselects.
        if (Valid(focus) && HasCheckBoxes()) {
            UINT image = (m_items[static_cast<size_t>(focus)].state & LVIS_STATEIMAGEMASK) >> 12;
            SetState(focus, INDEXTOSTATEIMAGEMASK(image == 2 ? 1 : 2), LVIS_STATEIMAGEMASK);
        } else if (Valid(focus)) {
            SetState(focus, LVIS_SELECTED, LVIS_SELECTED);
        }
        break;
    case VK_RETURN: SendSimpleNotify(m_hwnd, NM_RETURN); break;
    default: break;
    }
}

void ListView::UpdateTipTool(CPoint p) {
    int item = HitTest(p, nullptr, nullptr);
    // Nothing changes while the pointer stays on the same item or off all items.
    if (item == m_tipItem) return;
    TOOLINFOW tool;
    tool.hwnd = m_hwnd;
    if (m_tipItem >= 0) {
        // Tool ids are item index + 1, so item 0 has id 1.
        tool.uId = static_cast<UINT_PTR>(m_tipItem) + 1;
        SendMessage(m_tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    m_tipItem = item;
    if (item < 0) return;
    tool.uId = static_cast<UINT_PTR>(item) + 1;
    tool.rect = ItemRect(item, LVIR_BOUNDS);
    // The text is asked for by callback when the tip shows.
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessage(m_tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// ---- messages ----

LRESULT ListView::HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    RegisterHeaderClass();
    // The header is created without WS_VISIBLE at zero size; Layout then places it.
    // LVS_NOSORTHEADER gives a header without buttons.
    DWORD hs = WS_CHILD | HDS_HORZ | ((Style() & LVS_NOSORTHEADER) ? 0 : HDS_BUTTONS);
    m_header = CreateWindowEx(0, WC_HEADER, u"", hs, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
    Layout();
    return 0;
}

LRESULT ListView::HandleDestroy(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The tooltip is a separate popup window and is destroyed with the list.
    if (m_tip) DestroyWindow(m_tip);
    m_tip = nullptr;
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Mouse moves reach the tooltip only when one was created for LVS_EX_INFOTIP; TME_LEAVE makes
    // WM_MOUSELEAVE arrive so the tool can be removed.
    if (m_tip && IsWindow(m_tip)) {
        CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        UpdateTipTool(p);
        MSG msg{};
        msg.hwnd = h;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        SendMessage(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = h;
        TrackMouseEvent(&tme);
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleMouseLeave(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_tip && IsWindow(m_tip)) {
        MSG msg{};
        msg.hwnd = h;
        msg.message = WM_MOUSELEAVE;
        SendMessage(m_tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        // A point far outside the client area hits no item, so the last tool is removed.
        UpdateTipTool(CPoint(-30000, -30000));
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // Cached extents and line height are reset so the next Layout measures with the new font;
        // the header gets the same font.
        for (const Item& it : m_items) it.extent = CSize(-1, -1);
        m_lineHeight = 0;
        if (m_header) SendMessage(m_header, WM_SETFONT, wParam, lParam);
        Layout();
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleResize(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
    case WM_STYLECHANGED:
        Layout();
        InvalidateRect(h, nullptr, TRUE);
        break;
    case WM_SETREDRAW:
        // While redrawing is off, InsertItem skips Layout; switching it on lays the list out once.
        // DefWindowProc still gets the message.
        m_redraw = wParam != 0;
        if (m_redraw) {
            Layout();
            InvalidateRect(h, nullptr, TRUE);
        }
        break;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleEraseBackground(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // A list that paints its items itself still finds its background erased here, as on Windows.
    COLORREF bk = m_bk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_bk;
    // A disabled list erases to the button face colour unless its background is CLR_NONE.
    if (bk != CLR_NONE && !IsWindowEnabled(h)) bk = GetSysColor(COLOR_BTNFACE);
    return EraseItemView(h, wParam, bk);
}

LRESULT ListView::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    return PaintItemView(h, message, wParam, [this](CDC& dc) { Paint(dc); });
}

LRESULT ListView::HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    return ItemViewFocusChanged(h, m_focused, message == WM_SETFOCUS);
}

LRESULT ListView::HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT ListView::HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    OnButtonDown(message, wParam, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    return 0;
}

LRESULT ListView::HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnButtonUp(message, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        return 0;
    case WM_CAPTURECHANGED:
        m_pressedButton = 0;
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    OnKeyDown(static_cast<UINT>(wParam));
    return 0;
}

LRESULT ListView::HandleScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_VSCROLL: ScrollBar(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: ScrollBar(SB_HORZ, LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: {
        // A delta is counted in whole notches, so a delta below WHEEL_DELTA scrolls nothing. In
        // report view one notch is 3 rows: delta -120 scrolls down 3 row heights; icon views
        // scroll half a cell per notch.
        int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
        if (IsReport()) ScrollBy(0, -notches * 3 * m_rowHeight);
        else ScrollBy(0, -notches * IconCell().cy / 2);
        return 0;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleHeaderNotify(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* nm = reinterpret_cast<NMHEADER*>(lParam);
    // Only the list's own header is handled here.
    if (!nm || nm->hdr.hwndFrom != m_header) return DefWindowProc(h, message, wParam, lParam);
    if (nm->hdr.code == HDN_ITEMCHANGED) {
        Layout();
        InvalidateRect(h, nullptr, TRUE);
    }
    // The header speaks to the list's parent through the list.
    LRESULT r = SendMessage(GetParent(h), WM_NOTIFY, wParam, lParam);
    // LVN_COLUMNCLICK follows the forwarded header click, with the column in iSubItem, if the
    // parent has not destroyed the list.
    if (nm->hdr.code == HDN_ITEMCLICK && IsWindow(h)) {
        NMLISTVIEW col;
        col.iItem = -1;
        col.iSubItem = nm->iItem;
        SendNotify(h, LVN_COLUMNCLICK, col);
    }
    return r;
}

LRESULT ListView::HandleItems(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_GETITEMCOUNT: return Count();
    case LVM_INSERTITEM: return lParam ? InsertItem(*reinterpret_cast<const LVITEM*>(lParam)) : -1;
    case LVM_DELETEITEM: return DeleteItem(static_cast<int>(wParam));
    case LVM_DELETEALLITEMS: return DeleteAllItems();
    case LVM_SETITEM: return lParam && SetItem(*reinterpret_cast<const LVITEM*>(lParam));
    case LVM_GETITEM: return lParam && GetItem(*reinterpret_cast<LVITEM*>(lParam));
    case LVM_SETITEMTEXT: {
        auto* in = reinterpret_cast<const LVITEM*>(lParam);
        if (!in) return FALSE;
        // Only the text is set, for the item in wParam and the sub-item in the caller's structure.
        LVITEM item = *in;
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(wParam);
        return SetItem(item);
    }
    case LVM_GETITEMTEXT: {
        auto* out = reinterpret_cast<LVITEM*>(lParam);
        if (!out || !Valid(static_cast<int>(wParam))) return 0;
        return CopyText(SubText(static_cast<int>(wParam), out->iSubItem), out->pszText, out->cchTextMax);
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleItemState(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_SETITEMSTATE: {
        auto* in = reinterpret_cast<const LVITEM*>(lParam);
        return in && SetState(static_cast<int>(wParam), in->state, in->stateMask);
    }
    // Only the state bits named in lParam are returned.
    case LVM_GETITEMSTATE: return Valid(static_cast<int>(wParam)) ? (m_items[wParam].state & static_cast<UINT>(lParam)) : 0;
    // Cast through INT_PTR so a start of -1 stays -1.
    case LVM_GETNEXTITEM: return NextItem(static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT: {
        int n = 0;
        for (const auto& it : m_items) n += (it.state & LVIS_SELECTED) ? 1 : 0;
        return n;
    }
    case LVM_GETSELECTIONMARK: return m_selectionMark;
    case LVM_SETSELECTIONMARK: {
        int old = m_selectionMark;
        // Stored as given; the previous mark is returned.
        m_selectionMark = static_cast<int>(lParam);
        return old;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleColumns(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_INSERTCOLUMN: return lParam ? InsertColumn(static_cast<int>(wParam), *reinterpret_cast<const LVCOLUMN*>(lParam)) : -1;
    case LVM_DELETECOLUMN: {
        int col = static_cast<int>(wParam);
        if (!SendMessage(m_header, HDM_DELETEITEM, wParam, 0)) return FALSE;
        for (auto& it : m_items)
            if (col > 0 && static_cast<size_t>(col) <= it.sub.size()) it.sub.erase(it.sub.begin() + (col - 1));
        Layout();
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: return ColumnWidth(static_cast<int>(wParam));
    // The width is read as a signed short so LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER keep
    // their negative values.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(m_header);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleGetColumn(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
    if (!col || static_cast<int>(wParam) >= ColumnCount()) return FALSE;
    HDITEM hd;
    hd.mask = HDI_WIDTH | HDI_FORMAT | ((col->mask & LVCF_TEXT) ? HDI_TEXT : 0);
    hd.pszText = col->pszText;
    hd.cchTextMax = col->cchTextMax;
    SendMessage(m_header, HDM_GETITEM, wParam, reinterpret_cast<LPARAM>(&hd));
    if (col->mask & LVCF_WIDTH) col->cx = hd.cxy;
    if (col->mask & LVCF_FMT) col->fmt = hd.fmt & LVCFMT_JUSTIFYMASK;
    if (col->mask & LVCF_SUBITEM) col->iSubItem = static_cast<int>(wParam);
    // The order reported is the column's index.
    if (col->mask & LVCF_ORDER) col->iOrder = static_cast<int>(wParam);
    return TRUE;
}

LRESULT ListView::HandleSetColumn(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
    if (!col || static_cast<int>(wParam) >= ColumnCount()) return FALSE;
    HDITEM hd;
    if (col->mask & LVCF_WIDTH) { hd.mask |= HDI_WIDTH; hd.cxy = col->cx; }
    // Column 0 keeps left alignment, as InsertColumn gives it.
    if (col->mask & LVCF_FMT) { hd.mask |= HDI_FORMAT; hd.fmt = (wParam == 0 ? 0 : (col->fmt & LVCFMT_JUSTIFYMASK)) | HDF_STRING; }
    if (col->mask & LVCF_TEXT) { hd.mask |= HDI_TEXT; hd.pszText = col->pszText; }
    SendMessage(m_header, HDM_SETITEM, wParam, reinterpret_cast<LPARAM>(&hd));
    Layout();
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
}

LRESULT ListView::HandleImages(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_SETIMAGELIST: {
        // wParam names one of three image lists, 0 to 2; the previous list is returned.
        if (wParam > 2) return 0;
        HIMAGELIST old = m_images[wParam];
        m_images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
        Layout();
        InvalidateRect(h, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST: return wParam <= 2 ? reinterpret_cast<LRESULT>(m_images[wParam]) : 0;
    case LVM_SETICONSPACING: {
        CSize old = IconCell();
        int cx = static_cast<short>(LOWORD(lParam)), cy = static_cast<short>(HIWORD(lParam));
        // lParam -1 returns to the default spacing; negative parts become 0. The old cell size is
        // returned.
        m_spacing = lParam == -1 ? CSize() : CSize(cx < 0 ? 0 : cx, cy < 0 ? 0 : cy);
        Layout();
        InvalidateRect(h, nullptr, TRUE);
        return MAKELRESULT(old.cx, old.cy);
    }
    case LVM_ARRANGE:
        Layout();
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleExtendedStyle(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = m_exStyle;
        SetExtendedStyle(static_cast<DWORD>(wParam), static_cast<DWORD>(lParam));
        // The tooltip is created the first time LVS_EX_INFOTIP is set and stays until WM_DESTROY.
        // The previous extended style is returned.
        if ((m_exStyle & LVS_EX_INFOTIP) && !m_tip) {
            m_tip = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, TOOLTIPS_CLASS, nullptr,
                                   WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, 0, 0, 0, 0, h, nullptr, nullptr, nullptr);
        }
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return static_cast<LRESULT>(m_exStyle);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        int i = static_cast<int>(wParam);
        if (!r || !Valid(i)) return FALSE;
        // On input r->left holds the LVIR_ code and, for sub-items, r->top the sub-item index.
        int code = r->left;
        *r = message == LVM_GETITEMRECT ? ItemRect(i, code) : SubItemRect(i, r->top, code);
        return TRUE;
    }
    case LVM_GETITEMPOSITION: {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        if (!pt || !Valid(static_cast<int>(wParam))) return FALSE;
        *pt = ItemRect(static_cast<int>(wParam), LVIR_BOUNDS).TopLeft();
        return TRUE;
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        auto* ht = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!ht) return -1;
        int sub = 0;
        ht->iItem = HitTest(ht->pt, &ht->flags, &sub);
        ht->iSubItem = message == LVM_SUBITEMHITTEST ? sub : 0;
        return ht->iItem;
    }
    case LVM_GETORIGIN: {
        auto* pt = reinterpret_cast<POINT*>(lParam);
        // Report view has no origin; icon views give the vertical scroll offset.
        if (!pt || IsReport()) return FALSE;
        *pt = POINT{0, m_scrollY};
        return TRUE;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleScrollMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_ENSUREVISIBLE: return EnsureVisible(static_cast<int>(wParam), lParam != 0);
    case LVM_SCROLL: ScrollBy(static_cast<int>(wParam), static_cast<int>(lParam)); return TRUE;
    // The top index is reported only in report view; icon views give 0, and LVM_GETCOUNTPERPAGE
    // gives the whole count there.
    case LVM_GETTOPINDEX: return IsReport() ? m_topIndex : 0;
    case LVM_GETCOUNTPERPAGE: return IsReport() ? RowsPerPage() : Count();
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleLook(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_REDRAWITEMS: InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_SETBKCOLOR: m_bk = static_cast<COLORREF>(lParam); InvalidateRect(h, nullptr, TRUE); return TRUE;
    // CLR_DEFAULT is answered with the system window colour; the text background is returned as
    // stored.
    case LVM_GETBKCOLOR: return m_bk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_bk;
    case LVM_SETTEXTCOLOR: m_text = static_cast<COLORREF>(lParam); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTCOLOR: return m_text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_text;
    case LVM_SETTEXTBKCOLOR: m_textBk = static_cast<COLORREF>(lParam); InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETTEXTBKCOLOR: return m_textBk;
    case LVM_GETSTRINGWIDTH: return TextSize(TextOf(reinterpret_cast<LPCTSTR>(lParam))).cx;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::HandleToolTips(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_GETTOOLTIPS: return reinterpret_cast<LRESULT>(m_tip);
    // A tooltip window passed in is not taken; 0 is returned.
    case LVM_SETTOOLTIPS: return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ListView::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stored on each message so helpers that use m_hwnd work from the first message on.
    m_hwnd = h;
    switch (message) {
    case WM_CREATE: return HandleCreate(h, message, wParam, lParam);
    case WM_DESTROY: return HandleDestroy(h, message, wParam, lParam);
    case WM_MOUSEMOVE: return HandleMouseMove(h, message, wParam, lParam);
    case WM_MOUSELEAVE: return HandleMouseLeave(h, message, wParam, lParam);
    case WM_SETFONT:
    case WM_GETFONT: return HandleFont(h, message, wParam, lParam);
    case WM_SIZE:
    case WM_STYLECHANGED:
    case WM_SETREDRAW: return HandleResize(h, message, wParam, lParam);
    case WM_ERASEBKGND: return HandleEraseBackground(h, message, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT: return HandlePaint(h, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return HandleFocus(h, message, wParam, lParam);
    case WM_GETDLGCODE: return HandleGetDlgCode(h, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: return HandleButtonDown(h, message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_CAPTURECHANGED: return HandleButtonUp(h, message, wParam, lParam);
    case WM_KEYDOWN: return HandleKeyDown(h, message, wParam, lParam);
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL: return HandleScroll(h, message, wParam, lParam);
    case WM_NOTIFY: return HandleHeaderNotify(h, message, wParam, lParam);
    case LVM_GETITEMCOUNT:
    case LVM_INSERTITEM:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SETITEM:
    case LVM_GETITEM:
    case LVM_SETITEMTEXT:
    case LVM_GETITEMTEXT: return HandleItems(h, message, wParam, lParam);
    case LVM_SETITEMSTATE:
    case LVM_GETITEMSTATE:
    case LVM_GETNEXTITEM:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETSELECTIONMARK:
    case LVM_SETSELECTIONMARK: return HandleItemState(h, message, wParam, lParam);
    case LVM_INSERTCOLUMN:
    case LVM_DELETECOLUMN:
    case LVM_GETCOLUMNWIDTH:
    case LVM_SETCOLUMNWIDTH:
    case LVM_GETHEADER: return HandleColumns(h, message, wParam, lParam);
    case LVM_GETCOLUMN: return HandleGetColumn(h, message, wParam, lParam);
    case LVM_SETCOLUMN: return HandleSetColumn(h, message, wParam, lParam);
    case LVM_SETIMAGELIST:
    case LVM_GETIMAGELIST:
    case LVM_SETICONSPACING:
    case LVM_ARRANGE: return HandleImages(h, message, wParam, lParam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return HandleExtendedStyle(h, message, wParam, lParam);
    case LVM_GETITEMRECT:
    case LVM_GETSUBITEMRECT:
    case LVM_GETITEMPOSITION:
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST:
    case LVM_GETORIGIN: return HandleGeometry(h, message, wParam, lParam);
    case LVM_ENSUREVISIBLE:
    case LVM_SCROLL:
    case LVM_GETTOPINDEX:
    case LVM_GETCOUNTPERPAGE: return HandleScrollMessage(h, message, wParam, lParam);
    case LVM_REDRAWITEMS:
    case LVM_SETBKCOLOR:
    case LVM_GETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_GETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
    case LVM_GETTEXTBKCOLOR:
    case LVM_GETSTRINGWIDTH: return HandleLook(h, message, wParam, lParam);
    case LVM_GETTOOLTIPS:
    case LVM_SETTOOLTIPS: return HandleToolTips(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

void RegisterListViewClass() {
    // CS_DBLCLKS makes Windows send the double-click messages the list handles.
    RegisterControlClass<ListView>(WC_LISTVIEW, CS_DBLCLKS, -1, LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace qv
