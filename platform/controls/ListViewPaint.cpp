// The list view's geometry (rows, columns, icon cells, hit tests, scrolling) and its painting.
#include "platform/controls/ListView.h"

#include "platform/controls/CListCtrl.h"
#include "platform/controls/CommonPainter.h"
#include "platform/controls/ControlNotify.h"
#include "platform/gdi/CDC.h"

namespace qv {

namespace {

constexpr int kStateIconWidth = 16;   // the check box column of a list with check boxes
constexpr int kLabelMargin = 2;       // between an item's icon and its label box
constexpr int kTextPadding = 4;       // inside a label box, before the text

}  // namespace

// A single function-local counter block, created on first call and shared by every list view, into
// which layout, measuring and painting add one per unit of work they do.
ListViewWork& ListViewWorkDone() {
    static ListViewWork work;
    return work;
}

// Measures through a fresh window DC with FontOr(m_font) selected; the height is the taller of the
// text's extent and the font's tmHeight, so an empty text still measures a full line.
CSize ListView::TextSize(const CString& text) const {
    HDC dc = GetDC(m_hwnd);
    SelectObject(dc, static_cast<HGDIOBJ>(FontOr(m_font)));
    SIZE s{};
    GetTextExtentPoint32(dc, text.GetString(), text.GetLength(), &s);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(m_hwnd, dc);
    return CSize(s.cx, std::max<LONG>(s.cy, tm.tmHeight));
}

// `which` indexes m_images (LVSIL_NORMAL, LVSIL_SMALL or LVSIL_STATE); no list, or a failed size
// query, gives 0×0, which callers of the normal list turn into 32×32.
CSize ListView::ImageSize(int which) const {
    int cx = 0, cy = 0;
    if (m_images[which] && ImageList_GetIconSize(m_images[which], &cx, &cy)) return CSize(cx, cy);
    return CSize(0, 0);
}

// Taken from the header window's own rectangle; 0 in icon view, with LVS_NOCOLUMNHEADER, or before
// a header exists.
int ListView::HeaderHeight() const {
    if (!IsReport() || (Style() & LVS_NOCOLUMNHEADER) || !m_header) return 0;
    CRect r;
    GetWindowRect(m_header, &r);
    return r.Height();
}

int ListView::ColumnCount() const { return m_header ? static_cast<int>(SendMessage(m_header, HDM_GETITEMCOUNT, 0, 0)) : 0; }

// A negative column or a failed HDM_GETITEM counts as width 0, so sums over columns never fail.
int ListView::ColumnWidth(int col) const {
    HDITEM hd;
    hd.mask = HDI_WIDTH;
    if (col < 0 || !SendMessage(m_header, HDM_GETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hd))) return 0;
    return hd.cxy;
}

// Only the justify bits are kept, for choosing DT_LEFT, DT_RIGHT or DT_CENTER when painting.
int ListView::ColumnFormat(int col) const {
    HDITEM hd;
    hd.mask = HDI_FORMAT;
    if (col < 0 || !SendMessage(m_header, HDM_GETITEM, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(&hd))) return 0;
    return hd.fmt & LVCFMT_JUSTIFYMASK;
}

// Sum of the widths before `col`, one header query each: with widths 100, 80, 60, ColumnLeft(2) is
// 180 and ColumnLeft(0) is 0.
int ListView::ColumnLeft(int col) const {
    int x = 0;
    for (int k = 0; k < col; ++k) x += ColumnWidth(k);
    return x;
}

// Left edge of the column past the last, e.g. 240 for the widths above.
int ListView::TotalColumnsWidth() const { return ColumnLeft(ColumnCount()); }

// Counts whole rows only: a 200-pixel client with a 24-pixel header and 17-pixel rows gives 176 /
// 17 = 10; the partly shown eleventh row is not counted.
int ListView::RowsPerPage() const {
    CRect client;
    GetClientRect(m_hwnd, &client);
    return std::max(0, (client.Height() - HeaderHeight()) / std::max(1, m_rowHeight));
}

// Uses the height cached by Layout, and measures "Ag" anew on each call while that cache is empty.
int ListView::LineHeight() const { return m_lineHeight > 0 ? m_lineHeight : TextSize(u"Ag").cy; }

