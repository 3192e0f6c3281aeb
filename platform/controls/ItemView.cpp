/*
 * Handlers shared by the list and tree views: erasing the background through the DC carried in
 * wParam, and focus changes that repaint the view and notify its parent.
 */
#include "platform/controls/ItemView.h"

#include "platform/controls/CommCtrl.h"
#include "platform/controls/ControlNotify.h"

namespace qv {

LRESULT EraseItemView(HWND h, WPARAM wParam, COLORREF colour) {
    CRect client;
    GetClientRect(h, &client);
    if (colour != CLR_NONE) {
        if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam))) dc->FillSolidRect(&client, colour);
    }
    // Returns 1 even with CLR_NONE, when nothing is filled.
    return 1;
}

LRESULT ItemViewFocusChanged(HWND h, bool& focused, bool gained) {
    focused = gained;
    InvalidateRect(h, nullptr, TRUE);
    SendSimpleNotify(h, gained ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

}  // namespace qv
