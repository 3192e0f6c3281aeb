/*
 * A one-line ticker control that shows its items one at a time: each timer step draws the next
 * item's text at the left of the strip, in blue when the item has a link, and a click hands that
 * item's link to the shell if it is a web address. Items are heap-owned CTextFrame objects added
 * with AddLink and measured by StartScrolling(1), which also seeds the running list with item 0 at
 * the strip's right edge. m_running lists item indices in running order; AdvanceRunningText,
 * DropPassedText and HitTestText keep and read the left edges of those running copies, and each
 * timer step moves them one pixel left. Hovering a running copy stops the timer until OnHoverLeave
 * starts it again.
 */
#include "browser/CScrollLink.h"

#include "common/CIniFile.h"
#include "common/Globals.h"
#include "platform/sys/Shell.h"

#include <cmath>

BEGIN_MESSAGE_MAP(CScrollLink, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
END_MESSAGE_MAP()

namespace {

// Running copies of the next item start once the last one is this far into the strip (pixels).
constexpr int kRunningGap = 500;

}  // namespace

CScrollLink::CScrollLink() : m_backColor(::GetSysColor(COLOR_BTNFACE)) {
    m_items.SetSize(0, 8);
    const double rate = CIniFile::GetDouble(u"common", u"ScrollRate", 3.0, g_strUserIni);
    // ScrollRate is in seconds and is truncated to whole milliseconds, never below zero: 3.0 gives
    // 3000, 2.5 gives 2500, and -1 gives 0.
    m_interval = static_cast<UINT>(std::max(0.0, std::trunc(rate * 1000)));
}

CScrollLink::~CScrollLink() {
    if (m_hoverCursor) ::DestroyIcon(m_hoverCursor);
    DeleteItems();
}

// m_items owns its CTextFrame objects; this is the only place they are freed, from the destructor
// and Clear.
void CScrollLink::DeleteItems() {
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) delete m_items[i];
    m_items.RemoveAll();
}

bool CScrollLink::IsWebLink(const CString& link) {
    CString l = link;
    l.Trim();
    l.MakeLower();
    return l.Find(u"http://") == 0 || l.Find(u"https://") == 0;
}

// A cursorId of 0 leaves no hover cursor, so OnSetCursor falls back to the default handling; the
// result is always TRUE.
BOOL CScrollLink::SetLinkCursor(UINT cursorId, BOOL redraw) {
    if (m_hoverCursor) ::DestroyIcon(m_hoverCursor);
    m_hoverCursor = nullptr;
    if (cursorId != 0) m_hoverCursor = ::LoadCursor(nullptr, MAKEINTRESOURCE(cursorId));
    if (redraw && GetSafeHwnd()) Invalidate(TRUE);
    return TRUE;
}

// The new item is not measured here: its width and height stay 0 until StartScrolling(1) calls
// MeasureItems.
BOOL CScrollLink::AddLink(CString text, CString link) {
    m_items.Add(new CTextFrame(text, link));
    return TRUE;
}

// Returns FALSE with nothing to show. The step timer is killed before it is set again, so a second
// call never leaves two timers running; without restart the running copies keep their positions.
BOOL CScrollLink::StartScrolling(int restart) {
    if (m_items.GetSize() == 0) return FALSE;
    KillTimer(kStepTimer);
    if (restart == 1) {
        m_running.RemoveAll();
        m_running.Add(0);
        MeasureItems();
        Invalidate(TRUE);
    }
    SetTimer(kStepTimer, m_interval);
    return TRUE;
}

// m_current is left as it is; OnClicked checks it against the item count, so a click after Clear
// does nothing.
BOOL CScrollLink::Clear() {
    DeleteItems();
    m_running.RemoveAll();
    if (GetSafeHwnd()) Invalidate(TRUE);
    return TRUE;
}

// The timer goes before the window so that no step runs against a window that is being destroyed.
BOOL CScrollLink::DestroyWindow() {
    KillTimer(kStepTimer);
    return CWnd::DestroyWindow();
}

void CScrollLink::PreSubclassWindow() {
    LOGFONT lf{};
    CFont* font = GetFont();
    // Without a font of its own the control takes the stock GUI font, so both fonts below always
    // have a face to start from.
    if (!font || !font->GetLogFont(&lf)) ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    // Deleting first lets a second subclassing create the fonts again; the underlined font also
    // keeps the bold weight set above.
    m_boldFont.DeleteObject();
    m_boldFont.CreateFontIndirect(&lf);
    lf.lfUnderline = TRUE;
    m_underlineFont.DeleteObject();
    m_underlineFont.CreateFontIndirect(&lf);
    ComputeRects();
    CWnd::PreSubclassWindow();
}

