// What the list view and the tree view do alike around their items: painting through CDC, erasing
// to their background colour, and following the focus.
#pragma once

#include "platform/base/WinDefs.h"
#include "platform/gdi/CDC.h"
#include "platform/win/WinApi.h"

namespace qv {

// WM_PAINT, and WM_PRINTCLIENT into the DC it carries: paint(dc) draws the view.
template <class PaintFn>
LRESULT PaintItemView(HWND h, UINT message, WPARAM wParam, PaintFn&& paint) {
    PAINTSTRUCT ps;
    HDC hdc = message == WM_PAINT ? BeginPaint(h, &ps) : reinterpret_cast<HDC>(wParam);
    CDC dc;
    dc.Attach(hdc);
    paint(dc);
    dc.Detach();
    if (message == WM_PAINT) EndPaint(h, &ps);
    return 0;
}

// WM_ERASEBKGND: the client area filled with the colour (none: left as it is).
LRESULT EraseItemView(HWND h, WPARAM wParam, COLORREF colour);

// WM_SETFOCUS and WM_KILLFOCUS: the view repaints, since its highlight and focus rectangle follow
// the focus, and tells its parent (NM_SETFOCUS, NM_KILLFOCUS).
LRESULT ItemViewFocusChanged(HWND h, bool& focused, bool gained);

}  // namespace qv
