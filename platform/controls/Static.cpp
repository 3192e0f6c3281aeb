// The "Static" class: text (left, centred, right, wrapped or not, with or without '&' prefixes),
// black, grey and white frames and rectangles, etched lines, bitmaps and icons; with SS_NOTIFY it
// reports clicks.
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlSupport.h"
#include "platform/controls/StylePainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/win/WinApi.h"

namespace qv {

namespace {

// Style bit that, like SS_CENTERIMAGE, stops SetImage from resizing a bitmap static to its
// picture.
constexpr DWORD SS_REALSIZECONTROL = 0x40;

class Static : public WindowProcedure {
public:
    // Only the picture loaded from the template is deleted here; handles given through
    // STM_SETIMAGE or STM_SETICON are not deleted by this class.
    ~Static() override {
        if (m_ownBitmap) DeleteObject(m_ownBitmap);
    }
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static DWORD Type(HWND h) { return StyleOf(h) & SS_TYPEMASK; }
    HANDLE SetImage(HWND h, UINT kind, HANDLE image);
    void Paint(HWND h);
    void PaintText(HWND h, CDC& dc, const CRect& rc);
    void PaintBitmap(CDC& dc, const CRect& rc, DWORD style) const;

    void LoadNamedPicture(HWND h, const CREATESTRUCT* cs);

