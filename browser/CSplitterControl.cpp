/*
 * A vertical splitter bar that moves only when the drag ends: pressing it captures the mouse and
 * notes where on the bar it was grabbed, and releasing it moves the bar by the clamped distance
 * and sends the parent WM_NOTIFY with that distance. All positions are in the parent's client
 * pixels. Nothing moves while dragging; only the sizing cursor is kept.
 */
#include "browser/CSplitterControl.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CSplitterControl, CWnd)
    ON_WM_PAINT()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

CSplitterControl::CSplitterControl() = default;

CSplitterControl::~CSplitterControl() = default;

BOOL CSplitterControl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    // WS_CHILD is always added, since the bar positions itself in its parent's client coordinates.
    return CWnd::Create(nullptr, u"", style | WS_CHILD, rect, parent, id);
}

int CSplitterControl::GetCenter() const {
    CRect rc;
    GetWindowRect(&rc);
    GetParent()->ScreenToClient(&rc);
    return (rc.left + rc.right) / 2;
}

// With root -1 the limits are relative to the present centre: centre 200 with min 50 and max 80
// gives 150 to 280. Otherwise they are absolute and put in order, so SetRange(300, 100) gives 100
// to 300.
void CSplitterControl::SetRange(int min, int max, int root) {
    if (root == -1) {
        const int center = GetCenter();
        m_min = center - min;
        m_max = center + max;
    } else {
        m_min = std::min(min, max);
        m_max = std::max(min, max);
    }
}

int CSplitterControl::ClampedCenter(int pointerX) const {
    // The grab offset keeps the bar where it was taken hold of: a grab 3 pixels right of the
    // centre and a pointer at 250 give 247 before clamping.
    int center = std::clamp(pointerX - m_grabOffset, m_min, m_max);
    // Nor can the bar leave its parent, where the user could not take hold of it again.
    CRect parent, bar;
    GetParent()->GetClientRect(&parent);
    GetClientRect(&bar);
    const int half = bar.Width() / 2;
    // The parent limits are applied after the range, so they win when the two disagree; a 5-pixel
    // bar has half 2 and keeps its centre between parent.left + 2 and parent.right - 3.
    center = std::min(center, parent.right - (bar.Width() - half));
    center = std::max(center, parent.left + half);
    return center;
}

void CSplitterControl::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, ::GetSysColor(COLOR_BTNFACE));
    // A raised bar: light on the left, shadow on the right.
    dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
}

BOOL CSplitterControl::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
    return TRUE;
}

// The point goes through screen coordinates into the parent's, so the offset compares with
// GetCenter in the same pixels.
void CSplitterControl::OnLButtonDown(UINT, CPoint point) {
    ClientToScreen(&point);
    GetParent()->ScreenToClient(&point);
    m_grabOffset = point.x - GetCenter();
    m_dragging = true;
    // Capture keeps the button-up coming here even when it happens outside the bar.
    SetCapture();
}

void CSplitterControl::OnMouseMove(UINT, CPoint) {
    // WM_SETCURSOR is not sent while the mouse is captured, so the cursor is set on every move
    // instead.
    if (m_dragging) ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
}

void CSplitterControl::OnLButtonUp(UINT, CPoint point) {
    if (!m_dragging) return;
    // The flag is cleared before ReleaseCapture, so OnCaptureChanged finds no drag to abandon.
    m_dragging = false;
    ClientToScreen(&point);
    GetParent()->ScreenToClient(&point);
    const int delta = ClampedCenter(point.x) - GetCenter();
    ReleaseCapture();
    // A release that does not move the centre sends no notification.
    if (delta != 0) MoveBy(delta);
}

void CSplitterControl::OnCaptureChanged(CWnd*) {
    // Capture taken away mid-drag (another window, a message box): the drag is abandoned.
    m_dragging = false;
}

void CSplitterControl::MoveBy(int delta) {
    CRect rc;
    GetWindowRect(&rc);
    CWnd* parent = GetParent();
    parent->ScreenToClient(&rc);
    rc.OffsetRect(delta, 0);
    // The parent is notified only after the move, so it reads the bar's new position.
    MoveWindow(&rc, TRUE);
    SPC_NMHDR nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = 0;
    nm.delta = delta;
    // The notification is sent and handled before MoveBy returns; its code is always 0.
    parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&nm));
}
