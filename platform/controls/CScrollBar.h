// CScrollBar: the program's view of a "ScrollBar" control (the bar a WM_VSCROLL or WM_HSCROLL
// names; null there for a window's own bars).
#pragma once

#include "platform/controls/ControlDefs.h"
#include "platform/win/CWnd.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)

public:
    CScrollBar() = default;
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_SCROLLBAR, nullptr, style, rect, parent, id);
    }
    int GetScrollPos() const { return static_cast<int>(SendMessage(SBM_GETPOS)); }
    // Returns the previous position; with redraw FALSE the bar keeps its old look until it is next
    // painted.
    int SetScrollPos(int pos, BOOL redraw = TRUE) { return static_cast<int>(SendMessage(SBM_SETPOS, static_cast<WPARAM>(pos), redraw)); }
    void GetScrollRange(LPINT minPos, LPINT maxPos) const {
        SendMessage(SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
    }
    void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE) {
        // SBM_SETRANGEREDRAW is SBM_SETRANGE followed by a redraw, so one message covers both
        // cases.
        SendMessage(redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
    }
    BOOL SetScrollInfo(LPSCROLLINFO info, BOOL redraw = TRUE) {
        // The control's answer is not read: the method returns TRUE whatever it is.
        SendMessage(SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info));
        return TRUE;
    }
    BOOL GetScrollInfo(LPSCROLLINFO info, UINT mask = SIF_ALL) const {
        if (!info) return FALSE;
        // fMask tells the control which fields to fill; SIF_ALL asks for range, page, position and
        // track position.
        info->fMask = mask;
        return static_cast<BOOL>(SendMessage(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    }
    int GetScrollLimit() const {
        SCROLLINFO info;
        GetScrollInfo(&info, SIF_RANGE | SIF_PAGE);
        // The highest position the thumb can reach: a range of 0 to 100 with a page of 10 gives
        // 100 - 9 = 91, and with no page it is nMax itself.
        return info.nMax - (info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0);
    }
    void ShowScrollBar(BOOL show = TRUE) { ShowWindow(show ? SW_SHOW : SW_HIDE); }
};
