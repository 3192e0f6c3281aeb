// A minimal push button, check box, radio button and group box: enough to click and see.
#include "tools/sample/SampleWindows.h"

#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"
#include "platform/win/WindowClass.h"

namespace qvsample {

namespace {

// The low four style bits hold the button type; these values match Win32's BS_ constants, and type
// 0 is a plain push button. Any type not named here is drawn as a push button.
constexpr DWORD kTypeMask = 0xF;
constexpr DWORD kDefPush = 0x1;
constexpr DWORD kCheckBox = 0x2;
constexpr DWORD kAutoCheckBox = 0x3;
constexpr DWORD kRadio = 0x4;
constexpr DWORD kGroupBox = 0x7;
constexpr DWORD kAutoRadio = 0x9;

// Each window gets its own instance from the factory, holding its font, check state and pressed
// state.
class SampleButton : public qv::WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_SETFONT:
            m_font = reinterpret_cast<HFONT>(wParam);
            // A nonzero lParam asks for a redraw with the new font.
            if (lParam) InvalidateRect(h, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
        // The dialog manager uses these codes for default-button, radio-group and arrow-key
        // handling.
        case WM_GETDLGCODE: {
            DWORD type = Type(h);
            if (type == kRadio || type == kAutoRadio) return DLGC_BUTTON | DLGC_RADIOBUTTON;
            if (type == kGroupBox) return DLGC_STATIC;
            if (type == kDefPush) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
            if (type == 0) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
            return DLGC_BUTTON;
        }
        case WM_NCHITTEST:
            // HTTRANSPARENT passes mouse input to the windows beneath, so controls inside the
            // group box can still be clicked.
            if (Type(h) == kGroupBox) return HTTRANSPARENT;
            break;
        case BM_GETCHECK: return m_check;
        case BM_SETCHECK:
            // The window repaints only when the state actually changes.
            if (m_check != static_cast<int>(wParam)) {
                m_check = static_cast<int>(wParam);
                InvalidateRect(h, nullptr, TRUE);
            }
            return 0;
        case BM_CLICK: Clicked(h); return 0;
        case BM_SETSTYLE: {
            DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
            // Only the type bits are replaced; WS_ and the other BS_ bits are kept.
            SetWindowLongPtr(h, GWL_STYLE, static_cast<LONG_PTR>((style & ~kTypeMask) | (static_cast<DWORD>(wParam) & kTypeMask)));
            if (lParam) InvalidateRect(h, nullptr, TRUE);
            return 0;
        }
        // Capture ensures the button-up arrives even outside the window. A double-click is treated
        // as a press, so quick second clicks are not lost.
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            m_pressed = true;
            SetCapture(h);
            SetFocus(h);
            InvalidateRect(h, nullptr, TRUE);
            return 0;
        case WM_LBUTTONUP:
            if (m_pressed) {
                m_pressed = false;
                ReleaseCapture();
                InvalidateRect(h, nullptr, TRUE);
                RECT r;
                GetClientRect(h, &r);
                // A click counts only if the button is released inside the client rectangle; a
                // release outside only unpresses the button.
                if (PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})) Clicked(h);
            }
            return 0;
        // Losing capture to another window cancels the press without a click.
        case WM_CAPTURECHANGED:
            if (m_pressed) {
                m_pressed = false;
                InvalidateRect(h, nullptr, TRUE);
            }
            return 0;
        case WM_SETTEXT:
        case WM_ENABLE: {
            // The default handling runs first, so the new text or enabled state is in place before
            // the repaint.
            LRESULT r = DefWindowProc(h, message, wParam, lParam);
            InvalidateRect(h, nullptr, TRUE);
            return r;
        }
        case WM_PAINT: Paint(h); return 0;
        default: break;
        }
        return DefWindowProc(h, message, wParam, lParam);
    }

