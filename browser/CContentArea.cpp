/*
 * Lays one page at a time into the area and scrolls it under the area's own scroll bars. PlacePage
 * works out which bars the page's minimum size needs, stores the view size, page size and clamped
 * scroll offset, fills in the bars and moves the page. Scroll, called from the bar messages,
 * changes only the offset and moves the page again, relying on the sizes from the last PlacePage.
 */
#include "browser/CContentArea.h"

#include "ui/CSizingDialog.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CContentArea, CStatic)
    ON_WM_NCHITTEST()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// The size a page was laid out for: a resizable page squeezed below it would cut its controls off.
CSize MinimumSizeOf(CWnd* page) {
    // Any other window has minimum 0 by 0: it just fills the area and never needs bars.
    if (auto* sizing = dynamic_cast<CSizingDialog*>(page)) return sizing->GetCreationSize();
    return CSize(0, 0);
}

}  // namespace

void CContentArea::PlacePage(CWnd* page) {
    if (!page || !::IsWindow(page->GetSafeHwnd()) || !GetSafeHwnd()) return;
    // A different page starts at the origin; the same page keeps its offset through a resize.
    if (page != m_pPage) m_scroll = CPoint(0, 0);
    m_pPage = page;
    // Tab goes from the navigation through the page's controls and back, as through one dialog.
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    page->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    const CSize minimum = MinimumSizeOf(page);

    // The client area without bars, then the bars the page needs: one bar can make the other
    // needed by taking its room.
    CRect client;
    GetClientRect(&client);
    const DWORD style = GetStyle();
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL), barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    // The client rectangle excludes a bar already shown, so its width is added back: client 800
    // with a 17-pixel bar gives 817.
    const int fullWidth = client.Width() + ((style & WS_VSCROLL) ? barWidth : 0);
    const int fullHeight = client.Height() + ((style & WS_HSCROLL) ? barHeight : 0);
    bool horizontal = minimum.cx > fullWidth;
    bool vertical = minimum.cy > fullHeight;
    // Example with full 800 by 600, bars 17: minimum 790 by 620 needs vertical (620 > 600), and
    // then horizontal too, since 790 > 800 - 17.
    if (horizontal && !vertical) vertical = minimum.cy > fullHeight - barHeight;
    if (vertical && !horizontal) horizontal = minimum.cx > fullWidth - barWidth;
    const bool barsChange = horizontal != ((style & WS_HSCROLL) != 0) || vertical != ((style & WS_VSCROLL) != 0);
    if (horizontal != ((style & WS_HSCROLL) != 0)) ShowScrollBar(SB_HORZ, horizontal);
    if (vertical != ((style & WS_VSCROLL) != 0)) ShowScrollBar(SB_VERT, vertical);
    // Only a bar appearing or vanishing needs the frame drawn anew.
    if (barsChange) ShowFrameAnew();

    m_view = CSize(std::max(0, fullWidth - (vertical ? barWidth : 0)), std::max(0, fullHeight - (horizontal ? barHeight : 0)));
    m_pageSize = CSize(std::max(m_view.cx, minimum.cx), std::max(m_view.cy, minimum.cy));
    // The range is never negative because the page is at least the view: page 900, view 783 allows
    // 0 to 117.
    m_scroll.x = std::clamp(static_cast<int>(m_scroll.x), 0, static_cast<int>(m_pageSize.cx - m_view.cx));
    m_scroll.y = std::clamp(static_cast<int>(m_scroll.y), 0, static_cast<int>(m_pageSize.cy - m_view.cy));
    auto setBar = [this](int bar, bool shown, int pageLength, int viewLength, int pos) {
        if (!shown) return;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMin = 0;
        // With nPage the view length, the bar's largest position is nMax - nPage + 1 = 900 - 783 =
        // 117, matching the clamp.
        info.nMax = pageLength - 1;
        info.nPage = static_cast<UINT>(viewLength);
        info.nPos = pos;
        SetScrollInfo(bar, &info, TRUE);
    };
    setBar(SB_HORZ, horizontal, m_pageSize.cx, m_view.cx, m_scroll.x);
    setBar(SB_VERT, vertical, m_pageSize.cy, m_view.cy, m_scroll.y);
    MovePage();
}

void CContentArea::ShowFrameAnew() {
    // The bars lie in the area's frame, which a desktop shows anew only with the part of the
    // main window it covers.
    if (!GetParent()) return;
    CRect area;
    GetWindowRect(&area);
    GetParent()->ScreenToClient(&area);
    GetParent()->InvalidateRect(&area, FALSE);
}

void CContentArea::MovePage() {
    if (!m_pPage || !::IsWindow(m_pPage->GetSafeHwnd())) return;
    // The page sits at minus the offset so its scrolled part shows at the area's corner.
    m_pPage->MoveWindow(-m_scroll.x, -m_scroll.y, m_pageSize.cx, m_pageSize.cy, TRUE);
}

void CContentArea::Scroll(int bar, UINT nSBCode, UINT nPos) {
    const bool horizontal = bar == SB_HORZ;
    const int view = horizontal ? m_view.cx : m_view.cy;
    const int range = std::max(0, static_cast<int>(horizontal ? m_pageSize.cx - m_view.cx : m_pageSize.cy - m_view.cy));
    int pos = horizontal ? m_scroll.x : m_scroll.y;
    switch (nSBCode) {
    // A line is 20 pixels; a page step is one view length.
    case SB_LINEUP: pos -= 20; break;
    case SB_LINEDOWN: pos += 20; break;
    case SB_PAGEUP: pos -= view; break;
    case SB_PAGEDOWN: pos += view; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = range; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>(nPos); break;
    default: return;
    }
    // Every code, thumb included, is clamped to 0 through range before it is stored.
    pos = std::clamp(pos, 0, range);
    (horizontal ? m_scroll.x : m_scroll.y) = pos;
    SetScrollPos(bar, pos, TRUE);
    MovePage();
    ShowFrameAnew();
}

LRESULT CContentArea::OnNcHitTest(CPoint point) {
    // Asks the default window procedure directly, past CStatic, whether the point is on a bar.
    const LRESULT hit = ::DefWindowProc(m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    if (hit == HTHSCROLL || hit == HTVSCROLL) return hit;
    return CStatic::OnNcHitTest(point);
}

void CContentArea::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { Scroll(SB_HORZ, nSBCode, nPos); }

void CContentArea::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { Scroll(SB_VERT, nSBCode, nPos); }
