// CThumbnailListCtrl: the thumbnail grid of the thumbnail and search pages. Every cell is painted
// here (white cell, centred picture, label below); the item under the pointer becomes the
// selection as the pointer moves, and once the pointer has rested on one item for ListDelay
// seconds the parent hears WM_USER+2 and opens its selected item. An item inserted with the image
// I_IMAGECALLBACK has its picture made when it is first painted: the parent hears LVN_GETDISPINFO.
#pragma once

#include "platform/Afx.h"

// Sent to the parent when the pointer has rested on one thumbnail (wParam 0, lParam 0).
constexpr UINT WM_THUMBNAIL_HOVER = WM_USER + 2;

class CThumbnailListCtrl : public CListCtrl {
public:
    // Reads ListDelay (section common of the per-user settings file) once.
    CThumbnailListCtrl();
    ~CThumbnailListCtrl() override = default;

    void SetItemToolTip(int item, CString text);
    void SetBackgroundPicture(CString path);

    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* ti) const override;

    // The hover delay in milliseconds, as read by the constructor.
    int GetHoverDelay() const { return m_nHoverDelay; }

protected:
    void PreSubclassWindow() override;

    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnMouseLeave();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnItemChanged(NMHDR* nm, LRESULT* result);
    afx_msg void OnHeaderItemClick(NMHDR* nm, LRESULT* result);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kHoverTimer = 2;

    // The parent's image for a callback item; kept when the parent says so (LVIF_DI_SETITEM).
    int AskImage(int item, LPARAM data);
    static constexpr UINT_PTR kToolId = 3000;

    // The tooltip text for a point in client coordinates: the first selected item's text while
    // the point lies on that item's picture, else empty.
    CString ToolTipTextAt(CPoint point) const;
    // The pointer has left the items or the list: the selection it brought loses its hover frame.
    void PointerLeft();
    // The items (first to last, in order) that reach into client y top to bottom.
    void ItemsReaching(int top, int bottom, int* first, int* last) const;

    BOOL m_bDrawFrames = TRUE;
    BOOL m_bHoverArmed = FALSE;
    BOOL m_bPointerAway = FALSE;       // the pointer left the item it selected
    BOOL m_bPointerSelecting = FALSE;  // the selection changing is the pointer's doing
    CString m_strBackgroundPicture;
    int m_nHoverItem = -1;
    // The item the user clicked (and so opened): resting on it afterwards opens nothing more,
    // until the pointer has been on another item or away.
    int m_nClickedItem = -1;
    int m_nHoverDelay = 1500;
    CMap<int, int, CString, CString> m_mapToolTips;
};
