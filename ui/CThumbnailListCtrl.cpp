#include "ui/CThumbnailListCtrl.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/gdiplus/Gdiplus.h"

#include <algorithm>

namespace {

constexpr COLORREF kFrameColour = RGB(10, 36, 106);
constexpr COLORREF kCellColour = RGB(255, 255, 255);

}  // namespace

BEGIN_MESSAGE_MAP(CThumbnailListCtrl, CListCtrl)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
    ON_NOTIFY_REFLECT(HDN_ITEMCLICKW, OnHeaderItemClick)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

CThumbnailListCtrl::CThumbnailListCtrl() {
    // Seconds in the settings, milliseconds here; the product is cut, not rounded.
    double seconds = CIniFile::GetDouble(u"common", u"ListDelay", 1.5, g_strUserIni);
    m_nHoverDelay = static_cast<int>(seconds * 1000);
    m_mapToolTips.InitHashTable(10);
}

void CThumbnailListCtrl::SetItemToolTip(int item, CString text) { m_mapToolTips.SetAt(item, text); }

void CThumbnailListCtrl::SetBackgroundPicture(CString path) { m_strBackgroundPicture = path; }

void CThumbnailListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    // The list's own tip would cover ours.
    if (CWnd* own = GetToolTips()) own->SendMessage(TTM_ACTIVATE, FALSE);
    EnableToolTips(TRUE);
}

CString CThumbnailListCtrl::ToolTipTextAt(CPoint point) const {
    POSITION pos = GetFirstSelectedItemPosition();
    if (!pos) return CString();
    int item = GetNextSelectedItem(pos);
    CRect icon;
    if (!GetItemRect(item, &icon, LVIR_ICON) || !icon.PtInRect(point)) return CString();
    CString text;
    m_mapToolTips.Lookup(item, text);
    return text;
}

INT_PTR CThumbnailListCtrl::OnToolHitTest(CPoint, TOOLINFO* ti) const {
    CPoint point(GET_X_LPARAM(GetMessagePos()), GET_Y_LPARAM(GetMessagePos()));
    ScreenToClient(&point);
    if (ToolTipTextAt(point).IsEmpty()) return -1;
    if (ti) {
        ti->hwnd = m_hWnd;
        ti->uId = kToolId;
        GetClientRect(&ti->rect);
        ti->lpszText = LPSTR_TEXTCALLBACK;
    }
    return static_cast<INT_PTR>(kToolId);
}

BOOL CThumbnailListCtrl::OnToolTipText(UINT, NMHDR* nm, LRESULT* result) {
    *result = 0;
    CPoint point(GET_X_LPARAM(GetMessagePos()), GET_Y_LPARAM(GetMessagePos()));
    ScreenToClient(&point);
    CString text = ToolTipTextAt(point);
    if (text.IsEmpty()) return FALSE;
    // The notification's own buffer holds 80 characters with the terminator.
    if (nm->code == TTN_NEEDTEXTA) {
        auto* info = reinterpret_cast<TOOLTIPTEXTA*>(nm);
        std::string ansi = text.Left(79).ToAnsi();
        size_t n = std::min<size_t>(ansi.size(), 79);
        std::copy(ansi.begin(), ansi.begin() + static_cast<std::ptrdiff_t>(n), info->szText);
        info->szText[n] = 0;
    } else {
        auto* info = reinterpret_cast<TOOLTIPTEXTW*>(nm);
        int n = std::min(text.GetLength(), 79);
        std::copy(text.GetString(), text.GetString() + n, info->szText);
        info->szText[n] = 0;
    }
    return TRUE;
}

// ---- hover ----

