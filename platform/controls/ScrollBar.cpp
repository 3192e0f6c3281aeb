// The "ScrollBar" class: a scroll bar control (SBS_VERT or SBS_HORZ) with arrows, a track and a
// box. Its parent gets WM_VSCROLL or WM_HSCROLL with the control as lParam: SB_LINEUP/DOWN on the
// arrows, SB_PAGEUP/DOWN on the track, SB_THUMBTRACK while the box is dragged and SB_THUMBPOSITION
// where it is let go, and SB_ENDSCROLL when the button comes up.
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StylePainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"

#include <algorithm>

namespace qv {

namespace {

// Holds one bar's range, page and position plus the state of a mouse press; Layout turns that
// state into the arrow, track and box rectangles that hit testing, dragging and painting all
// share.
class ScrollBar : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandlePosition(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleScrollInfo(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEnable(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    enum Part { kNone, kArrowBack, kPageBack, kThumb, kPageForward, kArrowForward };
    bool Vertical(HWND h) const { return (StyleOf(h) & SBS_VERT) != 0; }
    // The highest position at which a whole page still fits: range 0..100 with page 10 gives 100 -
    // 9 = 91; with page 0 it is m_max, and it is never below m_min.
    int MaxPos() const { return std::max(m_min, m_max - std::max(0, static_cast<int>(m_page) - 1)); }
    void Layout(HWND h, CRect& back, CRect& track, CRect& thumb, CRect& forward) const;
    Part HitPart(HWND h, CPoint p) const;
    void Notify(HWND h, UINT code, int pos = 0);
    int SetInfo(HWND h, const SCROLLINFO* info, BOOL redraw);
    int PosFromPoint(HWND h, CPoint p) const;
    void Paint(HWND h);

    int m_min = 0;
    int m_max = 100;
    // Zero means no page, and the box is then as long as the bar is thick.
    UINT m_page = 0;
    int m_pos = 0;
    // Position under the dragged box; Layout and SBM_GETSCROLLINFO use it instead of m_pos while
    // m_pressed is kThumb.
    int m_trackPos = 0;
    // The part under the left button since it went down, or kNone when no press is in progress.
    Part m_pressed = kNone;
    int m_grabOffset = 0;   // where on the box the mouse took it, in pixels
};

void ScrollBar::Layout(HWND h, CRect& back, CRect& track, CRect& thumb, CRect& forward) const {
    CRect rc;
    GetClientRect(h, &rc);
    bool vertical = Vertical(h);
    int length = vertical ? rc.Height() : rc.Width();
    int thickness = vertical ? rc.Width() : rc.Height();
    // Each arrow is a square as long as the bar is thick, but never more than half the length, so
    // a short bar is split between its two arrows.
    int arrow = std::min(thickness, length / 2);
    if (vertical) {
        back = CRect(rc.left, rc.top, rc.right, rc.top + arrow);
        forward = CRect(rc.left, rc.bottom - arrow, rc.right, rc.bottom);
        track = CRect(rc.left, back.bottom, rc.right, forward.top);
    } else {
        back = CRect(rc.left, rc.top, rc.left + arrow, rc.bottom);
        forward = CRect(rc.right - arrow, rc.top, rc.right, rc.bottom);
        track = CRect(back.right, rc.top, forward.left, rc.bottom);
    }
    int trackLength = vertical ? track.Height() : track.Width();
    int range = m_max - m_min + 1;
    // The box shares the track as page shares the range. Example: vertical bar 16 wide and 100
    // tall, range 0..100, page 10: arrows 16, track 68, box 68 * 10 / 101 = 6, raised to the
    // 8-pixel minimum on the next line.
    int box = m_page ? static_cast<int>(static_cast<long long>(trackLength) * static_cast<int>(m_page) / std::max(1, range))
                     : thickness;
    box = std::clamp(box, std::min(8, trackLength), trackLength);
    int span = MaxPos() - m_min;
    int shown = m_pressed == kThumb ? m_trackPos : m_pos;
    // Continuing: position 45 gives offset (68 - 8) * 45 / 91 = 29 pixels below the track's top;
    // the 64-bit product keeps large ranges from overflowing.
    int offset = span > 0 ? static_cast<int>(static_cast<long long>(trackLength - box) * (shown - m_min) / span) : 0;
    // The box is hidden when the page covers the whole range or the track is shorter than 8
    // pixels.
    if (range <= static_cast<int>(m_page) || trackLength < 8) {
        thumb = CRect();
        return;
    }
    if (vertical) thumb = CRect(track.left, track.top + offset, track.right, track.top + offset + box);
    else thumb = CRect(track.left + offset, track.top, track.left + offset + box, track.bottom);
}

ScrollBar::Part ScrollBar::HitPart(HWND h, CPoint p) const {
    CRect back, track, thumb, forward;
    Layout(h, back, track, thumb, forward);
    // Arrows are tested first, then the box; the rest of the track splits at the box into
    // page-back and page-forward.
    if (back.PtInRect(p)) return kArrowBack;
    if (forward.PtInRect(p)) return kArrowForward;
    if (thumb.PtInRect(p)) return kThumb;
    if (!track.PtInRect(p)) return kNone;
    bool before = Vertical(h) ? p.y < thumb.top : p.x < thumb.left;
    return before ? kPageBack : kPageForward;
}

void ScrollBar::Notify(HWND h, UINT code, int pos) {
    HWND parent = GetParent(h);
    if (!parent) return;
    // The position travels in the high word of wParam through a WORD cast, so only 16 bits of it
    // reach the parent.
    SendMessage(parent, Vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(h));
}

int ScrollBar::SetInfo(HWND h, const SCROLLINFO* info, BOOL redraw) {
    if (!info) return m_pos;
    if (info->fMask & SIF_RANGE) {
        m_min = info->nMin;
        // A maximum below the minimum is raised to it, so the range always holds at least one
        // value.
        m_max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE) m_page = info->nPage;
    if (info->fMask & SIF_POS) m_pos = info->nPos;
    // Clamping runs on every call, so a new range or page moves even an unchanged position: with
    // 0..100 and position 95, setting page 10 gives 91.
    m_pos = std::clamp(m_pos, m_min, MaxPos());
    if (redraw) InvalidateRect(h, nullptr, FALSE);
    return m_pos;
}

int ScrollBar::PosFromPoint(HWND h, CPoint p) const {
    CRect back, track, thumb, forward;
    Layout(h, back, track, thumb, forward);
    bool vertical = Vertical(h);
    int trackLength = vertical ? track.Height() : track.Width();
    int box = vertical ? thumb.Height() : thumb.Width();
    // Where the box's leading edge would sit under the pointer: pointer minus track start minus
    // the grab offset.
    int at = (vertical ? p.y - track.top : p.x - track.left) - m_grabOffset;
    int free = std::max(1, trackLength - box);
    // Inverse of Layout's offset. Continuing its example with grab offset 3 and pointer y 50: at
    // is 50 - 16 - 3 = 31, giving 31 * 91 / 60 = 47; max(1, ...) above keeps a box that fills the
    // track from dividing by zero.
    int pos = m_min + static_cast<int>(static_cast<long long>(at) * (MaxPos() - m_min) / free);
    return std::clamp(pos, m_min, MaxPos());
}

LRESULT ScrollBar::HandlePosition(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case SBM_SETPOS: {
        int old = m_pos;
        m_pos = std::clamp(static_cast<int>(wParam), m_min, MaxPos());
        // lParam is only the redraw flag; the stored position changes either way.
        if (lParam) InvalidateRect(h, nullptr, FALSE);
        return old;
    }
    case SBM_GETPOS: return m_pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        SCROLLINFO si;
        si.fMask = SIF_RANGE;
        si.nMin = static_cast<int>(wParam);
        si.nMax = static_cast<int>(lParam);
        // Going through SetInfo re-clamps the position into the new range; only the REDRAW variant
        // repaints.
        SetInfo(h, &si, message == SBM_SETRANGEREDRAW);
        return m_pos;
    }
    case SBM_GETRANGE:
        if (wParam) *reinterpret_cast<int*>(wParam) = m_min;
        if (lParam) *reinterpret_cast<int*>(lParam) = m_max;
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ScrollBar::HandleScrollInfo(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case SBM_SETSCROLLINFO: return SetInfo(h, reinterpret_cast<const SCROLLINFO*>(lParam), static_cast<BOOL>(wParam));
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info) return FALSE;
        if (info->fMask & SIF_RANGE) {
            info->nMin = m_min;
            info->nMax = m_max;
        }
        if (info->fMask & SIF_PAGE) info->nPage = m_page;
        if (info->fMask & SIF_POS) info->nPos = m_pos;
        // Only fields named in fMask are written; during a drag the track position is the box's,
        // otherwise it equals nPos.
        if (info->fMask & SIF_TRACKPOS) info->nTrackPos = m_pressed == kThumb ? m_trackPos : m_pos;
        return TRUE;
    }
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ScrollBar::HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    CPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    m_pressed = HitPart(h, p);
    if (m_pressed == kNone) return 0;
    // Capture keeps move and button-up messages arriving while the pointer is outside the control.
    SetCapture(h);
    switch (m_pressed) {
    case kArrowBack: Notify(h, SB_LINEUP); break;
    case kArrowForward: Notify(h, SB_LINEDOWN); break;
    case kPageBack: Notify(h, SB_PAGEUP); break;
    case kPageForward: Notify(h, SB_PAGEDOWN); break;
    case kThumb: {
        CRect back, track, thumb, forward;
        Layout(h, back, track, thumb, forward);
        // Remembering where on the box it was taken keeps the box from jumping under the pointer
        // once dragging starts.
        m_grabOffset = Vertical(h) ? p.y - thumb.top : p.x - thumb.left;
        m_trackPos = m_pos;
        break;
    }
    default: break;
    }
    InvalidateRect(h, nullptr, FALSE);
    return 0;
}

LRESULT ScrollBar::HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pressed == kThumb) {
        int pos = PosFromPoint(h, CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        // Dragging changes only m_trackPos; m_pos moves only through SBM_SETPOS or scroll info, so
        // after release the box returns to m_pos unless the parent sets the new position.
        if (pos != m_trackPos) {
            m_trackPos = pos;
            InvalidateRect(h, nullptr, FALSE);
            Notify(h, SB_THUMBTRACK, pos);
        }
    }
    return 0;
}

LRESULT ScrollBar::HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP:
        if (m_pressed != kNone) {
            Part was = m_pressed;
            // Cleared before ReleaseCapture because that sends WM_CAPTURECHANGED, which clears it
            // too; was keeps the part for the notifications.
            m_pressed = kNone;
            ReleaseCapture();
            if (was == kThumb) Notify(h, SB_THUMBPOSITION, m_trackPos);
            Notify(h, SB_ENDSCROLL);
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press without any notification.
        m_pressed = kNone;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ScrollBar::HandleEnable(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Repaints so the arrows take their enabled or disabled look and the box shows or hides.
    InvalidateRect(h, nullptr, FALSE);
    return 0;
}

LRESULT ScrollBar::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Returns 1 so no erase happens; the track and both arrows painted by Paint span the whole
    // client area.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT ScrollBar::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case SBM_SETPOS:
    case SBM_GETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW:
    case SBM_GETRANGE: return HandlePosition(h, message, wParam, lParam);
    case SBM_SETSCROLLINFO:
    case SBM_GETSCROLLINFO: return HandleScrollInfo(h, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return HandleButtonDown(h, message, wParam, lParam);
    case WM_MOUSEMOVE: return HandleMouseMove(h, message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: return HandleButtonUp(h, message, wParam, lParam);
    case WM_ENABLE: return HandleEnable(h, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT: return HandlePaint(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

void ScrollBar::Paint(HWND h) {
    ControlPaint paint(h, nullptr, WM_CTLCOLORSCROLLBAR);
    CDC& dc = paint.dc();
    CRect back, track, thumb, forward;
    Layout(h, back, track, thumb, forward);
    bool enabled = IsWindowEnabled(h) != FALSE;
    bool vertical = Vertical(h);
    StylePainter::PaintScrollTrack(dc, track);
    StylePainter::PaintArrowButton(dc, back, vertical ? 0 : 2, m_pressed == kArrowBack, enabled);
    StylePainter::PaintArrowButton(dc, forward, vertical ? 1 : 3, m_pressed == kArrowForward, enabled);
    // A disabled bar or a hidden box leaves only the track under it.
    if (!thumb.IsRectEmpty() && enabled) StylePainter::PaintButton(dc, thumb, false, false, true);
}

}  // namespace

// CS_DBLCLKS delivers a quick second press as WM_LBUTTONDBLCLK, which WindowProc handles as an
// ordinary press.
void RegisterScrollBarClass() { RegisterControlClass<ScrollBar>(WC_SCROLLBAR, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qv