// The item's extent is mutable, so this const method can fill the cache on first use; a negative
// cx marks it as not yet measured.
CSize ListView::LabelExtent(int i) const {
    const Item& it = m_items[static_cast<size_t>(i)];
    if (it.extent.cx < 0) {
        it.extent = TextSize(it.text);
        ++ListViewWorkDone().itemsMeasured;
    }
    return it.extent;
}

// With a 32×32 image and 16-pixel lines the cell is max(75, 48) = 75 wide and 32 + 8 + 32 + 8 = 80
// high: the picture, a two-line label and margins; a positive program spacing replaces each axis
// on its own.
CSize ListView::IconCell() const {
    CSize image = ImageSize(LVSIL_NORMAL);
    if (image.cx == 0) image = CSize(32, 32);
    int lineHeight = LineHeight();
    CSize cell(std::max(75, image.cx + 16), image.cy + 8 + 2 * lineHeight + 8);
    if (m_spacing.cx > 0) cell.cx = m_spacing.cx;
    if (m_spacing.cy > 0) cell.cy = m_spacing.cy;
    return cell;
}

// At least one per row, even when the client is narrower than a cell: 200 / 75 gives 2.
int ListView::IconsPerRow() const {
    CRect client;
    GetClientRect(m_hwnd, &client);
    return std::max(1, client.Width() / std::max(1, IconCell().cx));
}

