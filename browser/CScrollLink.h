// The one-line news strip: shows its items one after another, each for ScrollRate seconds, and
// opens the shown item's link in the desktop's browser when it is clicked. The main window
// subclasses a static control (with SS_NOTIFY, so that clicks are reported) with it.
#pragma once

#include "browser/CTextFrame.h"
#include "platform/Afx.h"

class CScrollLink : public CWnd {
public:
    static constexpr UINT_PTR kStepTimer = 2025;

    CScrollLink();
    ~CScrollLink() override;

    BOOL SetLinkCursor(UINT cursorId, BOOL redraw);
    BOOL AddLink(CString text, CString link);
    // restart 1: from the first item, measuring the items anew.
    BOOL StartScrolling(int restart);
    BOOL Clear();
    BOOL DestroyWindow() override;

    int GetItemCount() const { return static_cast<int>(m_items.GetSize()); }
    const CTextFrame* GetItem(int index) const { return m_items[index]; }
    // The item shown last, -1 before the first step.
    int GetCurrentItem() const { return m_current; }
    UINT GetStepInterval() const { return m_interval; }

    // Running-text and hover operations.
    void AdvanceRunningText();
    void DropPassedText();
    int HitTestText(CPoint point, int* left);
    void OnHoverMove(CPoint point);
    void OnHoverLeave();

    // Links come from a downloaded file: only web addresses are handed to the desktop.
    static bool IsWebLink(const CString& link);

protected:
    void PreSubclassWindow() override;
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

protected:
    void MeasureItems();
    void ComputeRects();
    void DeleteItems();

    CArray<CTextFrame*, CTextFrame*> m_items;
    COLORREF m_hoverColor = RGB(255, 0, 0);
    COLORREF m_backColor;
    HCURSOR m_hoverCursor = nullptr;
    int m_current = -1;
    UINT m_interval = 3000;  // ms
    CRect m_rcText;
    CRect m_rcFrame;
    CFont m_boldFont;
    CFont m_underlineFont;
    int m_hoveredItem = -1;
    BOOL m_hovering = FALSE;
    CArray<int, int> m_running;
};
