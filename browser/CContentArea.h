// The content area of a main window, the parent of every page. A page is laid over the whole
// area, but never made smaller than the size it was made for: where the area is smaller, it
// shows scroll bars and the page moves under them, so that no part of a page is out of reach.
#pragma once

#include "platform/Afx.h"

class CContentArea : public CStatic {
public:
    // Lays page over the area at the area's size or its own creation size, whichever is larger,
    // with the scroll bars that takes; the scroll position is kept while the page stays the same.
    void PlacePage(CWnd* page);
    // The page laid over the area last (null before the first).

protected:
    // The bars take the pointer; elsewhere the area stays transparent to it, as a static is.
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    void Scroll(int bar, UINT nSBCode, UINT nPos);
    void MovePage();
    void ShowFrameAnew();

    CWnd* m_pPage = nullptr;
    CSize m_pageSize;
    CSize m_view;
    CPoint m_scroll;
};
