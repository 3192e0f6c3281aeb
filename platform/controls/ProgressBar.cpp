// The "msctls_progress32" class: a 32-bit range, a position and a step, drawn in blocks or smooth.
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StylePainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"

namespace qv {

namespace {

// Keeps one bar's range, position, step and colours; WindowProc updates them and invalidates, and
// Paint turns the position into a filled fraction of the client area.
class ProgressBar : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // With 0..100, Clamp(150) is 100 and Clamp(-5) is 0; it relies on SetRange never leaving
    // m_high below m_low.
    int Clamp(int pos) const { return pos < m_low ? m_low : pos > m_high ? m_high : pos; }
    // Returns the old position; repaints only when the bar changes.
    int MoveTo(HWND h, int pos);
    LRESULT SetRange(HWND h, int low, int high);
    void Paint(HWND h);

    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    int m_step = 10;
    COLORREF m_bar = CLR_DEFAULT;
    COLORREF m_back = CLR_DEFAULT;
};

int ProgressBar::MoveTo(HWND h, int pos) {
    int old = m_pos;
    m_pos = Clamp(pos);
    if (m_pos != old) InvalidateRect(h, nullptr, FALSE);
    return old;
}

LRESULT ProgressBar::SetRange(HWND h, int low, int high) {
    // The old range comes back as two 16-bit words, low bound in the low word, so only the lower
    // 16 bits of each bound survive in the result.
    LRESULT old = MAKELONG(static_cast<WORD>(m_low), static_cast<WORD>(m_high));
    m_low = low;
    m_high = high;
    // An inverted range collapses to one value, SetRange(50, 10) giving 50..50, and the position
    // is then re-clamped into it.
    if (m_high < m_low) m_high = m_low;
    m_pos = Clamp(m_pos);
    InvalidateRect(h, nullptr, FALSE);
    return old;
}

LRESULT ProgressBar::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case PBM_SETRANGE: return SetRange(h, LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32: return SetRange(h, static_cast<int>(wParam), static_cast<int>(lParam));
    case PBM_GETRANGE:
        if (lParam) {
            auto* range = reinterpret_cast<PBRANGE*>(lParam);
            range->iLow = m_low;
            range->iHigh = m_high;
        }
        // A nonzero wParam asks for the low bound, zero for the high one; the PBRANGE is filled
        // only when lParam is given.
        return wParam ? m_low : m_high;
    case PBM_SETPOS: return MoveTo(h, static_cast<int>(wParam));
    case PBM_GETPOS: return m_pos;
    case PBM_DELTAPOS: return MoveTo(h, m_pos + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        int old = m_step;
        m_step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // Past the end the bar starts again from the beginning.
        int next = m_pos + m_step;
        // With 0..100, position 95 and step 10, next is 105 and wraps to 0 + 5 - 1 = 4.
        if (next > m_high) next = m_low + (next - m_high) - 1;
        // A step that still lands outside, such as a negative one passing the low end, falls back
        // to the low bound.
        if (next < m_low || next > m_high) next = m_low;
        int old = m_pos;
        m_pos = next;
        if (m_pos != old) InvalidateRect(h, nullptr, FALSE);
        return old;
    }
    case PBM_SETBARCOLOR: {
        COLORREF old = m_bar;
        m_bar = static_cast<COLORREF>(lParam);
        InvalidateRect(h, nullptr, FALSE);
        return old;
    }
    case PBM_SETBKCOLOR: {
        COLORREF old = m_back;
        m_back = static_cast<COLORREF>(lParam);
        InvalidateRect(h, nullptr, FALSE);
        return old;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

void ProgressBar::Paint(HWND h) {
    ControlPaint paint(h, nullptr, WM_CTLCOLORSTATIC);
    CDC& dc = paint.dc();
    CRect rc = paint.client();
    DWORD style = StyleOf(h);
    // Without a border style the bar draws its own sunken edge, shadow above and left, and paints
    // one pixel inside it.
    bool bordered = (GetWindowLongPtr(h, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) || (style & WS_BORDER);
    if (!bordered) {
        dc.Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        rc.DeflateRect(1, 1);
    }
    // Doubles keep high minus low from overflowing int across a full 32-bit range; an empty range
    // draws as zero.
    double span = static_cast<double>(m_high) - m_low;
    double fraction = span > 0 ? (static_cast<double>(m_pos) - m_low) / span : 0;
    StylePainter::PaintProgress(dc, rc, fraction, (style & PBS_SMOOTH) != 0, (style & PBS_VERTICAL) != 0,
                                m_bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : m_bar,
                                m_back == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : m_back);
}

}  // namespace

void RegisterProgressBarClass() { RegisterControlClass<ProgressBar>(PROGRESS_CLASS, CS_HREDRAW | CS_VREDRAW); }

}  // namespace qv