void CScrollLink::ComputeRects() {
    GetClientRect(&m_rcFrame);
    m_rcText = m_rcFrame;
    // The text rectangle reaches 2 pixels beyond the client rectangle on every side; HitTestText
    // clips to it and the timer's drawing is clipped to it.
    m_rcText.InflateRect(2, 2);
}

void CScrollLink::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    ComputeRects();
}

// Widths are taken in the bold font, the font the timer draws with. Every item's running copies
// are cleared and only item 0 gets one, at the text rectangle's right edge, matching the m_running
// of [0] that StartScrolling sets just before.
void CScrollLink::MeasureItems() {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_boldFont);
    for (INT_PTR i = 0; i < m_items.GetSize(); ++i) {
        CTextFrame* item = m_items[i];
        item->m_positions.RemoveAll();
        const CSize size = dc.GetTextExtent(item->m_strText);
        item->m_nWidth = size.cx;
        item->m_nHeight = size.cy;
    }
    if (m_items.GetSize() > 0) m_items[0]->m_positions.Add(m_rcText.right);
    dc.SelectObject(old);
}

void CScrollLink::OnTimer(UINT_PTR id) {
    if (id != kStepTimer) {
        CWnd::OnTimer(id);
        return;
    }
    // Each entry in m_running moves all copies of its item one pixel left; indices outside the
    // item list are skipped.
    for (INT_PTR r = 0; r < m_running.GetSize(); ++r) {
        const int index = m_running[r];
        if (index < 0 || index >= m_items.GetSize()) continue;
        CTextFrame* item = m_items[index];
        for (INT_PTR p = 0; p < item->m_positions.GetSize(); ++p) item->m_positions[p] -= 1;
    }
    if (m_items.GetSize() > 0) {
        CClientDC dc(this);
        dc.IntersectClipRect(&m_rcText);
        CFont* old = dc.SelectObject(&m_boldFont);
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(m_backColor);
        // Cycles through the items: with 3 items m_current goes -1, 0, 1, 2, 0, and an index left
        // out of range by Clear restarts at 0.
        m_current = (m_current < 0 || m_current + 1 >= m_items.GetSize()) ? 0 : m_current + 1;
        const CTextFrame* item = m_items[m_current];
        // Black marks an item without a link; blue shows that a click on it opens something.
        dc.SetTextColor(item->m_strLink.IsEmpty() ? RGB(0, 0, 0) : RGB(0, 0, 255));
        CRect r(1, m_rcText.top, m_rcFrame.right, m_rcText.bottom);
        dc.DrawText(item->m_strText, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        dc.SelectObject(old);
        // Clears what a longer previous text left to the right of this one.
        CRect rest(item->m_nWidth + 1, m_rcFrame.top, m_rcFrame.right, m_rcFrame.bottom);
        // Invalidating with erase sends the area through OnEraseBkgnd, which paints it in the back
        // colour.
        if (!rest.IsRectEmpty()) InvalidateRect(&rest, TRUE);
    }
    CWnd::OnTimer(id);
}

// The whole frame is filled here and TRUE stops the default erase, so no other colour flashes
// between steps.
BOOL CScrollLink::OnEraseBkgnd(CDC* dc) {
    dc->FillSolidRect(&m_rcFrame, m_backColor);
    return TRUE;
}

// Only the two nested bevels are painted, with their colours swapped; the item text is drawn by
// the timer alone and reappears at the next step.
void CScrollLink::OnPaint() {
    CPaintDC dc(this);
    CRect outer = m_rcFrame;
    outer.InflateRect(1, 1);
    dc.Draw3dRect(&outer, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    dc.Draw3dRect(&m_rcFrame, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
}

// A set hover cursor applies over the whole control, not only over text with a link.
BOOL CScrollLink::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (m_hoverCursor) {
        ::SetCursor(m_hoverCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

void CScrollLink::OnClicked() {
    // m_current is -1 before the first step and may be stale after Clear; both cases return
    // without action.
    if (m_items.GetSize() == 0 || m_current < 0 || m_current >= m_items.GetSize()) return;
    const CString link = m_items[m_current]->m_strLink;
    // The news list is downloaded: a link in it may name any program or file. Only web pages
    // are opened.
    if (!IsWebLink(link)) return;
    ::ShellExecute(nullptr, u"open", link.GetString(), nullptr, nullptr, SW_SHOW);
}

// ---- running text and hover ----

void CScrollLink::AdvanceRunningText() {
    // With no running copy, lastRight starts one pixel short of the gap before the left edge, so
    // the check below always lets item 0 begin.
    if (m_items.GetSize() == 0) return;
    int last = -1;
    int lastRight = m_rcText.left - kRunningGap - 1;
    if (m_running.GetSize() > 0) {
        last = m_running[m_running.GetSize() - 1];
        const CTextFrame* item = m_items[last];
        if (item->m_positions.GetSize() > 0)
            lastRight = item->m_positions[item->m_positions.GetSize() - 1] + item->m_nWidth;
    }
    // A new copy waits until the last one's right edge plus the gap is left of the strip's right
    // edge: with the strip from -2 to 302, a copy ending at 100 gives 600 and waits, one ending at
    // -250 gives 250 and lets the next start.
    if (lastRight + kRunningGap >= m_rcText.right) return;
    // After the last item the running text wraps to item 0.
    const int next = (last + 1 >= m_items.GetSize()) ? 0 : last + 1;
    m_items[next]->m_positions.Add(m_rcText.right);
    m_running.Add(next);
}

// At most one copy is dropped per call, always the oldest; entries whose index or copies are gone
// are dropped without a position check.
void CScrollLink::DropPassedText() {
    if (m_running.GetSize() == 0) return;
    const int first = m_running[0];
    if (first < 0 || first >= m_items.GetSize()) {
        m_running.RemoveAt(0);
        return;
    }
    CTextFrame* item = m_items[first];
    if (item->m_positions.GetSize() == 0) {
        m_running.RemoveAt(0);
        return;
    }
    // A copy has passed once its right edge is left of the text rectangle; its position is the
    // item's first one because copies are added in running order.
    if (item->m_positions[0] + item->m_nWidth < m_rcText.left) {
        item->m_positions.RemoveAt(0);
        m_running.RemoveAt(0);
    }
}

int CScrollLink::HitTestText(CPoint point, int* left) {
    // Each item's copies are met in running order; count them per item.
    CArray<int, int> seen;
    seen.SetSize(m_items.GetSize());
    for (INT_PTR i = 0; i < seen.GetSize(); ++i) seen[i] = 0;
    for (INT_PTR r = 0; r < m_running.GetSize(); ++r) {
        const int index = m_running[r];
        if (index < 0 || index >= m_items.GetSize()) continue;
        const CTextFrame* item = m_items[index];
        // The k-th time an item appears in m_running matches its k-th position: running [0, 1, 0]
        // reads item 0 copy 0, item 1 copy 0, then item 0 copy 1.
        const int copy = seen[index]++;
        if (copy >= item->m_positions.GetSize()) continue;
        const int x = item->m_positions[copy];
        // The text is centred vertically in the strip, as DT_VCENTER draws it.
        const int top = m_rcText.top + (m_rcText.Height() - item->m_nHeight) / 2;
        CRect rect(x, top, x + item->m_nWidth, top + item->m_nHeight);
        // Only the visible part of a copy counts, so a point past the strip's edge never hits
        // text.
        rect.IntersectRect(&rect, &m_rcText);
        if (rect.PtInRect(point)) {
            if (left) *left = x;
            return index;
        }
    }
    return -1;
}

void CScrollLink::OnHoverMove(CPoint point) {
    int left = 0;
    const int hit = HitTestText(point, &left);
    // Only the move that first lands on text starts a hover; moving from one text to another while
    // hovering changes nothing.
    if (!m_hovering && hit >= 0) {
        KillTimer(kStepTimer);
        m_hovering = TRUE;
        m_hoveredItem = hit;
        // TME_LEAVE asks for a single WM_MOUSELEAVE when the pointer leaves the window.
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = GetSafeHwnd();
        ::TrackMouseEvent(&tme);
        const CTextFrame* item = m_items[hit];
        // Text without a link is not redrawn; the timer still stops.
        if (!item->m_strLink.IsEmpty()) {
            CClientDC dc(this);
            dc.IntersectClipRect(&m_rcText);
            CFont* old = dc.SelectObject(&m_underlineFont);
            dc.SetBkMode(OPAQUE);
            dc.SetBkColor(m_backColor);
            dc.SetTextColor(m_hoverColor);
            CRect r(left, m_rcText.top, m_rcText.right, m_rcText.bottom);
            dc.DrawText(item->m_strText, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            dc.SelectObject(old);
        }
    } else if (m_hovering && hit < 0) {
        OnHoverLeave();
    }
}

// The step timer restarts with its full interval.
void CScrollLink::OnHoverLeave() {
    m_hovering = FALSE;
    m_hoveredItem = -1;
    SetTimer(kStepTimer, m_interval);
}
