// The movable bar between the navigation pane and the content area. The user drags it sideways;
// on release it moves itself by the distance dragged, kept within its range, and tells its parent
// by WM_NOTIFY (wParam = its id, lParam = SPC_NMHDR with the move in pixels). The parent moves the
// panes; the bar only moves itself.
#pragma once

#include "platform/Afx.h"

struct SPC_NMHDR {
    NMHDR hdr;
    int delta;  // pixels, positive to the right
};

class CSplitterControl : public CWnd {
public:
    CSplitterControl();
    ~CSplitterControl() override;

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // The range of the bar's centre in parent client pixels. With root -1 the limits are taken as
    // distances before (min) and beyond (max) the present centre.
    void SetRange(int min, int max, int root = 0);
    int GetMin() const { return m_min; }
    int GetMax() const { return m_max; }
    // Centre of the bar in parent client pixels.
    int GetCenter() const;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    DECLARE_MESSAGE_MAP()

private:
    // The centre the drag would give for a pointer at client x, kept within the range.
    int ClampedCenter(int pointerX) const;
    void MoveBy(int delta);

    int m_min = 0;
    int m_max = 0;
    bool m_dragging = false;
    int m_grabOffset = 0;  // pointer x minus bar centre when the drag began (parent pixels)
};