void CThumbnailListCtrl::OnMouseMove(UINT flags, CPoint point) {
    // Told when the pointer leaves the list, so the hover frame goes with it.
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    ::TrackMouseEvent(&tme);
    int item = HitTest(point);
    if (item < 0) PointerLeft();
    if (item != m_nClickedItem) m_nClickedItem = -1;
    if (item >= 0) {
        SetFocus();
        if (m_bPointerAway) {
            m_bPointerAway = FALSE;
            Invalidate();
        }
        m_bPointerSelecting = TRUE;
        SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_bPointerSelecting = FALSE;
        if (!m_bHoverArmed && item != m_nClickedItem) {
            KillTimer(kHoverTimer);
            SetTimer(kHoverTimer, static_cast<UINT>(std::max(0, m_nHoverDelay)));
            m_nHoverItem = item;
            m_bHoverArmed = TRUE;
        }
    }
    CListCtrl::OnMouseMove(flags, point);
}

void CThumbnailListCtrl::OnMouseLeave() {
    PointerLeft();
    CListCtrl::OnMouseLeave();
}

void CThumbnailListCtrl::OnLButtonDown(UINT flags, CPoint point) {
    // The click opens the item; a rest of the pointer that follows is the same action.
    m_nClickedItem = HitTest(point);
    if (m_nClickedItem >= 0) {
        KillTimer(kHoverTimer);
        m_bHoverArmed = FALSE;
    }
    CListCtrl::OnLButtonDown(flags, point);
}

void CThumbnailListCtrl::PointerLeft() {
    m_nClickedItem = -1;
    if (m_bPointerAway) return;
    m_bPointerAway = TRUE;
    Invalidate();
}

void CThumbnailListCtrl::OnItemChanged(NMHDR*, LRESULT* result) {
    // A selection made by the keyboard or the program is shown framed wherever the pointer is.
    if (!m_bPointerSelecting) m_bPointerAway = FALSE;
    // A new selection starts the delay afresh for the item it brings.
    KillTimer(kHoverTimer);
    m_bHoverArmed = FALSE;
    *result = 0;
}

void CThumbnailListCtrl::OnHeaderItemClick(NMHDR*, LRESULT* result) {
    m_bHoverArmed = FALSE;
    *result = 0;
}

void CThumbnailListCtrl::OnTimer(UINT_PTR id) {
    if (id != kHoverTimer) return;
    CPoint point;
    GetCursorPos(&point);
    ScreenToClient(&point);
    int item = HitTest(point);
    KillTimer(kHoverTimer);
    // Away from the item, the hover stays armed: only a new selection starts it again.
    if (item < 0 || item != m_nHoverItem) return;
    if ((GetStyle() & WS_VISIBLE) && m_bHoverArmed) {
        m_bHoverArmed = FALSE;
        if (CWnd* parent = GetParent()) parent->SendMessage(WM_THUMBNAIL_HOVER, 0, 0);
    }
}

// ---- painting ----

BOOL CThumbnailListCtrl::OnEraseBkgnd(CDC* dc) { return CListCtrl::OnEraseBkgnd(dc); }

void CThumbnailListCtrl::ItemsReaching(int top, int bottom, int* first, int* last) const {
    *first = 0;
    *last = -1;
    const int count = GetItemCount();
    if (count == 0 || bottom <= top) return;
    auto iconTop = [this](int i) {
        CRect r;
        GetItemRect(i, &r, LVIR_ICON);
        return r.top;
    };
    // The items lie in rows in their order: halving finds the first item whose row starts at or
    // below top.
    int lo = 0, hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (iconTop(mid) < top) lo = mid + 1;
        else hi = mid;
    }
    // The rows above reach down into the range with their labels, up to the first that does not.
    int start = lo;
    while (start > 0) {
        const int rowTop = iconTop(start - 1);
        bool reaches = false;
        int k = start - 1;
        for (; k >= 0 && iconTop(k) == rowTop; --k) {
            CRect bounds;
            GetItemRect(k, &bounds, LVIR_BOUNDS);
            if (bounds.bottom > top) reaches = true;
        }
        if (!reaches) break;
        start = k + 1;
    }
    int end = lo;
    while (end < count && iconTop(end) < bottom) ++end;
    *first = start;
    *last = end - 1;
}

