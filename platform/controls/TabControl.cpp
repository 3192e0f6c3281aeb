// "SysTabControl32": one row of tabs with text and images over a raised pane. A click on another
// tab asks the parent (TCN_SELCHANGING) and tells it (TCN_SELCHANGE); TCM_SETCURSEL tells nothing,
// as on Windows. Controls placed inside the tab control are the pages' controls: what they send
// their parent (WM_COMMAND, WM_NOTIFY, owner drawing, colours) is passed on to the tab control's
// own parent, so the page that made them hears them.
#include "platform/controls/CommCtrl.h"
#include "platform/controls/CommonPainter.h"
#include "platform/controls/ControlNotify.h"
#include "platform/controls/ControlSupport.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WindowClass.h"

#include <memory>
#include <vector>

namespace qv {

namespace {

// Per-window state and message handling for the tab class. Layout is recomputed on demand from
// m_items, m_first, m_itemSize, the font and the image list, and no tab rectangle is cached, so
// any change only needs an InvalidateRect. The helpers read m_hwnd, which WindowProc sets on every
// message, so they only work inside message handling.
class TabControl : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandleParentMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEraseBackground(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleInsertItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleDeleteItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleItemData(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleImageList(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    // One tab. An `image` of -1 means no image; `param` is the caller's value, stored and handed
    // back untouched.
    struct Item {
        CString text;
        int image = -1;
        LPARAM param = 0;
    };

    // Height of the tab row: the larger of the font height and the image list's icon height, plus
    // 8. A 16-pixel font with 16 x 16 icons gives 24. It measures through a fresh screen DC on
    // every call, and TabRect calls it once for each tab rectangle.
    int RowHeight() const {
        HDC dc = GetDC(m_hwnd);
        SelectObject(dc, static_cast<HGDIOBJ>(FontOr(m_font)));
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        ReleaseDC(m_hwnd, dc);
        int cx = 0, cy = 0;
        if (m_images) ImageList_GetIconSize(m_images, &cx, &cy);
        return std::max(static_cast<int>(tm.tmHeight), cy) + 8;
    }
    // Tabs sit side by side from x = 2 and y = 2. The widths of the tabs before m_first are
    // subtracted first, so scrolled-off tabs get negative x: with widths 50, 60 and 70 and m_first
    // 1, tab 1 spans 2 to 62 and tab 0 spans -48 to 2. An index outside 0..count-1 gives an empty
    // rect.
    CRect TabRect(int i) const {
        int x = 2, top = 2, height = RowHeight();
        for (int k = 0; k < m_first && k < static_cast<int>(m_items.size()); ++k) x -= Width(m_items[static_cast<size_t>(k)]);
        for (int k = 0; k <= i && k < static_cast<int>(m_items.size()); ++k) {
            int w = Width(m_items[static_cast<size_t>(k)]);
            if (k == i) return CRect(x, top, x + w, top + height);
            x += w;
        }
        return CRect();
    }
    int Width(const Item& it) const {
        // A width set by TCM_SETITEMSIZE fixes every tab's width; a cx of 0 falls back to
        // measuring.
        if (m_itemSize.cx > 0) return m_itemSize.cx;
        HDC dc = GetDC(m_hwnd);
        SelectObject(dc, static_cast<HGDIOBJ>(FontOr(m_font)));
        SIZE s{};
        GetTextExtentPoint32(dc, it.text.GetString(), it.text.GetLength(), &s);
        ReleaseDC(m_hwnd, dc);
        int cx = 0, cy = 0;
        if (m_images && it.image >= 0) ImageList_GetIconSize(m_images, &cx, &cy);
        // Text width plus 12 of padding, plus the icon width and a 4-pixel gap when the tab has an
        // image, never under 40. Text 30 wide with no image gives 42; text 20 wide gives 40.
        return std::max(static_cast<int>(s.cx) + 12 + (cx ? cx + 4 : 0), 40);
    }
    // Tabs wider than the control scroll sideways with two arrow buttons at the right of the row.
    bool Overflows() const {
        CRect client;
        GetClientRect(m_hwnd, &client);
        int total = 4;
        for (const auto& it : m_items) total += Width(it);
        return total > client.right;
    }
    // Two 16-pixel squares bottom-aligned with the tab row at the right. With client.right 300,
    // the left arrow spans 267 to 283 and the right one 283 to 299.
    CRect ArrowRect(bool right) const {
        CRect client;
        GetClientRect(m_hwnd, &client);
        int side = 16, top = 2 + RowHeight() - side;
        int left = client.right - 2 * side - 1 + (right ? side : 0);
        return CRect(left, top, left + side, top + side);
    }
    // The right edge of the area where tabs may show: one pixel left of the arrows when they show,
    // otherwise the client's right edge.
    int TabsRight() const {
        CRect client;
        GetClientRect(m_hwnd, &client);
        return Overflows() ? ArrowRect(false).left - 1 : client.right;
    }
    // Scrolling left is immediate. Scrolling right steps one tab at a time until tab i ends inside
    // TabsRight, and never goes past i itself, so a tab wider than the space still starts at the
    // left. A negative index leaves m_first alone.
    void KeepInView(int i) {
        if (i < 0) return;
        if (i < m_first) m_first = i;
        while (m_first < i && TabRect(i).right > TabsRight()) ++m_first;
    }
    // Points under the arrow buttons, or at negative x, hit nothing, so clicks there never reach a
    // tab clipped under them. Otherwise the first tab whose rect holds the point wins; the flags
    // only ever report TCHT_ONITEMLABEL or TCHT_NOWHERE.
    int TabAt(CPoint p, UINT* flags) const {
        if ((Overflows() && p.x >= TabsRight()) || p.x < 0) {
            if (flags) *flags = TCHT_NOWHERE;
            return -1;
        }
        for (int i = 0; i < static_cast<int>(m_items.size()); ++i)
            if (TabRect(i).PtInRect(p)) {
                if (flags) *flags = TCHT_ONITEMLABEL;
                return i;
            }
        if (flags) *flags = TCHT_NOWHERE;
        return -1;
    }
    // The user's way to change tabs. The same tab, -1 or an index past the end does nothing and
    // sends nothing, and a nonzero answer to TCN_SELCHANGING keeps the old tab. The state changes
    // before TCN_SELCHANGE goes out, so a parent that reads TCM_GETCURSEL in its handler sees the
    // new tab.
    void ChangeTo(int i) {
        if (i == m_cur || i < 0 || i >= static_cast<int>(m_items.size())) return;
        if (SendSimpleNotify(m_hwnd, TCN_SELCHANGING)) return;
        m_cur = i;
        KeepInView(i);
        InvalidateRect(m_hwnd, nullptr, TRUE);
        SendSimpleNotify(m_hwnd, TCN_SELCHANGE);
    }
    void Paint(CDC& dc);

    HWND m_hwnd = nullptr;
    // The font is only borrowed: it is stored and returned, never deleted here.
    HFONT m_font = nullptr;
    std::vector<Item> m_items;
    // Also borrowed; TCM_SETIMAGELIST hands the previous list back to the caller.
    HIMAGELIST m_images = nullptr;
    // -1 while no tab is selected, which is the case before the first insert and after the
    // selected tab is deleted.
    int m_cur = -1;
    int m_first = 0;   // the first tab shown when the row scrolls
    // Set by TCM_SETITEMSIZE; only cx is read, by Width.
    CSize m_itemSize;
    bool m_focused = false;
    // WM_LBUTTONDOWN or WM_RBUTTONDOWN for the press under way, or 0 for none; a button-up only
    // counts as a click when it matches.
    UINT m_pressed = 0;
};

// Paints the whole control: the face fill, the raised pane below the row, the tabs clipped to
// TabsRight, and then the scroll arrows outside the clip.
void TabControl::Paint(CDC& dc) {
    CRect client;
    GetClientRect(m_hwnd, &client);
    CommonPainter::Fill(dc, client, GetSysColor(COLOR_BTNFACE));
    // The pane starts two pixels below the row, the same row that TCM_ADJUSTRECT uses.
    int row = RowHeight() + 2;
    CommonPainter::TabPane(dc, CRect(0, row, client.right, client.bottom));
    HGDIOBJ oldFont = dc.SelectObject(static_cast<HGDIOBJ>(FontOr(m_font)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(IsWindowEnabled(m_hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    bool overflow = Overflows();
    // SaveDC and RestoreDC bracket the clip rectangle, so the arrow buttons drawn afterwards are
    // not clipped away.
    int saved = dc.SaveDC();
    dc.IntersectClipRect(0, 0, TabsRight(), client.bottom);
    // The selected tab is drawn last, a little larger, over its neighbours and the pane's edge.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
            bool selected = i == m_cur;
            if (selected != (pass == 1)) continue;
            CRect r = TabRect(i);
            // The selected tab grows two pixels left, right and up, and its bottom goes one pixel
            // into the pane, covering the pane's top edge so tab and pane join; other tabs stop at
            // the row line.
            if (selected) r.InflateRect(2, 2, 2, 1);
            r.bottom = row + (selected ? 1 : 0);
            CommonPainter::Tab(dc, r, selected);
            const Item& it = m_items[static_cast<size_t>(i)];
            CRect t = r;
            // Text sits 6 pixels in from each side; the top inset is 2 in the selected tab and 4
            // in the others.
            t.DeflateRect(6, selected ? 2 : 4, 6, 0);
            int cx = 0, cy = 0;
            if (m_images && it.image >= 0 && ImageList_GetIconSize(m_images, &cx, &cy)) {
                ImageList_Draw(m_images, it.image, dc.m_hDC, t.left, t.top + (t.Height() - cy) / 2, ILD_TRANSPARENT);
                t.left += cx + 4;
            }
            // Text after an icon is left-aligned beside it; without an icon it is centred. cx
            // stays 0 when the tab has no image or the icon size is not available.
            dc.DrawText(it.text, &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (cx ? DT_LEFT : DT_CENTER));
            // Only the selected tab shows focus, and only while the control has it.
            if (selected && m_focused) {
                CRect f = r;
                f.DeflateRect(3, 3, 3, 1);
                CommonPainter::FocusRect(dc, f);
            }
        }
    dc.RestoreDC(saved);
    if (overflow) {
        // The left arrow is enabled while tabs are scrolled off to the left, and the right one
        // while the last tab still ends past TabsRight.
        CommonPainter::ArrowButton(dc, ArrowRect(false), false, m_first > 0);
        CommonPainter::ArrowButton(dc, ArrowRect(true), true, TabRect(static_cast<int>(m_items.size()) - 1).right > TabsRight());
    }
    dc.SelectObject(oldFont);
}

// What the pages' controls send their parent goes on to the page.
LRESULT TabControl::HandleParentMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The parent's answer is returned as it is, so a brush from a WM_CTLCOLOR message or a
    // WM_NOTIFY result goes back to the page's control that asked.
    if (HWND parent = GetParent(h)) return SendMessage(parent, message, wParam, lParam);
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TabControl::HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // A nonzero lParam asks for a redraw.
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TabControl::HandleEraseBackground(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CRect client;
    GetClientRect(h, &client);
    if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) dc->FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    // Returning 1 reports the background as erased; WM_PAINT fills the client again anyway.
    return 1;
}

LRESULT TabControl::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    PAINTSTRUCT ps;
    CDC dc;
    // Attaching and later detaching lets the CDC wrapper draw on BeginPaint's DC without owning
    // it; EndPaint releases the DC.
    dc.Attach(BeginPaint(h, &ps));
    Paint(dc);
    EndPaint(h, &ps);
    dc.Detach();
    return 0;
}

LRESULT TabControl::HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Both focus messages land here; the redraw shows or hides the focus rectangle on the selected
    // tab.
    m_focused = message == WM_SETFOCUS;
    InvalidateRect(h, nullptr, TRUE);
    return 0;
}

LRESULT TabControl::HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Asking for arrow keys keeps the dialog manager from using left and right to move focus, so
    // they reach WM_KEYDOWN and change tabs.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

LRESULT TabControl::HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    // A left press or double-click on an arrow button scrolls by one tab and ends there: it never
    // changes the selection, takes capture or leads to NM_CLICK. The right arrow only scrolls
    // while the last tab still ends past TabsRight.
    if (message != WM_RBUTTONDOWN && Overflows() && (ArrowRect(false).PtInRect(p) || ArrowRect(true).PtInRect(p))) {
        if (ArrowRect(false).PtInRect(p)) m_first = std::max(0, m_first - 1);
        else if (TabRect(static_cast<int>(m_items.size()) - 1).right > TabsRight()) ++m_first;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    // Right presses neither focus nor select; only left presses reach SetFocus and ChangeTo.
    int i = TabAt(p, nullptr);
    if (message != WM_RBUTTONDOWN) {
        // Focus is taken only when the press hits a tab, and not at all with TCS_FOCUSNEVER.
        // SetFocus and ChangeTo run other code, which may destroy the window, so each later step
        // checks IsWindow first.
        if (i >= 0 && !(GetWindowLongPtr(h, GWL_STYLE) & TCS_FOCUSNEVER) && GetFocus() != h) SetFocus(h);
        if (IsWindow(h)) ChangeTo(i);
    }
    if (IsWindow(h)) {
        // A double-click counts as a left press, so the WM_LBUTTONUP after it still sends
        // NM_CLICK. Capture keeps the button-up coming here even if the mouse leaves the control.
        m_pressed = message == WM_RBUTTONDOWN ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        SetCapture(h);
    }
    return 0;
}

LRESULT TabControl::HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        // The press is read and cleared before ReleaseCapture, because releasing capture sends
        // WM_CAPTURECHANGED, which zeroes m_pressed.
        UINT pressed = m_pressed;
        m_pressed = 0;
        if (GetCapture() == h) ReleaseCapture();
        // A click needs the up of the same button that went down; where the mouse is released does
        // not matter.
        if (pressed == WM_LBUTTONDOWN && message == WM_LBUTTONUP) SendSimpleNotify(h, NM_CLICK);
        if (pressed == WM_RBUTTONDOWN && message == WM_RBUTTONUP) SendSimpleNotify(h, NM_RCLICK);
        return 0;
    }
    // Capture taken away by another window cancels the press, so the coming button-up sends no
    // click.
    case WM_CAPTURECHANGED: m_pressed = 0; return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TabControl::HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    NMTCKEYDOWN nm;
    nm.wVKey = static_cast<WORD>(wParam);
    // The parent hears every key before the control acts on it. The parent may destroy the
    // control, hence the IsWindow check.
    SendNotify(h, TCN_KEYDOWN, nm);
    if (!IsWindow(h)) return 0;
    // Left stops at the first tab, while right relies on ChangeTo to ignore an index past the
    // last. With no selection and tabs present, right selects tab 0.
    if (wParam == VK_LEFT && m_cur > 0) ChangeTo(m_cur - 1);
    if (wParam == VK_RIGHT) ChangeTo(m_cur + 1);
    return 0;
}

LRESULT TabControl::HandleInsertItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* in = reinterpret_cast<const TCITEM*>(lParam);
    if (!in) return -1;
    Item item;
    // Fields missing from the mask keep their defaults: empty text, no image and a zero param.
    if (in->mask & TCIF_TEXT) item.text = TextOf(in->pszText);
    if (in->mask & TCIF_IMAGE) item.image = in->iImage;
    if (in->mask & TCIF_PARAM) item.param = in->lParam;
    // An index past the end appends; the result is the position actually used.
    int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(m_items.size()));
    m_items.insert(m_items.begin() + at, item);
    // The first tab becomes the current one; a tab put before the current one moves it on.
    if (m_cur < 0) m_cur = 0;
    else if (at <= m_cur && m_items.size() > 1) ++m_cur;
    InvalidateRect(h, nullptr, TRUE);
    return at;
}

