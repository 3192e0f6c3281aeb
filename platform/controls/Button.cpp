// The "Button" class: push and default push buttons, check boxes (two and three states, manual and
// automatic), radio buttons grouped by WS_GROUP, group boxes and owner-drawn buttons.
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StylePainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"

namespace qv {

namespace {

// Keeps per-window state for one button: its font, check value, pressed and tracking flags, focus
// and image. WindowProc routes each message to a handler. Mouse and space-bar input go through
// SetPressed for the pressed look, then through Click for the state change and notification.
class Button : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleHitTest(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleCheck(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSetStyle(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleImage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleClick(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleKey(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleStateChange(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    // Only the low type bits of the style pick the kind of button; alignment and other flags above
    // BS_TYPEMASK are ignored here.
    static DWORD Type(HWND h) { return StyleOf(h) & BS_TYPEMASK; }
    static bool IsCheck(DWORD t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
    static bool IsRadio(DWORD t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }
    static bool IsPush(DWORD t) { return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON; }

    // Input.
    void SetPressed(HWND h, bool pressed);
    void Click(HWND h);
    // Tells the dialog manager how to treat this button for navigation and default-button
    // handling; Click also asks it of siblings, to find the radio buttons of a group.
    UINT DialogCode(HWND h) const;

    // Painting.
    void Paint(HWND h);
    void PaintPush(HWND h, CDC& dc, const CRect& rc);
    void PaintCheckOrRadio(HWND h, CDC& dc, const CRect& rc, DWORD type);
    void PaintOwnerDrawn(HWND h, CDC& dc, const CRect& rc);
    void PaintImage(CDC& dc, const CRect& rc) const;

    // Only stored and handed back; this class never creates or deletes the font.
    HFONT m_font = nullptr;
    // Holds a BST_ value. It is indeterminate only for three-state types, because HandleCheck maps
    // indeterminate to checked for all other types.
    int m_check = BST_UNCHECKED;
    bool m_pressed = false;   // the look while the mouse or the space bar holds it down
    bool m_tracking = false;  // the left button went down on it and is still down
    bool m_focused = false;
    // At most one of bitmap and icon is drawn; PaintImage prefers the bitmap when both are set.
    HBITMAP m_bitmap = nullptr;
    HICON m_icon = nullptr;
};

UINT Button::DialogCode(HWND h) const {
    DWORD type = Type(h);
    if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (type == BS_GROUPBOX) return DLGC_STATIC;
    if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    return DLGC_BUTTON;
}

// Repaints only when the flag actually changes, so repeated mouse moves inside the button cost
// nothing.
void Button::SetPressed(HWND h, bool pressed) {
    if (m_pressed == pressed) return;
    m_pressed = pressed;
    InvalidateRect(h, nullptr, FALSE);
}

void Button::Click(HWND h) {
    DWORD type = Type(h);
    if (type == BS_AUTOCHECKBOX) {
        SendMessage(h, BM_SETCHECK, m_check ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (type == BS_AUTO3STATE) {
        // Steps through the three values 0, 1 and 2 in turn, wrapping from the last back to the
        // first, by going through BM_SETCHECK so the normal repaint path runs.
        SendMessage(h, BM_SETCHECK, (m_check + 1) % 3, 0);
    } else if (type == BS_AUTORADIOBUTTON) {
        // The other radio buttons of its group (up to the next WS_GROUP) go out; this one goes in.
        HWND parent = GetParent(h);
        // The walk around the group wraps back to this button, which ends the loop; a null result
        // also ends it.
        for (HWND s = GetNextDlgGroupItem(parent, h, FALSE); s && s != h; s = GetNextDlgGroupItem(parent, s, FALSE)) {
            // Siblings in the group that are not radio buttons are skipped, so a check box sharing
            // the group keeps its state.
            UINT code = static_cast<UINT>(SendMessage(s, WM_GETDLGCODE, 0, 0));
            if (code & DLGC_RADIOBUTTON) SendMessage(s, BM_SETCHECK, BST_UNCHECKED, 0);
        }
        // Set after the others are cleared, so the group never shows two checked buttons at once.
        SendMessage(h, BM_SETCHECK, BST_CHECKED, 0);
    }
    // Sent last, so a parent reading BM_GETCHECK in its handler already sees the new state. Every
    // button type notifies here, including those whose check state Click does not change.
    NotifyParent(h, BN_CLICKED);
}

LRESULT Button::HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        // A nonzero lParam asks for an immediate redraw with the new font; otherwise the font is
        // just stored for the next paint.
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Button::HandleHitTest(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD type = Type(h);
    switch (message) {
    case WM_GETDLGCODE: return DialogCode(h);
    case WM_NCHITTEST:
        // A group box lets hit tests pass through to whatever lies beneath it, so clicks inside
        // the frame reach the controls it encloses.
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        break;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Button::HandleCheck(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD type = Type(h);
    switch (message) {
    case BM_GETCHECK: return m_check;
    case BM_SETCHECK: {
        int check = static_cast<int>(wParam);
        // Only three-state types keep an indeterminate value; other types show it as checked. Any
        // other value is stored unchanged.
        if (type != BS_3STATE && type != BS_AUTO3STATE && check == BST_INDETERMINATE) check = BST_CHECKED;
        if (check != m_check) {
            m_check = check;
            InvalidateRect(h, nullptr, FALSE);
        }
        return 0;
    }
    // Packs the check value with the pushed and focus bits, so callers can test each part with a
    // mask.
    case BM_GETSTATE: return m_check | (m_pressed ? BST_PUSHED : 0) | (m_focused ? BST_FOCUS : 0);
    case BM_SETSTATE: SetPressed(h, wParam != 0); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Button::HandleSetStyle(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // Replaces only the low 16 button-style bits and keeps the upper window bits. Example: style
    // 0x50010000 with wParam 0x0001 gives 0x50010001.
    DWORD style = (StyleOf(h) & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
    SetWindowLongPtr(h, GWL_STYLE, static_cast<LONG_PTR>(style));
    if (lParam) InvalidateRect(h, nullptr, FALSE);
    return 0;
}

LRESULT Button::HandleImage(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BM_SETIMAGE: {
        // Any image type other than IMAGE_ICON is stored as the bitmap. The previous handle is
        // returned and not deleted; the caller decides its fate.
        HANDLE old;
        if (wParam == IMAGE_ICON) {
            old = m_icon;
            m_icon = reinterpret_cast<HICON>(lParam);
        } else {
            old = m_bitmap;
            m_bitmap = reinterpret_cast<HBITMAP>(lParam);
        }
        InvalidateRect(h, nullptr, FALSE);
        return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(m_icon) : reinterpret_cast<LRESULT>(m_bitmap);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Button::HandleClick(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // A disabled button ignores BM_CLICK entirely: no state change and no notification.
    if (!IsWindowEnabled(h)) return 0;
    Click(h);
    return 0;
}

LRESULT Button::HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD type = Type(h);
    switch (message) {
    // For the other types the double click falls through and starts a second press, just as a
    // single click would.
    case WM_LBUTTONDBLCLK:
        // Radio and owner-drawn buttons (and any with BS_NOTIFY) report the double click; the
        // others take it as a second press.
        if (IsRadio(type) || type == BS_OWNERDRAW || (StyleOf(h) & BS_NOTIFY)) {
            NotifyParent(h, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        // Group boxes take no focus and no capture, so they can never look pressed or send a
        // click.
        if (type == BS_GROUPBOX) return 0;
        SetFocus(h);
        // Capture keeps mouse moves and the release coming here even when the pointer leaves the
        // button, so the press can be cancelled or completed.
        SetCapture(h);
        m_tracking = true;
        SetPressed(h, true);
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Button::HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_tracking) {
        CRect rc;
        GetClientRect(h, &rc);
        // While the button is held, the pressed look follows the pointer, on inside the client
        // area and off outside it; the release uses that same flag to decide on the click.
        SetPressed(h, rc.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) != FALSE);
    }
    return 0;
}

LRESULT Button::HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP:
        if (m_tracking) {
            m_tracking = false;
            // Read before SetPressed clears it: a release outside the button ends the press
            // without a click.
            bool inside = m_pressed;
            SetPressed(h, false);
            // m_tracking is already cleared, so a WM_CAPTURECHANGED arriving during ReleaseCapture
            // finds nothing to undo.
            ReleaseCapture();
            if (inside) Click(h);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken away by another window cancels the press without a click.
        if (m_tracking) {
            m_tracking = false;
            SetPressed(h, false);
        }
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Button::HandleKey(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD type = Type(h);
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX) SetPressed(h, true);
        return 0;
    case WM_KEYUP:
        // The space bar only completes a press it began itself; while the mouse is tracking, the
        // mouse release decides.
        if (wParam == VK_SPACE && m_pressed && !m_tracking) {
            SetPressed(h, false);
            Click(h);
        }
        return 0;
    // Consumed here and not passed on to DefWindowProc.
    case WM_CHAR: return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Button::HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        m_focused = true;
        InvalidateRect(h, nullptr, FALSE);
        if (StyleOf(h) & BS_NOTIFY) NotifyParent(h, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        m_focused = false;
        // Losing focus while the space bar holds the button releases it without a click; a mouse
        // press is left to the capture handling.
        if (m_pressed && !m_tracking) SetPressed(h, false);
        InvalidateRect(h, nullptr, FALSE);
        if (StyleOf(h) & BS_NOTIFY) NotifyParent(h, BN_KILLFOCUS);
        return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Button::HandleStateChange(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    // The default handling stores the text or enabled state first, so the repaint that follows
    // draws the new value.
    LRESULT r = DefWindowProc(h, message, wParam, lParam);
    InvalidateRect(h, nullptr, FALSE);
    return r;
}

LRESULT Button::HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Reporting the background as erased leaves all drawing to Paint, which fills the background
    // itself for every type except group boxes and owner-drawn buttons.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

LRESULT Button::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFONT:
    case WM_GETFONT: return HandleFont(h, message, wParam, lParam);
    case WM_GETDLGCODE:
    case WM_NCHITTEST: return HandleHitTest(h, message, wParam, lParam);
    case BM_GETCHECK:
    case BM_SETCHECK:
    case BM_GETSTATE:
    case BM_SETSTATE: return HandleCheck(h, message, wParam, lParam);
    case BM_SETSTYLE: return HandleSetStyle(h, message, wParam, lParam);
    case BM_SETIMAGE:
    case BM_GETIMAGE: return HandleImage(h, message, wParam, lParam);
    case BM_CLICK: return HandleClick(h, message, wParam, lParam);
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN: return HandleButtonDown(h, message, wParam, lParam);
    case WM_MOUSEMOVE: return HandleMouseMove(h, message, wParam, lParam);
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: return HandleButtonUp(h, message, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: return HandleKey(h, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: return HandleFocus(h, message, wParam, lParam);
    case WM_SETTEXT:
    case WM_ENABLE: return HandleStateChange(h, message, wParam, lParam);
    case WM_ERASEBKGND:
    case WM_PAINT: return HandlePaint(h, message, wParam, lParam);
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

void Button::Paint(HWND h) {
    DWORD type = Type(h);
    // Push and owner-drawn buttons ask the parent for button colours; check boxes, radio buttons
    // and group boxes ask for static colours.
    ControlPaint paint(h, m_font, IsPush(type) || type == BS_OWNERDRAW ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    CDC& dc = paint.dc();
    const CRect& rc = paint.client();
    if (type == BS_OWNERDRAW) {
        PaintOwnerDrawn(h, dc, rc);
        return;
    }
    if (type == BS_GROUPBOX) {
        // Only the frame and its caption; the controls inside show through.
        StylePainter::PaintGroupBox(dc, rc, WindowTextOf(h), IsWindowEnabled(h) != FALSE);
        return;
    }
    // Reached only by push, check and radio types, and by any other type value, which paints as a
    // push button.
    paint.FillBackground(rc);
    if (IsCheck(type) || IsRadio(type)) PaintCheckOrRadio(h, dc, rc, type);
    else PaintPush(h, dc, rc);
}

void Button::PaintImage(CDC& dc, const CRect& rc) const {
    if (m_bitmap) {
        BITMAP bm{};
        GetObject(m_bitmap, sizeof bm, &bm);
        HDC mem = CreateCompatibleDC(dc.GetSafeHdc());
        HGDIOBJ old = SelectObject(mem, m_bitmap);
        // Centres the bitmap. Example: a width of 100 and a bitmap 40 wide give x = left + 30; an
        // image larger than the area gets a negative offset and is cut off at the edges.
        int x = rc.left + (rc.Width() - bm.bmWidth) / 2, y = rc.top + (rc.Height() - bm.bmHeight) / 2;
        BitBlt(dc.GetSafeHdc(), x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        // The original bitmap of the memory DC goes back before the DC is deleted, so the button's
        // bitmap stays intact for later paints.
        SelectObject(mem, old);
        DeleteDC(mem);
    } else if (m_icon) {
        // Icons are always drawn at 32 by 32, centred, whatever their own size.
        DrawIconEx(dc.GetSafeHdc(), rc.left + (rc.Width() - 32) / 2, rc.top + (rc.Height() - 32) / 2, m_icon, 32, 32, 0,
                   nullptr, 0);
    }
}

void Button::PaintPush(HWND h, CDC& dc, const CRect& rc) {
    bool enabled = IsWindowEnabled(h) != FALSE;
    bool isDefault = Type(h) == BS_DEFPUSHBUTTON;
    StylePainter::PaintButton(dc, rc, m_pressed, isDefault, enabled);
    CRect inside = rc;
    inside.DeflateRect(4, 4);
    // The content shifts one pixel down and right while the button is pressed; the focus rectangle
    // below does not.
    if (m_pressed) inside.OffsetRect(1, 1);
    DWORD style = StyleOf(h);
    // An image style bit alone is enough to skip the text, even when no image is set, in which
    // case nothing is drawn inside.
    if ((style & (BS_BITMAP | BS_ICON)) || m_bitmap || m_icon) {
        PaintImage(dc, inside);
    } else {
        UINT format = DT_CENTER | ((style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER));
        // BS_LEFT and BS_RIGHT are the two bits of BS_CENTER, so comparing the masked value picks
        // left, right or centred; neither bit also gives centred.
        if ((style & BS_CENTER) == BS_LEFT) format = (format & ~DT_CENTER) | DT_LEFT;
        else if ((style & BS_CENTER) == BS_RIGHT) format = (format & ~DT_CENTER) | DT_RIGHT;
        StylePainter::PaintLabel(dc, WindowTextOf(h), inside, format, enabled);
    }
    if (m_focused) {
        CRect focus = rc;
        focus.DeflateRect(4, 4);
        StylePainter::PaintFocusRect(dc, focus);
    }
}

void Button::PaintCheckOrRadio(HWND h, CDC& dc, const CRect& rc, DWORD type) {
    bool enabled = IsWindowEnabled(h) != FALSE;
    DWORD style = StyleOf(h);
    int size = StylePainter::kCheckSize;
    bool leftText = (style & BS_LEFTTEXT) != 0;
    // Centres the box vertically. Example: a height of 20 and a box size of 13 give top = rc.top +
    // 3.
    int top = rc.top + (rc.Height() - size) / 2;
    // BS_LEFTTEXT puts the box at the right edge and the label to its left.
    CRect box(leftText ? rc.right - size : rc.left, top, leftText ? rc.right : rc.left + size, top + size);
    if (IsRadio(type)) StylePainter::PaintRadioButton(dc, box, m_check != 0, m_pressed, enabled);
    else StylePainter::PaintCheckBox(dc, box, m_check, m_pressed, enabled);
    CRect label = rc;
    if (leftText) label.right = box.left - StylePainter::kTextGap;
    else label.left = box.right + StylePainter::kTextGap;
    CString text = WindowTextOf(h);
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : (DT_SINGLELINE | DT_VCENTER);
    // Unlike push buttons, check and radio labels default to left alignment when neither alignment
    // bit is set.
    if ((style & BS_CENTER) == BS_RIGHT) format |= DT_RIGHT;
    else if ((style & BS_CENTER) == BS_CENTER) format |= DT_CENTER;
    // DT_VCENTER works only with DT_SINGLELINE, so multiline text is measured first and the label
    // is moved down by half the unused height.
    if (style & BS_MULTILINE) {
        CRect calc = label;
        dc.DrawText(text, &calc, format | DT_CALCRECT);
        label.top += (label.Height() - calc.Height()) / 2;
    }
    StylePainter::PaintLabel(dc, text, label, format, enabled);
    // The focus frame wraps only the measured text, with one pixel to spare on each side, rather
    // than the whole control; no frame is drawn when the text is empty.
    if (m_focused && !text.IsEmpty()) {
        CRect calc = label;
        dc.DrawText(text, &calc, format | DT_CALCRECT);
        CRect focus(label.left - 1, label.top + (label.Height() - calc.Height()) / 2 - 1, label.left + calc.Width() + 1,
                    label.top + (label.Height() - calc.Height()) / 2 + calc.Height() + 1);
        if (style & BS_MULTILINE) focus = CRect(label.left - 1, label.top - 1, label.left + calc.Width() + 1, label.top + calc.Height() + 1);
        // Clipping to the client area keeps the frame inside the button when the text is taller or
        // wider than the control.
        focus &= rc;
        StylePainter::PaintFocusRect(dc, focus);
    }
}

void Button::PaintOwnerDrawn(HWND h, CDC& dc, const CRect& rc) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    // Maps the internal flags onto ODS_ bits; an indeterminate value does not set ODS_CHECKED.
    dis.itemState = (m_pressed ? ODS_SELECTED : 0) | (m_focused ? ODS_FOCUS : 0) | (IsWindowEnabled(h) ? 0 : ODS_DISABLED) |
                    (m_check == BST_CHECKED ? ODS_CHECKED : 0);
    dis.hwndItem = h;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = rc;
    HWND parent = GetParent(h);
    // The parent does all the drawing into this DC; with no parent the owner-drawn button paints
    // nothing.
    if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

}  // namespace

// CS_DBLCLKS is what makes double clicks arrive as WM_LBUTTONDBLCLK rather than as a second
// WM_LBUTTONDOWN.
void RegisterButtonClass() { RegisterControlClass<Button>(WC_BUTTON, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qv