int CThumbnailListCtrl::AskImage(int item, LPARAM data) {
    CWnd* parent = GetParent();
    if (!parent) return I_IMAGECALLBACK;
    NMLVDISPINFO ask{};
    ask.hdr.hwndFrom = m_hWnd;
    ask.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    ask.hdr.code = LVN_GETDISPINFOW;
    ask.item.mask = LVIF_IMAGE;
    ask.item.iItem = item;
    ask.item.iImage = I_IMAGECALLBACK;
    ask.item.lParam = data;
    parent->SendMessage(WM_NOTIFY, ask.hdr.idFrom, reinterpret_cast<LPARAM>(&ask));
    if ((ask.item.mask & LVIF_DI_SETITEM) && ask.item.iImage != I_IMAGECALLBACK) {
        LVITEM keep{};
        keep.mask = LVIF_IMAGE;
        keep.iItem = item;
        keep.iImage = ask.item.iImage;
        SetItem(&keep);
    }
    return ask.item.iImage;
}

void CThumbnailListCtrl::OnPaint() {
    CPaintDC dc(this);
    CImageList* images = GetImageList(LVSIL_NORMAL);
    // Only the items in the area being painted: a list of many thousand results costs what the
    // few on screen cost.
    CRect client;
    GetClientRect(&client);
    CRect area = client;
    if (dc.GetClipBox(&area) == ERROR) area = client;
    int first = 0, last = -1;
    ItemsReaching(std::max<int>(area.top, client.top), std::min<int>(area.bottom, client.bottom), &first, &last);
    const bool hasFocus = ::GetFocus() == m_hWnd;
    for (int i = first; i <= last; ++i) {
        ++qv::ListViewWorkDone().itemsPainted;
        CRect cell;
        GetItemRect(i, &cell, LVIR_ICON);
        cell.DeflateRect(3, 3);
        dc.FillSolidRect(&cell, kCellColour);

        LVITEM item{};
        item.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
        item.iItem = i;
        item.stateMask = static_cast<UINT>(-1);
        GetItem(&item);
        if (item.iImage == I_IMAGECALLBACK) item.iImage = AskImage(i, item.lParam);
        IMAGEINFO info{};
        if (images && images->GetImageInfo(item.iImage, &info)) {
            CRect image(info.rcImage);
            int x = cell.left + (cell.Width() - image.Width()) / 2;
            int y = cell.top + (cell.Height() - image.Height()) / 2;
            if ((item.state & LVIS_SELECTED) && !m_bPointerAway) {
                images->Draw(&dc, item.iImage, CPoint(x + 2, y + 2), ILD_TRANSPARENT);
                if (m_bDrawFrames) {
                    CRect frame = cell;
                    for (int k = 0; k < 3; ++k) {
                        frame.InflateRect(1, 1);
                        dc.Draw3dRect(&frame, kFrameColour, kFrameColour);
                    }
                }
            } else {
                images->Draw(&dc, item.iImage, CPoint(x, y), ILD_TRANSPARENT);
                if (m_bDrawFrames) dc.Draw3dRect(&cell, kFrameColour, kFrameColour);
            }
        }

        // The keyboard's place among the thumbnails shows while the list has the focus, wherever
        // the pointer is: Tab and the arrows lead somewhere the user sees.
        if ((item.state & LVIS_FOCUSED) && hasFocus) {
            CRect focus = cell;
            focus.InflateRect(3, 3);
            dc.DrawFocusRect(&focus);
        }

        CRect label;
        GetItemRect(i, &label, LVIR_LABEL);
        // A list never given a font draws with the one the list view lays its labels out with.
        CFont* font = GetFont();
        if (!font) font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
        CFont* oldFont = dc.SelectObject(font);
        int oldMode = dc.SetBkMode(TRANSPARENT);
        dc.DrawText(GetItemText(i, 0), &label, DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
        dc.SetBkMode(oldMode);
        dc.SelectObject(oldFont);
    }
    if (!m_strBackgroundPicture.IsEmpty()) {
        CRect client;
        GetClientRect(&client);
        Gdiplus::Image picture(m_strBackgroundPicture.GetString());
        Gdiplus::Graphics graphics(dc.GetSafeHdc());
        graphics.DrawImage(&picture, client.left, client.top, client.Width(), client.Height());
    }
}