LRESULT TabControl::HandleDeleteItem(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TCM_DELETEITEM: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= static_cast<int>(m_items.size())) return FALSE;
        m_items.erase(m_items.begin() + i);
        // m_first is clamped so it still names an existing tab, or 0 when none are left.
        m_first = std::clamp(m_first, 0, std::max(0, static_cast<int>(m_items.size()) - 1));
        // Deleting the selected tab leaves no selection rather than choosing a neighbour. Tabs
        // after the deleted one shift down by one, and the current index moves with them.
        if (m_cur == i) m_cur = -1;
        else if (m_cur > i) --m_cur;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        m_items.clear();
        m_cur = -1;
        m_first = 0;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TabControl::HandleItemData(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(m_items.size());
    case TCM_GETITEM: {
        auto* out = reinterpret_cast<TCITEM*>(lParam);
        // wParam is unsigned, so a negative index arrives very large and fails the bound check.
        if (!out || wParam >= m_items.size()) return FALSE;
        const Item& it = m_items[wParam];
        if (out->mask & TCIF_TEXT) CopyText(it.text, out->pszText, out->cchTextMax);
        if (out->mask & TCIF_IMAGE) out->iImage = it.image;
        if (out->mask & TCIF_PARAM) out->lParam = it.param;
        return TRUE;
    }
    case TCM_SETITEM: {
        auto* in = reinterpret_cast<const TCITEM*>(lParam);
        if (!in || wParam >= m_items.size()) return FALSE;
        Item& it = m_items[wParam];
        // Only the fields named in the mask change.
        if (in->mask & TCIF_TEXT) it.text = TextOf(in->pszText);
        if (in->mask & TCIF_IMAGE) it.image = in->iImage;
        if (in->mask & TCIF_PARAM) it.param = in->lParam;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TabControl::HandleSelection(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TCM_GETCURSEL: return m_cur;
    // One index serves for both selection and focus.
    case TCM_GETCURFOCUS: return m_cur;
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
        int old = m_cur;
        int i = static_cast<int>(wParam);
        // An index out of range returns -1 and changes nothing. Unlike a click, setting the
        // selection sends no notification and asks no consent; the previous index, or -1 if there
        // was none, is returned.
        if (i < 0 || i >= static_cast<int>(m_items.size())) return -1;
        m_cur = i;
        KeepInView(i);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TabControl::HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TCM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || wParam >= m_items.size()) return FALSE;
        *r = TabRect(static_cast<int>(wParam));
        return TRUE;
    }
    case TCM_HITTEST: {
        auto* ht = reinterpret_cast<TCHITTESTINFO*>(lParam);
        return ht ? TabAt(ht->pt, &ht->flags) : -1;
    }
    case TCM_ADJUSTRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r) return 0;
        int row = RowHeight() + 2;
        // The display area is the pane less its raised frame and a small margin.
        if (wParam) *r = RECT{r->left - 4, r->top - row - 2, r->right + 4, r->bottom + 4};
        else *r = RECT{r->left + 4, r->top + row + 2, r->right - 4, r->bottom - 4};
        return 0;
    }
    case TCM_SETITEMSIZE: {
        CSize old = m_itemSize;
        // Width goes in the low word and height in the high word, and the previous size is
        // returned packed the same way. A width of 0 brings back measured widths.
        m_itemSize = CSize(LOWORD(lParam), HIWORD(lParam));
        InvalidateRect(h, nullptr, TRUE);
        return MAKELRESULT(old.cx, old.cy);
    }
    // The control only lays out one row of tabs.
    case TCM_GETROWCOUNT: return 1;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TabControl::HandleImageList(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TCM_GETIMAGELIST: return reinterpret_cast<LRESULT>(m_images);
    case TCM_SETIMAGELIST: {
        HIMAGELIST old = m_images;
        m_images = reinterpret_cast<HIMAGELIST>(lParam);
        InvalidateRect(h, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT TabControl::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Kept for the helpers, which take no window handle.
    m_hwnd = h;
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    // Messages that the pages' controls send their parent arrive here when the tab control is that
    // parent; they are passed on rather than handled.
    case WM_CTLCOLORSTATIC: return HandleParentMessage(h, message, wParam, lParam);
    case WM_SETFONT:
    case WM_GETFONT: return HandleFont(h, message, wParam, lParam);
    case WM_ERASEBKGND: return HandleEraseBackground(h, message, wParam, lParam);
    case WM_PAINT: return HandlePaint(h, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return HandleFocus(h, message, wParam, lParam);
    case WM_GETDLGCODE: return HandleGetDlgCode(h, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: return HandleButtonDown(h, message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_CAPTURECHANGED: return HandleButtonUp(h, message, wParam, lParam);
    case WM_KEYDOWN: return HandleKeyDown(h, message, wParam, lParam);
    case TCM_INSERTITEM: return HandleInsertItem(h, message, wParam, lParam);
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS: return HandleDeleteItem(h, message, wParam, lParam);
    case TCM_GETITEMCOUNT:
    case TCM_GETITEM:
    case TCM_SETITEM: return HandleItemData(h, message, wParam, lParam);
    case TCM_GETCURSEL:
    case TCM_GETCURFOCUS:
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: return HandleSelection(h, message, wParam, lParam);
    case TCM_GETITEMRECT:
    case TCM_HITTEST:
    case TCM_ADJUSTRECT:
    case TCM_SETITEMSIZE:
    case TCM_GETROWCOUNT: return HandleGeometry(h, message, wParam, lParam);
    case TCM_GETIMAGELIST:
    case TCM_SETIMAGELIST: return HandleImageList(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace

void RegisterTabControlClass() {
    // CS_DBLCLKS lets double-clicks arrive as WM_LBUTTONDBLCLK, which the control handles as an
    // ordinary left press; the cursor is the standard arrow.
    RegisterControlClass<TabControl>(WC_TABCONTROL, CS_DBLCLKS, -1, LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace qv