private:
    static DWORD Type(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)) & kTypeMask; }

    // Auto types change their own check state. Every type, including non-auto ones, then sends
    // BN_CLICKED to the parent.
    void Clicked(HWND h) {
        DWORD type = Type(h);
        if (type == kAutoCheckBox) SendMessage(h, BM_SETCHECK, m_check ? BST_UNCHECKED : BST_CHECKED, 0);
        if (type == kAutoRadio) {
            HWND parent = GetParent(h);
            // The group is walked with GetNextDlgGroupItem until it returns to h, unchecking each
            // sibling, and then this radio button is checked.
            for (HWND s = GetNextDlgGroupItem(parent, h, FALSE); s && s != h; s = GetNextDlgGroupItem(parent, s, FALSE))
                SendMessage(s, BM_SETCHECK, BST_UNCHECKED, 0);
            SendMessage(h, BM_SETCHECK, BST_CHECKED, 0);
        }
        SendMessage(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
    }

    void Paint(HWND h) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        // The parent chooses the background through WM_CTLCOLORBTN; a null brush falls back to the
        // button face colour.
        HBRUSH bk = reinterpret_cast<HBRUSH>(SendMessage(GetParent(h), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                                          reinterpret_cast<LPARAM>(h)));
        DWORD type = Type(h);
        // A group box leaves its inside alone: the controls it frames show through.
        if (type != kGroupBox) FillRect(dc, &rc, bk ? bk : GetSysColorBrush(COLOR_BTNFACE));
        SelectObject(dc, m_font ? static_cast<HGDIOBJ>(m_font) : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        bool enabled = IsWindowEnabled(h);
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        TCHAR text[256];
        GetWindowText(h, text, 256);
        if (type == kGroupBox) {
            TEXTMETRIC tm;
            GetTextMetrics(dc, &tm);
            RECT frame = rc;
            // The frame starts at half the text height so its top line runs through the caption.
            // With tmHeight 16, the frame starts at 8.
            frame.top += tm.tmHeight / 2;
            DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
            SIZE ext;
            GetTextExtentPoint32(dc, text, -1, &ext);
            RECT label{8, 0, 8 + ext.cx + 4, tm.tmHeight};
            // The caption's background is filled with the face colour, cutting a gap in the etched
            // line, and the text is drawn 2 px in.
            FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
            label.left += 2;
            DrawText(dc, text, -1, &label, DT_LEFT | DT_SINGLELINE | DT_NOCLIP);
        } else if (type == kCheckBox || type == kAutoCheckBox || type == kRadio || type == kAutoRadio) {
            int size = 13;
            // The 13 px box is centred vertically: with a client height of 20, top is 3.
            int top = (rc.bottom - size) / 2;
            RECT box{0, top, size, top + size};
            if (type == kCheckBox || type == kAutoCheckBox) {
                DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
                FillRect(dc, &box, GetSysColorBrush(m_pressed ? COLOR_BTNFACE : COLOR_WINDOW));
                if (m_check) {
                    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
                    HGDIOBJ old = SelectObject(dc, pen);
                    // Three strokes, each one pixel lower than the last, make a check mark 3 px
                    // thick.
                    for (int k = 0; k < 3; ++k) {
                        MoveToEx(dc, 3, top + 5 + k, nullptr);
                        LineTo(dc, 5, top + 7 + k);
                        LineTo(dc, 10, top + 2 + k);
                    }
                    SelectObject(dc, old);
                    DeleteObject(pen);
                }
            } else {
                HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
                HGDIOBJ oldPen = SelectObject(dc, shadow);
                HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_WINDOW));
                // A 12 px circle; when checked, a 5 px black dot is drawn inside it with no
                // outline.
                Ellipse(dc, 0, top, 12, top + 12);
                if (m_check) {
                    SelectObject(dc, GetStockObject(BLACK_BRUSH));
                    SelectObject(dc, GetStockObject(NULL_PEN));
                    Ellipse(dc, 4, top + 4, 9, top + 9);
                }
                SelectObject(dc, oldPen);
                SelectObject(dc, oldBrush);
                DeleteObject(shadow);
            }
            // The label starts 4 px to the right of the 13 px box, at x = 17.
            RECT label{size + 4, 0, rc.right, rc.bottom};
            DrawText(dc, text, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        } else {
            RECT face = rc;
            // A default or focused button gets a black outer frame, and its face shrinks by one
            // pixel on each side.
            if (type == kDefPush || GetFocus() == h) {
                FrameRect(dc, &face, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                InflateRect(&face, -1, -1);
            }
            if (m_pressed) {
                FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
            } else {
                DrawEdge(dc, &face, EDGE_RAISED, BF_RECT);
            }
            RECT label = rc;
            // Pressed text moves one pixel right and down, matching the flat pressed frame.
            if (m_pressed) OffsetRect(&label, 1, 1);
            DrawText(dc, text, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        }
        EndPaint(h, &ps);
    }

    HFONT m_font = nullptr;
    int m_check = BST_UNCHECKED;
    bool m_pressed = false;
};

}  // namespace

void RegisterSampleButton() {
    // An already registered Button class is left in place, so this registration never replaces it.
    if (qv::IsWindowClassRegistered(u"Button")) return;
    qv::WindowClassInfo info;
    info.name = u"Button";
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to reach WindowProc at all.
    info.style = CS_DBLCLKS | CS_PARENTDC;
    // Every call to the factory returns a new SampleButton, so windows never share state.
    info.factory = [] { return std::unique_ptr<qv::WindowProcedure>(new SampleButton()); };
    info.cursor = LoadCursor(nullptr, IDC_ARROW);
    qv::RegisterWindowClass(info);
}

}  // namespace qvsample