// Sets the row height, places or hides the header, then the scroll bars, which need the new row
// height and column widths.
void ListView::Layout() {
    if (!m_hwnd) return;
    ++ListViewWorkDone().layouts;
    CRect client;
    GetClientRect(m_hwnd, &client);
    // The font's line is measured once, not at every item the program inserts.
    if (m_lineHeight <= 0) m_lineHeight = TextSize(u"Ag").cy;
    int textHeight = m_lineHeight;
    // Example: 13-pixel lines and 16-pixel small images give max(16, 17, 16) = 17; with check
    // boxes a row is never under 16.
    m_rowHeight = std::max({textHeight + 3, ImageSize(LVSIL_SMALL).cy + 1, HasCheckBoxes() ? kStateIconWidth : 0});
    if (m_header) {
        bool show = IsReport() && !(Style() & LVS_NOCOLUMNHEADER);
        if (show) {
            RECT area{0, 0, client.right, client.bottom};
            WINDOWPOS pos;
            HDLAYOUT layout{&area, &pos};
            // HDM_LAYOUT fills `pos` with the height the header wants for the given area.
            SendMessage(m_header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
            // The header is moved left by the horizontal scroll and made wide enough to still
            // reach the client's right edge, so it scrolls with the columns.
            int width = std::max(static_cast<int>(client.right) + m_scrollX, TotalColumnsWidth());
            SetWindowPos(m_header, nullptr, -m_scrollX, 0, width, pos.cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        } else {
            ShowWindow(m_header, SW_HIDE);
        }
    }
    UpdateScrollBars();
}

// Skipped while redraw is off or with LVS_NOSCROLL, and then positions are not clamped here.
// Report view scrolls vertically by rows and horizontally by pixels; icon view scrolls only
// vertically, by pixels.
void ListView::UpdateScrollBars() {
    if (!m_redraw || (Style() & LVS_NOSCROLL)) return;
    CRect client;
    GetClientRect(m_hwnd, &client);
    SCROLLINFO v, hz;
    v.fMask = hz.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (IsReport()) {
        int page = RowsPerPage();
        // The first row may go no further than a full last page: 25 items and 10 rows a page allow
        // m_topIndex 0 to 15.
        m_topIndex = std::clamp(m_topIndex, 0, std::max(0, Count() - page));
        v.nMax = std::max(0, Count() - 1);
        v.nPage = static_cast<UINT>(page);
        v.nPos = m_topIndex;
        int total = TotalColumnsWidth();
        m_scrollX = std::clamp(m_scrollX, 0, std::max(0, total - static_cast<int>(client.Width())));
        hz.nMax = std::max(0, total - 1);
        hz.nPage = static_cast<UINT>(client.Width());
        hz.nPos = m_scrollX;
        bool needV = Count() > page, needH = total > client.Width();
        ShowScrollBar(m_hwnd, SB_VERT, needV);
        ShowScrollBar(m_hwnd, SB_HORZ, needH);
        if (needV) SetScrollInfo(m_hwnd, SB_VERT, &v, TRUE);
        if (needH) SetScrollInfo(m_hwnd, SB_HORZ, &hz, TRUE);
        // A bar that is not shown cannot hold a position, so its offset goes back to 0.
        if (!needV) m_topIndex = 0;
        if (!needH) m_scrollX = 0;
    } else {
        CSize cell = IconCell();
        // Rows round up: 7 items two to a row make 4 rows, 320 pixels high with 80-pixel cells.
        int rows = (Count() + IconsPerRow() - 1) / IconsPerRow();
        int height = rows * cell.cy;
        m_scrollY = std::clamp(m_scrollY, 0, std::max(0, height - static_cast<int>(client.Height())));
        v.nMax = std::max(0, height - 1);
        v.nPage = static_cast<UINT>(client.Height());
        v.nPos = m_scrollY;
        bool needV = height > client.Height();
        ShowScrollBar(m_hwnd, SB_VERT, needV);
        ShowScrollBar(m_hwnd, SB_HORZ, FALSE);
        if (needV) SetScrollInfo(m_hwnd, SB_VERT, &v, TRUE);
        else m_scrollY = 0;
    }
}

// Report rows are placed relative to m_topIndex, so rows above it get a negative top; the parts
// run check box column, small icon (0 wide without an image list), then a label to the end of
// column 0, never narrower than nothing.
CRect ListView::ItemRect(int i, int code) const {
    if (!Valid(i)) return CRect();
    if (IsReport()) {
        int top = HeaderHeight() + (i - m_topIndex) * m_rowHeight;
        int left = -m_scrollX;
        CRect bounds(left, top, left + TotalColumnsWidth(), top + m_rowHeight);
        int x = left + (HasCheckBoxes() ? kStateIconWidth : 0);
        CRect icon(x, top, x + ImageSize(LVSIL_SMALL).cx, top + m_rowHeight);
        CRect label(icon.right, top, std::max<int>(icon.right, left + ColumnWidth(0)), top + m_rowHeight);
        switch (code) {
        case LVIR_ICON: return icon;
        case LVIR_LABEL: return label;
        case LVIR_SELECTBOUNDS:
            // Selection covers the whole row with LVS_EX_FULLROWSELECT, otherwise icon and label
            // only.
            return (m_exStyle & LVS_EX_FULLROWSELECT) ? CRect(icon.left, top, bounds.right, bounds.bottom)
                                                      : CRect(icon.left, top, label.right, label.bottom);
        default: return bounds;
        }
    }
    CSize cell = IconCell();
    int perRow = IconsPerRow();
    // Cells fill rows left to right: item 5 with two per row and 75×80 cells sits at x 75, y 160
    // minus the scroll.
    int x = (i % perRow) * cell.cx, y = (i / perRow) * cell.cy - m_scrollY;
    CSize image = ImageSize(LVSIL_NORMAL);
    if (image.cx == 0) image = CSize(32, 32);
    // The icon box spans the whole cell width and the picture's height plus 8.
    CRect icon(x, y, x + cell.cx, y + image.cy + 8);
    if (code == LVIR_ICON) return icon;
    int maxWidth = cell.cx - 4;
    CSize ext = LabelExtent(i);
    // Text wider than the cell minus 4 gets a second line; a 40-pixel text gets a 48-pixel label,
    // centred 13 pixels into a 75-pixel cell.
    int lines = ext.cx > maxWidth ? 2 : 1;
    int width = std::min(maxWidth, ext.cx + 2 * kTextPadding);
    CRect label(x + (cell.cx - width) / 2, icon.bottom, x + (cell.cx + width) / 2, icon.bottom + lines * LineHeight() + 4);
    switch (code) {
    case LVIR_ICON: return icon;
    case LVIR_LABEL: return label;
    default: return CRect(icon.left, icon.top, icon.right, label.bottom);
    }
}

void ListView::IconRowsBetween(int top, int bottom, int* first, int* last) const {
    // An item reaches at most its label's two lines below its picture, which may be more than
    // its cell when the program set a small spacing: rows above the range are taken as far up
    // as an item of theirs can reach into it.
    CSize cell = IconCell();
    // The reach repeats the icon box (picture + 8) and the tallest label (two lines + 4) from
    // ItemRect.
    CSize image = ImageSize(LVSIL_NORMAL);
    if (image.cy == 0) image.cy = 32;
    const int reach = image.cy + 8 + 2 * LineHeight() + 4;
    const int perRow = IconsPerRow();
    const int rowHeight = std::max<int>(1, cell.cy);
    const int rows = (Count() + perRow - 1) / perRow;
    // Kept in long long so adding the scroll offset to extreme client values cannot overflow int.
    const long long y0 = static_cast<long long>(top) + m_scrollY - reach, y1 = static_cast<long long>(bottom) + m_scrollY;
    const long long firstRow = std::max<long long>(0, y0 < 0 ? 0 : y0 / rowHeight);
    // Example: scroll 200, client 0 to 100, reach 76, 80-pixel rows: y0 124 gives row 1, y1 300
    // gives row 3; two to a row, items 2 to 7, cut to the last item.
    const long long lastRow = std::min<long long>(rows - 1, y1 < 0 ? -1 : y1 / rowHeight);
    *first = static_cast<int>(firstRow * perRow);
    *last = lastRow < firstRow ? *first - 1 : static_cast<int>(std::min<long long>(Count() - 1, (lastRow + 1) * perRow - 1));
}

// Icon view and column 0 answer as the item itself; a later column in report view is that column's
// full width within the row, whatever `code` asks.
CRect ListView::SubItemRect(int i, int col, int code) const {
    if (!IsReport() || col <= 0) return ItemRect(i, code == LVIR_BOUNDS && col == 0 ? LVIR_BOUNDS : code);
    CRect row = ItemRect(i, LVIR_BOUNDS);
    int left = row.left + ColumnLeft(col);
    return CRect(left, row.top, left + ColumnWidth(col), row.bottom);
}

// Zero wide without check boxes, which HitTest relies on to skip it.
CRect ListView::StateIconRect(int i) const {
    CRect row = ItemRect(i, LVIR_BOUNDS);
    return CRect(row.left, row.top, row.left + (HasCheckBoxes() ? kStateIconWidth : 0), row.bottom);
}

// A point outside the client returns -1 with the directions it lies in, which may combine, such as
// LVHT_ABOVE | LVHT_TOLEFT.
int ListView::HitTest(CPoint p, UINT* flags, int* subItem) const {
    CRect client;
    GetClientRect(m_hwnd, &client);
    if (subItem) *subItem = 0;
    UINT f = 0;
    if (p.y < 0) f |= LVHT_ABOVE;
    if (p.y >= client.bottom) f |= LVHT_BELOW;
    if (p.x < 0) f |= LVHT_TOLEFT;
    if (p.x >= client.right) f |= LVHT_TORIGHT;
    if (f) {
        if (flags) *flags = f;
        return -1;
    }
    if (IsReport()) {
        int hh = HeaderHeight();
        // Points on the header strip hit no row.
        int row = p.y < hh ? -1 : m_topIndex + (p.y - hh) / std::max(1, m_rowHeight);
        if (Valid(row)) {
            CRect state = StateIconRect(row), icon = ItemRect(row, LVIR_ICON), label = ItemRect(row, LVIR_LABEL);
            CRect bounds = ItemRect(row, LVIR_BOUNDS);
            int col = -1;
            for (int c = 0; c < ColumnCount(); ++c)
                if (SubItemRect(row, c, LVIR_BOUNDS).PtInRect(p)) col = c;
            // Precedence: check box, then small icon, then column-0 label, then with full-row
            // select any later column.
            if (state.PtInRect(p) && state.Width() > 0) f = LVHT_ONITEMSTATEICON;
            else if (icon.PtInRect(p) && icon.Width() > 0) f = LVHT_ONITEMICON;
            else if (label.PtInRect(p)) f = LVHT_ONITEMLABEL;
            else if (col > 0 && bounds.PtInRect(p) && (m_exStyle & LVS_EX_FULLROWSELECT)) f = LVHT_ONITEMLABEL;
            if (f) {
                if (subItem) *subItem = std::max(0, col);
                if (flags) *flags = f;
                return row;
            }
            // A point on a row but on none of its parts still reports the column under it, with
            // LVHT_NOWHERE and -1.
            if (subItem && col >= 0) *subItem = col;
        }
    } else {
        int first = 0, last = -1;
        // Only the rows an item could reach from the point's y are searched, and the first item,
        // in index order, that answers wins.
        IconRowsBetween(p.y, p.y + 1, &first, &last);
        for (int i = first; i <= last; ++i) {
            CRect icon = ItemRect(i, LVIR_ICON), label = ItemRect(i, LVIR_LABEL);
            CSize image = ImageSize(LVSIL_NORMAL);
            if (image.cx == 0) image = CSize(32, 32);
            // The icon itself answers, not the whole width of its cell.
            CRect picture(icon.left + (icon.Width() - image.cx) / 2 - 4, icon.top, icon.left + (icon.Width() + image.cx) / 2 + 4, icon.bottom);
            if (picture.PtInRect(p)) f = LVHT_ONITEMICON;
            else if (label.PtInRect(p)) f = LVHT_ONITEMLABEL;
            if (f) {
                if (flags) *flags = f;
                return i;
            }
        }
    }
    if (flags) *flags = LVHT_NOWHERE;
    return -1;
}

// Returns true without relayout when the item already shows.
bool ListView::EnsureVisible(int i, bool partialOk) {
    if (!Valid(i)) return false;
    CRect client;
    GetClientRect(m_hwnd, &client);
    if (IsReport()) {
        int page = std::max(1, RowsPerPage());
        if (i < m_topIndex) m_topIndex = i;
        else if (i >= m_topIndex + page) {
            // With partialOk, the row just past the page counts as shown when part of it fits
            // below the full rows.
            if (partialOk && i == m_topIndex + page &&
                HeaderHeight() + page * m_rowHeight < client.Height())
                return true;
            // The item becomes the last full row: with 10 rows a page, top 0 and item 12, the top
            // becomes 3.
            m_topIndex = i - page + 1;
        } else {
            return true;
        }
    } else {
        CRect r = ItemRect(i, LVIR_BOUNDS);
        if (r.top < 0) m_scrollY += r.top;
        else if (r.bottom > client.bottom) {
            if (partialOk && r.top < client.bottom) return true;
            // Scrolls down far enough to show the item's bottom, but never so far that its top
            // goes above the client.
            m_scrollY += std::min(r.bottom - client.bottom, r.top);
        } else {
            return true;
        }
    }
    Layout();
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return true;
}

// Upper limits are left to Layout, whose scroll-bar update clamps every offset.
void ListView::ScrollBy(int dx, int dy) {
    if (IsReport()) {
        m_scrollX += dx;
        // Vertical amounts are pixels and the list moves whole rows, rounding away from zero.
        int rows = dy == 0 ? 0 : (dy > 0 ? (dy + m_rowHeight - 1) / m_rowHeight : -((-dy + m_rowHeight - 1) / m_rowHeight));
        m_topIndex += rows;
    } else {
        m_scrollY += dy;
    }
    if (m_topIndex < 0) m_topIndex = 0;
    if (m_scrollX < 0) m_scrollX = 0;
    if (m_scrollY < 0) m_scrollY = 0;
    Layout();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

// Steps: one row vertically in report view, 16 pixels otherwise; a page is the bar's nPage; codes
// such as SB_ENDSCROLL return without relayout.
void ListView::ScrollBar(int bar, UINT code) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(m_hwnd, bar, &si);
    int line = IsReport() ? (bar == SB_VERT ? 1 : 16) : 16;
    int page = static_cast<int>(si.nPage);
    int pos = si.nPos;
    switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= std::max(1, page); break;
    case SB_PAGEDOWN: pos += std::max(1, page); break;
    case SB_THUMBTRACK:
    // SIF_ALL includes SIF_TRACKPOS, so nTrackPos holds where the thumb is being dragged.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
    }
    if (IsReport() && bar == SB_VERT) m_topIndex = std::max(0, pos);
    else if (IsReport()) m_scrollX = std::max(0, pos);
    else m_scrollY = std::max(0, pos);
    Layout();
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

// ---- painting ----

bool ListView::IsHighlighted(int i) const {
    UINT s = m_items[static_cast<size_t>(i)].state;
    // A drop highlight always shows; a selection shows only while the list has focus or with
    // LVS_SHOWSELALWAYS.
    return (s & LVIS_DROPHILITED) || ((s & LVIS_SELECTED) && (m_focused || (Style() & LVS_SHOWSELALWAYS)));
}

void ListView::Paint(CDC& dc) {
    CRect client;
    GetClientRect(m_hwnd, &client);
    COLORREF bk = m_bk == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : m_bk;
    // CLR_NONE leaves the background unpainted; a disabled list fills with the button face colour
    // instead.
    if (bk != CLR_NONE) CommonPainter::Fill(dc, client, IsWindowEnabled(m_hwnd) ? bk : GetSysColor(COLOR_BTNFACE));
    HGDIOBJ oldFont = dc.SelectObject(static_cast<HGDIOBJ>(FontOr(m_font)));
    dc.SetBkMode(TRANSPARENT);
    if (IsReport()) {
        int hh = HeaderHeight();
        // Clipping off the header strip keeps rows that sit under it from painting over it.
        dc.IntersectClipRect(0, hh, client.right, client.bottom);
        // One row beyond the page so the partly shown bottom row is painted too.
        int last = std::min(Count(), m_topIndex + RowsPerPage() + 1);
        for (int i = m_topIndex; i < last; ++i) PaintReportItem(dc, i);
        if (m_exStyle & LVS_EX_GRIDLINES) PaintGridLines(dc);
    } else {
        CRect clip = client;
        if (dc.GetClipBox(&clip) == ERROR) clip = client;
        int first = 0, last = -1;
        // The DC's clip box limits the rows searched to what needs repainting; ERROR falls back to
        // the whole client.
        IconRowsBetween(std::max<int>(0, clip.top), std::min<int>(client.bottom, clip.bottom), &first, &last);
        for (int i = first; i <= last; ++i) {
            CRect r = ItemRect(i, LVIR_BOUNDS);
            if (r.bottom > 0 && r.top < client.bottom) PaintIconItem(dc, i);
        }
    }
    dc.SelectObject(oldFont);
}

void ListView::PaintReportItem(CDC& dc, int i) {
    ++ListViewWorkDone().itemsPainted;
    const Item& it = m_items[static_cast<size_t>(i)];
    CRect bounds = ItemRect(i, LVIR_BOUNDS);
    // With LVS_OWNERDRAWFIXED the parent paints each whole row through WM_DRAWITEM, and SaveDC /
    // RestoreDC keep its changes to the DC from reaching later rows.
    if (Style() & LVS_OWNERDRAWFIXED) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_LISTVIEW;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(m_hwnd));
        dis.itemID = static_cast<UINT>(i);
        dis.itemAction = ODA_DRAWENTIRE;
        // ODS_FOCUS is given only while the list itself has focus.
        dis.itemState = ((it.state & LVIS_SELECTED) ? ODS_SELECTED : 0) | ((it.state & LVIS_FOCUSED) && m_focused ? ODS_FOCUS : 0) |
                        (IsWindowEnabled(m_hwnd) ? 0 : ODS_DISABLED);
        dis.hwndItem = m_hwnd;
        dis.hDC = dc.m_hDC;
        dis.rcItem = bounds;
        dis.itemData = static_cast<ULONG_PTR>(it.param);
        int saved = dc.SaveDC();
        SendMessage(GetParent(m_hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        dc.RestoreDC(saved);
        return;
    }
    bool lit = IsHighlighted(i);
    bool full = (m_exStyle & LVS_EX_FULLROWSELECT) != 0;
    COLORREF text = m_text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_text;
    if (!IsWindowEnabled(m_hwnd)) text = GetSysColor(COLOR_GRAYTEXT);
    CRect label = ItemRect(i, LVIR_LABEL);
    // The highlight starts at the label, leaving check box and icon outside it, and runs to the
    // row's end with full-row select.
    CRect lit0 = full ? CRect(label.left, bounds.top, bounds.right, bounds.bottom) : label;
    // A text background colour fills the whole row first, under any highlight.
    if (m_textBk != CLR_DEFAULT && m_textBk != CLR_NONE) CommonPainter::Fill(dc, bounds, m_textBk);
    if (lit) CommonPainter::Fill(dc, lit0, CommonPainter::SelectionBack(m_focused || (it.state & LVIS_DROPHILITED)));
    if (HasCheckBoxes()) {
        CRect box = StateIconRect(i);
        // The state image index sits in bits 12 to 15; index 2 draws the box checked.
        CommonPainter::CheckBox(dc, box, ((it.state & LVIS_STATEIMAGEMASK) >> 12) == 2);
    }
    if (m_images[LVSIL_SMALL] && it.image >= 0) {
        CRect icon = ItemRect(i, LVIR_ICON);
        CSize size = ImageSize(LVSIL_SMALL);
        ImageList_Draw(m_images[LVSIL_SMALL], it.image, dc.m_hDC, icon.left, icon.top + (icon.Height() - size.cy) / 2,
                       ILD_TRANSPARENT | (lit && m_focused ? ILD_SELECTED : 0));
    }
    for (int c = 0; c < ColumnCount(); ++c) {
        CRect cell = c == 0 ? label : SubItemRect(i, c, LVIR_BOUNDS);
        bool cellLit = lit && (c == 0 || full);
        dc.SetTextColor(cellLit ? CommonPainter::SelectionText(m_focused || (it.state & LVIS_DROPHILITED)) : text);
        CRect t = cell;
        // Column 0 text is inset 4 pixels from its label, which already starts after the icon;
        // later columns 6 pixels from their edge.
        t.DeflateRect(c == 0 ? kLabelMargin + kTextPadding - 2 : kTextPadding + 2, 0);
        int fmt = ColumnFormat(c);
        UINT align = fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
        dc.DrawText(SubText(i, c), &t, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if ((it.state & LVIS_FOCUSED) && m_focused) CommonPainter::FocusRect(dc, lit0);
}

void ListView::PaintIconItem(CDC& dc, int i) {
    ++ListViewWorkDone().itemsPainted;
    const Item& it = m_items[static_cast<size_t>(i)];
    bool lit = IsHighlighted(i);
    CRect icon = ItemRect(i, LVIR_ICON), label = ItemRect(i, LVIR_LABEL);
    if (m_images[LVSIL_NORMAL] && it.image >= 0) {
        CSize size = ImageSize(LVSIL_NORMAL);
        // The picture is centred across the cell, 4 pixels below its top.
        ImageList_Draw(m_images[LVSIL_NORMAL], it.image, dc.m_hDC, icon.left + (icon.Width() - size.cx) / 2, icon.top + 4,
                       ILD_TRANSPARENT | (lit && m_focused ? ILD_SELECTED : 0));
    }
    COLORREF text = m_text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : m_text;
    if (lit) {
        CommonPainter::Fill(dc, label, CommonPainter::SelectionBack(m_focused));
        text = CommonPainter::SelectionText(m_focused);
    }
    dc.SetTextColor(text);
    CRect t = label;
    // Word-wrapped text within the label's two-line height from ItemRect, ending in an ellipsis
    // when it is longer.
    t.DeflateRect(2, 2);
    dc.DrawText(it.text, &t, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    if ((it.state & LVIS_FOCUSED) && m_focused) CommonPainter::FocusRect(dc, label);
}

void ListView::PaintGridLines(CDC& dc) {
    CRect client;
    GetClientRect(m_hwnd, &client);
    COLORREF line = GetSysColor(COLOR_BTNFACE);
    int hh = HeaderHeight();
    // Rows go on below the last item, as the grid of an empty report list shows them.
    for (int y = hh + m_rowHeight - 1; y < client.bottom; y += m_rowHeight) dc.FillSolidRect(0, y, client.right, 1, line);
    int x = -m_scrollX;
    for (int c = 0; c < ColumnCount(); ++c) {
        // A column's line is on its right edge, moved with the horizontal scroll.
        x += ColumnWidth(c);
        dc.FillSolidRect(x - 1, hh, 1, client.bottom - hh, line);
    }
}

}  // namespace qv
