// "SysHeader32": the column header of the report list. It keeps the columns' texts, widths and
// alignment, paints them as buttons, tells its parent of a click on a column (HDN_ITEMCLICK) and
// lets the user drag a divider to change a width (HDN_ITEMCHANGING, HDN_ITEMCHANGED).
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

constexpr int kDividerGrip = 4;   // pixels either side of a divider that start a width drag

// Columns are kept in display order in m_items with no separate order array, so a column's left
// edge is always the sum of the widths before it; the press and drag fields carry mouse state from
// button down through moves to button up.
class HeaderControl : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandleItemMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleItemRect(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleHitTest(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleLayout(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleCaptureChanged(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSetCursor(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    // One column; the defaults apply to any field an insert's mask leaves out, so an item inserted
    // with only HDI_WIDTH shows left-aligned text.
    struct Item {
        CString text;
        int width = 0;
        int fmt = HDF_LEFT | HDF_STRING;
        LPARAM param = 0;
    };

    // Gets the left edge by summing the widths of the columns before i, so widths 100 and 80 put
    // column 1 at 100 to 180; the rect spans the full client height. i must be a valid index,
    // which HandleItemRect checks and the mouse handlers get from ItemAt.
    CRect ItemRect(HWND h, int i) const {
        CRect client;
        GetClientRect(h, &client);
        int x = 0;
        for (int k = 0; k < i; ++k) x += m_items[static_cast<size_t>(k)].width;
        return CRect(x, 0, x + m_items[static_cast<size_t>(i)].width, client.bottom);
    }
    int ItemAt(HWND h, CPoint p, UINT* flags) const;
    // Copies only the fields the mask names, so HDM_SETITEM with just HDI_TEXT keeps width, format
    // and param; a negative width is stored as 0.
    void Fill(Item& item, const HDITEM& hd) {
        if (hd.mask & HDI_TEXT) item.text = TextOf(hd.pszText);
        if (hd.mask & HDI_WIDTH) item.width = std::max(0, hd.cxy);
        if (hd.mask & HDI_FORMAT) item.fmt = hd.fmt;
        if (hd.mask & HDI_LPARAM) item.param = hd.lParam;
    }
    // Sends an NMHEADER for item i to the parent and returns its answer; HandleMouseMove treats a
    // nonzero answer to HDN_ITEMCHANGING as a veto. item may be null, as for HDN_ITEMCLICK.
    BOOL Notify(HWND h, UINT code, int i, HDITEM* item) {
        NMHEADER nm;
        nm.iItem = i;
        nm.pitem = item;
        return static_cast<BOOL>(SendNotify(h, code, nm));
    }
    void Paint(HWND h);

    std::vector<Item> m_items;
    HFONT m_font = nullptr;
    int m_pressed = -1;         // item held down by the mouse
    // False while the pressed column is still held but the pointer has left it; the column paints
    // raised then, and releasing gives no click.
    bool m_pressedInside = false;
    int m_sizing = -1;          // item whose right divider is being dragged
    // The grab point's distance from the divider at button down, kept so the divider follows the
    // pointer without jumping to it.
    int m_sizingOffset = 0;
};

// Walks the columns left to right and tests the divider band before the column body, so the first
// 4 pixels of a column still hit the previous divider: with widths 100 and 80, x from 96 to 103 is
// divider 0 and x 104 is column 1. Points above or below the client area, or past the last divider
// band, give -1 with HHT_NOWHERE.
int HeaderControl::ItemAt(HWND h, CPoint p, UINT* flags) const {
    CRect client;
    GetClientRect(h, &client);
    if (flags) *flags = HHT_NOWHERE;
    if (p.y < 0 || p.y >= client.bottom) return -1;
    int x = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        int right = x + m_items[i].width;
        if (p.x >= right - kDividerGrip && p.x < right + kDividerGrip) {
            if (flags) *flags = HHT_ONDIVIDER;
            return static_cast<int>(i);
        }
        if (p.x >= x && p.x < right) {
            if (flags) *flags = HHT_ONHEADER;
            return static_cast<int>(i);
        }
        x = right;
    }
    return -1;
}

// Paints the whole client area in one pass: the background fill, then each column as a button with
// its text, then the space after the last column. The font is selected before the loop and
// restored before EndPaint.
void HeaderControl::Paint(HWND h) {
    PAINTSTRUCT ps;
    CDC dc;
    dc.Attach(BeginPaint(h, &ps));
    CRect client;
    GetClientRect(h, &client);
    CommonPainter::Fill(dc, client, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldFont = dc.SelectObject(static_cast<HGDIOBJ>(FontOr(m_font)));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    int x = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item& it = m_items[i];
        CRect r(x, 0, x + it.width, client.bottom);
        x = r.right;
        // Zero-width columns draw nothing but have already advanced x, so the columns after them
        // keep their place.
        if (r.Width() <= 0) continue;
        // A held column shows pushed only while the pointer is still over it.
        bool pressed = static_cast<int>(i) == m_pressed && m_pressedInside;
        CommonPainter::HeaderItem(dc, r, pressed);
        CRect text = r;
        // Text gets 6 pixels of margin on each side and moves one pixel down and right while
        // pushed, so it follows the sunken button face.
        text.DeflateRect(6, 0);
        if (pressed) text.OffsetRect(1, 1);
        // Only the justify bits of fmt choose the alignment; the other bits play no part in
        // painting.
        UINT align = (it.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT ? DT_RIGHT : (it.fmt & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER : DT_LEFT;
        dc.DrawText(it.text, &text, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // The space past the last column is an empty button, as on Windows.
    if (x < client.right) CommonPainter::HeaderItem(dc, CRect(x, 0, client.right + 2, client.bottom), false);
    dc.SelectObject(oldFont);
    EndPaint(h, &ps);
    dc.Detach();
}

// m_items is the only store for columns; each change invalidates the whole header because the
// columns after the changed one shift.
LRESULT HeaderControl::HandleItemMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case HDM_GETITEMCOUNT: return static_cast<LRESULT>(m_items.size());
    case HDM_INSERTITEM: {
        auto* hd = reinterpret_cast<const HDITEM*>(lParam);
        if (!hd) return -1;
        // The index is clamped into 0..count, so 5 with three items appends at position 3; the
        // position actually used is returned.
        int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(m_items.size()));
        Item item;
        Fill(item, *hd);
        m_items.insert(m_items.begin() + at, item);
        InvalidateRect(h, nullptr, TRUE);
        return at;
    }
    case HDM_DELETEITEM:
        // wParam is unsigned, so any index at or past the end fails with FALSE.
        if (wParam >= m_items.size()) return FALSE;
        m_items.erase(m_items.begin() + static_cast<long>(wParam));
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case HDM_GETITEM: {
        auto* hd = reinterpret_cast<HDITEM*>(lParam);
        if (!hd || wParam >= m_items.size()) return FALSE;
        const Item& it = m_items[wParam];
        if (hd->mask & HDI_TEXT) CopyText(it.text, hd->pszText, hd->cchTextMax);
        if (hd->mask & HDI_WIDTH) hd->cxy = it.width;
        if (hd->mask & HDI_FORMAT) hd->fmt = it.fmt;
        if (hd->mask & HDI_LPARAM) hd->lParam = it.param;
        // The order always equals the index, since columns are never reordered here.
        if (hd->mask & HDI_ORDER) hd->iOrder = static_cast<int>(wParam);
        return TRUE;
    }
    case HDM_SETITEM: {
        auto* hd = reinterpret_cast<const HDITEM*>(lParam);
        if (!hd || wParam >= m_items.size()) return FALSE;
        Fill(m_items[wParam], *hd);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// Fills the caller's RECT from ItemRect; fails for a null pointer or an index past the end.
LRESULT HeaderControl::HandleItemRect(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam >= m_items.size() || !lParam) return FALSE;
    *reinterpret_cast<RECT*>(lParam) = ItemRect(h, static_cast<int>(wParam));
    return TRUE;
}

// Fills iItem and flags from ItemAt and returns the hit column or -1; a null info pointer also
// gives -1.
LRESULT HeaderControl::HandleHitTest(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* ht = reinterpret_cast<HDHITTESTINFO*>(lParam);
    if (!ht) return -1;
    ht->iItem = ItemAt(h, ht->pt, &ht->flags);
    return ht->iItem;
}

// Reports the header height as the font's text height plus 8 pixels (16 gives 24), places the
// header at the top of the given rectangle at its full width, and moves that rectangle's top down
// by the height so the caller lays out the rest below.
LRESULT HeaderControl::HandleLayout(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    if (!layout || !layout->prc) return FALSE;
    HDC dc = GetDC(h);
    // Selects the same font Paint uses, so the measured height matches the painted text.
    SelectObject(dc, static_cast<HGDIOBJ>(FontOr(m_font)));
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(h, dc);
    int height = tm.tmHeight + 8;
    if (layout->pwpos) {
        layout->pwpos->x = layout->prc->left;
        layout->pwpos->y = layout->prc->top;
        layout->pwpos->cx = layout->prc->right - layout->prc->left;
        layout->pwpos->cy = height;
    }
    layout->prc->top += height;
    return TRUE;
}

LRESULT HeaderControl::HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        // Only the handle is stored; a nonzero lParam asks for a repaint with it.
        m_font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT HeaderControl::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Paint fills the whole client area itself, so erasing is skipped; returning 1 reports the
    // background as erased.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// A press on a divider starts a width drag whatever the style; a press on a column body becomes a
// click only when the style has HDS_BUTTONS. Capture is taken for any hit so that moves and the
// release still arrive outside the window.
LRESULT HeaderControl::HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    UINT flags = 0;
    CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    int i = ItemAt(h, p, &flags);
    if (i < 0) return 0;
    SetCapture(h);
    if (flags == HHT_ONDIVIDER) {
        m_sizing = i;
        // Pressing at x 98 on a divider at 100 stores -2; a move to x 150 then gives width 150 + 2
        // - left.
        m_sizingOffset = p.x - ItemRect(h, i).right;
    } else if (GetWindowLongPtr(h, GWL_STYLE) & HDS_BUTTONS) {
        m_pressed = i;
        m_pressedInside = true;
        InvalidateRect(h, nullptr, TRUE);
    }
    return 0;
}

// During a drag, each move that changes the width first asks the parent with HDN_ITEMCHANGING;
// only if it is not vetoed is the width stored, the header repainted and HDN_ITEMCHANGED sent.
// Moves that leave the width unchanged send nothing, and widths never go below 0.
LRESULT HeaderControl::HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (m_sizing >= 0) {
        HDITEM hd;
        hd.mask = HDI_WIDTH;
        hd.cxy = std::max(0, p.x - m_sizingOffset - ItemRect(h, m_sizing).left);
        if (hd.cxy != m_items[static_cast<size_t>(m_sizing)].width && !Notify(h, HDN_ITEMCHANGING, m_sizing, &hd)) {
            m_items[static_cast<size_t>(m_sizing)].width = hd.cxy;
            InvalidateRect(h, nullptr, TRUE);
            Notify(h, HDN_ITEMCHANGED, m_sizing, &hd);
        }
    } else if (m_pressed >= 0) {
        // While a column is held, only crossing its edge flips m_pressedInside and repaints.
        bool inside = ItemAt(h, p, nullptr) == m_pressed;
        if (inside != m_pressedInside) {
            m_pressedInside = inside;
            InvalidateRect(h, nullptr, TRUE);
        }
    }
    return 0;
}

// The state is cleared and capture released before HDN_ITEMCLICK goes out, so the parent's handler
// sees no press or drag in progress. The click is sent only if the pointer was still over the
// pressed column.
LRESULT HeaderControl::HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    int pressed = m_pressed;
    bool inside = m_pressedInside;
    m_pressed = -1;
    m_sizing = -1;
    if (GetCapture() == h) ReleaseCapture();
    InvalidateRect(h, nullptr, TRUE);
    if (pressed >= 0 && inside) Notify(h, HDN_ITEMCLICK, pressed, nullptr);
    return 0;
}

// Losing capture in the middle of a press or drag cancels it without a click or any further width
// change.
LRESULT HeaderControl::HandleCaptureChanged(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pressed >= 0 || m_sizing >= 0) {
        m_pressed = -1;
        m_sizing = -1;
        InvalidateRect(h, nullptr, TRUE);
    }
    return 0;
}

// The pointer is read from the cursor position and mapped to client coordinates, not taken from
// the message.
LRESULT HeaderControl::HandleSetCursor(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(h, &p);
    UINT flags = 0;
    if (ItemAt(h, p, &flags) >= 0 && flags == HHT_ONDIVIDER) {
        SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

// The class is registered with CS_DBLCLKS, so a quick second press can arrive as WM_LBUTTONDBLCLK;
// routing it to HandleButtonDown lets fast clicks still press and drag.
LRESULT HeaderControl::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case HDM_GETITEMCOUNT:
    case HDM_INSERTITEM:
    case HDM_DELETEITEM:
    case HDM_GETITEM:
    case HDM_SETITEM: return HandleItemMessage(h, message, wParam, lParam);
    case HDM_GETITEMRECT: return HandleItemRect(h, message, wParam, lParam);
    case HDM_HITTEST: return HandleHitTest(h, message, wParam, lParam);
    case HDM_LAYOUT: return HandleLayout(h, message, wParam, lParam);
    case WM_SETFONT:
    case WM_GETFONT: return HandleFont(h, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT: return HandlePaint(h, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return HandleButtonDown(h, message, wParam, lParam);
    case WM_MOUSEMOVE: return HandleMouseMove(h, message, wParam, lParam);
    case WM_LBUTTONUP: return HandleButtonUp(h, message, wParam, lParam);
    case WM_CAPTURECHANGED: return HandleCaptureChanged(h, message, wParam, lParam);
    case WM_SETCURSOR: return HandleSetCursor(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

}  // namespace

void RegisterHeaderClass() {
    RegisterControlClass<HeaderControl>(WC_HEADER, CS_DBLCLKS, -1, LoadCursor(nullptr, IDC_ARROW));
}

}  // namespace qv
