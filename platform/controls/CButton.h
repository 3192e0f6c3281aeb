// CButton: the program's view of a "Button" control.
#pragma once

#include "platform/controls/ControlDefs.h"
#include "platform/win/CWnd.h"

// Wraps a window of the button class. Create makes the window through CWnd::Create with WC_BUTTON,
// and most other methods send one BM_ message to it and cast the reply to the type the caller
// expects. Check, state, style and image therefore live in the window, not in this object, and
// read back only after Create. GetButtonStyle keeps the low 16 bits of the window style. DrawItem
// does nothing here, so owner-drawn buttons must override it to show anything.
class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)

public:
    CButton() = default;
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_BUTTON, caption, style, rect, parent, id);
    }

    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight)); }
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFFu; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }
    void Click() { SendMessage(BM_CLICK); }

    // Owner-drawn buttons: WM_DRAWITEM, reflected from the parent, comes here.
    virtual void DrawItem(LPDRAWITEMSTRUCT dis) {}

protected:
    DECLARE_MESSAGE_MAP()
};
