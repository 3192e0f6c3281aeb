// Moving and sizing windows with the mouse, and dragging scroll boxes: while the button is held the
// mouse goes here instead of to the windows under it, as in Windows' own move/size loop.
#include "platform/win/Host.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowManager.h"

#include <algorithm>

namespace qv {

// Used below to bound the width and height a sizing drag may produce; its track sizes are read as
// the allowed minimum and maximum.
MINMAXINFO QueryMinMax(HWND h);
// The track of a scroll bar in window coordinates (between the arrows) and the box's length.
bool ScrollTrack(const Window* w, int bar, CRect* track, int* thumb);

// Starts a drag. A bar of 0 or more (SB_HORZ or SB_VERT) drags that bar's scroll box from its
// current pos; a negative bar moves or sizes the window by the hit-test code, and only then is
// WM_ENTERSIZEMOVE sent. TrackDrag then reads everything recorded here.
void WindowManager::BeginTracking(HWND h, int hit, int bar) {
    Window* w = FindLive(h);
    if (!w) return;
    m_drag = Drag{};
    m_drag.hwnd = h;
    m_drag.hit = hit;
    m_drag.bar = bar;
    m_drag.start = m_cursor;
    m_drag.startRect = w->rect;
    if (bar >= 0) m_drag.startPos = w->scroll[bar].pos;
    else Send(h, WM_ENTERSIZEMOVE, 0, 0);
}

// Each step is measured from the cursor and rectangle saved when the drag began, not from the
// previous step, so rounding never builds up.
void WindowManager::TrackDrag(UINT message, CPoint screen) {
    HWND h = m_drag.hwnd;
    Window* w = FindLive(h);
    if (!w) {
        // A window that went away ends the drag quietly, with no WM_EXITSIZEMOVE or SB_ENDSCROLL.
        m_drag = Drag{};
        return;
    }
    int dx = screen.x - m_drag.start.x, dy = screen.y - m_drag.start.y;
    if (m_drag.bar >= 0) {
        CRect track;
        int thumb = 0;
        const ScrollBarState& s = w->scroll[m_drag.bar];
        int pos = m_drag.startPos;
        if (ScrollTrack(w, m_drag.bar, &track, &thumb)) {
            // Example: a track 200 high with a 20-pixel box gives length 180; min 0, max 99 and
            // page 10 give span 90; moving 36 pixels adds 36*90/180 = 18 to the start pos. The
            // product is taken in 64 bits so large ranges cannot overflow.
            int length = (m_drag.bar == SB_VERT ? track.Height() : track.Width()) - thumb;
            int span = s.max - s.min + 1 - std::max<int>(static_cast<int>(s.page), 1);
            int moved = m_drag.bar == SB_VERT ? dy : dx;
            if (length > 0 && span > 0) pos = m_drag.startPos + static_cast<int>(static_cast<long long>(moved) * span / length);
            // Without a usable track, pos stays at the start value, but it is still clamped to
            // min..min+span.
            pos = std::clamp(pos, s.min, s.min + std::max(span, 0));
        }
        w->scroll[m_drag.bar].trackPos = pos;
        UINT msg = m_drag.bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
        if (message == WM_MOUSEMOVE) {
            Send(h, msg, MAKEWPARAM(SB_THUMBTRACK, pos), 0);
        } else if (message == WM_LBUTTONUP) {
            // The drag is cleared before the closing messages, so their handlers see no drag in
            // progress.
            m_drag = Drag{};
            Send(h, msg, MAKEWPARAM(SB_THUMBPOSITION, pos), 0);
            Send(h, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        }
        return;
    }
    if (message == WM_LBUTTONUP) {
        m_drag = Drag{};
        Send(h, WM_EXITSIZEMOVE, 0, 0);
        return;
    }
    // While moving or sizing, anything other than a move or the button release is ignored.
    if (message != WM_MOUSEMOVE) return;
    CRect r = m_drag.startRect;
    int hit = m_drag.hit;
    if (hit == HTCAPTION) {
        r.OffsetRect(dx, dy);
        SetWindowPos(h, nullptr, r.left, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    if (left) r.left += dx;
    if (right) r.right += dx;
    if (top) r.top += dy;
    if (bottom) r.bottom += dy;
    // The limits are applied here so that the edge not dragged stays where it is.
    MINMAXINFO mmi = QueryMinMax(h);
    // Taking the larger of the two limits as the upper bound keeps clamp's low bound at or below
    // its high bound.
    int cx = std::clamp<int>(r.Width(), mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    int cy = std::clamp<int>(r.Height(), mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    // The dragged side gives way to the limit. Example: rect 100..400 with the left edge dragged
    // by +250 is 150 wide; with a minimum of 200, left becomes 400-200 = 200.
    if (left) r.left = r.right - cx;
    else r.right = r.left + cx;
    if (top) r.top = r.bottom - cy;
    else r.bottom = r.top + cy;
    CRect sizing = r;
    // Hit codes HTLEFT through HTBOTTOMRIGHT map in order onto WMSZ_LEFT (1) through
    // WMSZ_BOTTOMRIGHT. The handler may change sizing, and its version is what gets applied.
    Send(h, WM_SIZING, static_cast<WPARAM>(hit - HTLEFT + 1), reinterpret_cast<LPARAM>(&sizing));
    SetWindowPos(h, nullptr, sizing.left, sizing.top, sizing.Width(), sizing.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace qv