    // Font handle from WM_SETFONT, only stored and passed to ControlPaint; never deleted here.
    HFONT m_font = nullptr;
    HBITMAP m_bitmap = nullptr;
    HICON m_icon = nullptr;
    HBITMAP m_ownBitmap = nullptr;  // the template's picture, loaded here and deleted with the window
};

// A picture static of a dialog template names its picture by resource number ("#244"), as the
// ordinal a resource script gives it.
void Static::LoadNamedPicture(HWND h, const CREATESTRUCT* cs) {
    const DWORD type = static_cast<DWORD>(cs->style) & SS_TYPEMASK;
    // Only bitmap and icon statics whose name starts with '#' load a picture.
    if ((type != SS_BITMAP && type != SS_ICON) || !cs->lpszName || cs->lpszName[0] != u'#') return;
    UINT id = 0;
    const char16_t* p = cs->lpszName + 1;
    // Decimal digits build the number; the loop stops once it reaches 0x10000, so the value cannot
    // grow far past the 16-bit range.
    for (; *p >= u'0' && *p <= u'9' && id < 0x10000; ++p) id = id * 10 + static_cast<UINT>(*p - u'0');
    // Rejects trailing non-digits, zero and numbers of 0x10000 or more: #244 gives 244, while #24a
    // and #700000 load nothing.
    if (*p || id == 0 || id >= 0x10000) return;
    if (type == SS_ICON) {
        SetImage(h, IMAGE_ICON, LoadIcon(nullptr, MAKEINTRESOURCE(id)));
        return;
    }
    // The bitmap, unlike the icon, is kept in m_ownBitmap so the destructor deletes it.
    m_ownBitmap = static_cast<HBITMAP>(LoadImage(nullptr, MAKEINTRESOURCE(id), IMAGE_BITMAP, 0, 0, 0));
    if (m_ownBitmap) SetImage(h, IMAGE_BITMAP, m_ownBitmap);
}

HANDLE Static::SetImage(HWND h, UINT kind, HANDLE image) {
    HANDLE old;
    // Any kind other than IMAGE_ICON is treated as a bitmap; the previous handle of that kind is
    // returned.
    if (kind == IMAGE_ICON) {
        old = m_icon;
        m_icon = static_cast<HICON>(image);
    } else {
        old = m_bitmap;
        m_bitmap = static_cast<HBITMAP>(image);
        DWORD style = StyleOf(h);
        // A bitmap static takes the size of its picture, unless it centres the picture in itself.
        if (m_bitmap && Type(h) == SS_BITMAP && !(style & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) {
            BITMAP bm{};
            GetObject(m_bitmap, sizeof bm, &bm);
            // Only the size changes; position, z-order and activation stay as they were.
            SetWindowPos(h, nullptr, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // Erases too, so a smaller new picture does not leave parts of the old one showing.
    InvalidateRect(h, nullptr, TRUE);
    return old;
}

LRESULT Static::WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // After loading the picture, the break passes WM_CREATE on to DefWindowProc.
    case WM_CREATE:
        LoadNamedPicture(h, reinterpret_cast<const CREATESTRUCT*>(lParam));
        break;
    case WM_SETFONT:
        m_font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(m_font);
    // Without SS_NOTIFY the control is transparent to hit testing, so clicks go to the window
    // beneath it.
    case WM_NCHITTEST: return (StyleOf(h) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
        if (StyleOf(h) & SS_NOTIFY) NotifyParent(h, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (StyleOf(h) & SS_NOTIFY) NotifyParent(h, STN_DBLCLK);
        return 0;
    case STM_SETIMAGE: return reinterpret_cast<LRESULT>(SetImage(h, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE:
        // Any wParam other than IMAGE_ICON asks for the bitmap.
        return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(m_icon) : reinterpret_cast<LRESULT>(m_bitmap);
    case STM_SETICON: return reinterpret_cast<LRESULT>(SetImage(h, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)));
    case STM_GETICON: return reinterpret_cast<LRESULT>(m_icon);
    case WM_SETTEXT:
    case WM_ENABLE: {
        // DefWindowProc stores the text or enabled state first, so the repaint shows the new one.
        LRESULT r = DefWindowProc(h, message, wParam, lParam);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_PAINT: Paint(h); return 0;
    default: break;
    }
    return DefWindowProc(h, message, wParam, lParam);
}

void Static::Paint(HWND h) {
    ControlPaint paint(h, m_font, WM_CTLCOLORSTATIC);
    CDC& dc = paint.dc();
    CRect rc = paint.client();
    DWORD style = StyleOf(h);
    DWORD type = style & SS_TYPEMASK;
    // Rectangles, frames, etched lines and owner-draw return without filling the background; only
    // text and picture types reach FillBackground below.
    switch (type) {
    case SS_BLACKRECT: dc.FillSolidRect(&rc, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: dc.FillSolidRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT)); return;
    case SS_BLACKFRAME: dc.Draw3dRect(&rc, GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYFRAME: dc.Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITEFRAME: dc.Draw3dRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNHIGHLIGHT)); return;
    case SS_ETCHEDHORZ: {
        CRect r(rc.left, rc.top, rc.right, rc.top + 2);
        dc.DrawEdge(&r, EDGE_ETCHED, BF_TOP);
        return;
    }
    case SS_ETCHEDVERT: {
        CRect r(rc.left, rc.top, rc.left + 2, rc.bottom);
        dc.DrawEdge(&r, EDGE_ETCHED, BF_LEFT);
        return;
    }
    case SS_ETCHEDFRAME: dc.DrawEdge(&rc, EDGE_ETCHED, BF_RECT); return;
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = IsWindowEnabled(h) ? 0 : ODS_DISABLED;
        dis.hwndItem = h;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = rc;
        // The parent draws into the control's own DC; with no parent nothing is drawn.
        if (HWND parent = GetParent(h)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    default: break;
    }
    paint.FillBackground(rc);
    if (style & SS_SUNKEN) {
        CRect edge = rc;
        dc.DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
    }
    if (type == SS_BITMAP) PaintBitmap(dc, rc, style);
    else if (type == SS_ICON) {
        // Icons are drawn at the top-left corner at a fixed 32 by 32 pixels.
        if (m_icon) DrawIconEx(dc.GetSafeHdc(), rc.left, rc.top, m_icon, 32, 32, 0, nullptr, 0);
    } else PaintText(h, dc, rc);
}

void Static::PaintBitmap(CDC& dc, const CRect& rc, DWORD style) const {
    if (!m_bitmap) return;
    BITMAP bm{};
    GetObject(m_bitmap, sizeof bm, &bm);
    int x = rc.left, y = rc.top;
    if (style & SS_CENTERIMAGE) {
        // Example: a 100-pixel-wide area and a 60-pixel bitmap give x = left + 20; a bitmap wider
        // than the area gets a negative offset and is cropped on both sides.
        x = rc.left + (rc.Width() - bm.bmWidth) / 2;
        y = rc.top + (rc.Height() - bm.bmHeight) / 2;
    }
    // The bitmap is selected into a memory DC for BitBlt, and the previous object is restored
    // before that DC is deleted.
    HDC mem = CreateCompatibleDC(dc.GetSafeHdc());
    HGDIOBJ old = SelectObject(mem, m_bitmap);
    BitBlt(dc.GetSafeHdc(), x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
}

void Static::PaintText(HWND h, CDC& dc, const CRect& rc) {
    DWORD style = StyleOf(h);
    DWORD type = style & SS_TYPEMASK;
    UINT format = DT_EXPANDTABS;
    switch (type) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    // SS_SIMPLE and SS_LEFTNOWORDWRAP draw one line; the other text types wrap at words.
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // End ellipsis and vertical centring both need a single line, so each drops word wrap.
    if (style & SS_ENDELLIPSIS) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    StylePainter::PaintLabel(dc, WindowTextOf(h), rc, format, IsWindowEnabled(h) != FALSE);
}

}  // namespace

// CS_DBLCLKS is what brings WM_LBUTTONDBLCLK, and so STN_DBLCLK, to the control.
void RegisterStaticClass() { RegisterControlClass<Static>(WC_STATIC, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qv
