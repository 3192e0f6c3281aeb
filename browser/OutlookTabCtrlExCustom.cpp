/*
 * Extends the standard tab pane with two fixed colour palettes (styles 1 and 2) beside the system
 * colours (style 0), and links each tab to a catalogue record. Every drawing and colour hook
 * checks m_colorStyle and passes to OutlookTabCtrl for any style it does not handle. In style 2,
 * normal buttons tile m_background, aligned to the pane's geometry, so that neighbouring buttons
 * join up. Selection goes to the owner as WM_NAVIGATE with the record that SetItemRecord stored
 * for the tab; tabs without a record send nothing.
 */
#include "browser/OutlookTabCtrlExCustom.h"

#include "browser/pages/Navigate.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(OutlookTabCtrlExCustom, OutlookTabCtrl)
    ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

// A vertical two-colour gradient over rect, top colour at the top edge.
void FillGradient(CDC* dc, const RECT* rect, COLORREF top, COLORREF bottom) {
    // Two vertices make one rectangle from the top-left to the bottom-right corner. TRIVERTEX
    // channels are 16-bit, so each 8-bit channel is shifted up: 255 becomes 0xFF00.
    TRIVERTEX v[2];
    v[0].x = rect->left;
    v[0].y = rect->top;
    v[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
    v[0].Alpha = 0;
    v[1].x = rect->right;
    v[1].y = rect->bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
    v[1].Alpha = 0;
    // The indices name the upper-left and lower-right vertex. With GRADIENT_FILL_RECT_V the colour
    // changes only from top to bottom.
    GRADIENT_RECT mesh{0, 1};
    dc->GradientFill(v, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
}

}  // namespace

OutlookTabCtrlExCustom::OutlookTabCtrlExCustom() = default;

// Any failure of the base creation stays -1 so the window is not made; every success is reported
// as 0.
int OutlookTabCtrlExCustom::OnCreate(LPCREATESTRUCT cs) {
    return OutlookTabCtrl::OnCreate(cs) == -1 ? -1 : 0;
}

void OutlookTabCtrlExCustom::SetColorStyle(int style) {
    m_colorStyle = style;
    // The tooltip colours follow the style once the pane has a tooltip control; the owner repaints.
    if (!m_pToolTip || !m_pToolTip->GetSafeHwnd()) return;
    // Both palettes share one tooltip look; style 0 and any other value get the system info
    // colours.
    const bool palette = style == 1 || style == 2;
    m_pToolTip->SetTipBkColor(palette ? RGB(228, 225, 220) : ::GetSysColor(COLOR_INFOBK));
    m_pToolTip->SetTipTextColor(palette ? RGB(50, 50, 50) : ::GetSysColor(COLOR_INFOTEXT));
}

BOOL OutlookTabCtrlExCustom::SetItemRecord(OutlookTabItem* item, COutLookItem* record) {
    m_records.SetAt(item, record);
    return TRUE;
}

// The palettes use a strip 6 pixels lower than the base height.
int OutlookTabCtrlExCustom::GetStripHeight() {
    const int h = OutlookTabCtrlBase::GetStripHeight();
    return m_colorStyle == 1 || m_colorStyle == 2 ? h - 6 : h;
}

// Highlighted is tested before pressed, so an item that is both gets the highlight gradient.
void OutlookTabCtrlExCustom::DrawButtonBackground(CDC* dc, UINT state, RECT* rect) {
    if (m_colorStyle != 1 && m_colorStyle != 2) {
        OutlookTabCtrl::DrawButtonBackground(dc, state, rect);
        return;
    }
    bool highlighted = false, pressed = false;
    GetItemDrawState(state, &highlighted, &pressed);
    if (m_colorStyle == 1) {
        if (highlighted) FillGradient(dc, rect, RGB(248, 230, 182), RGB(241, 189, 111));
        else if (pressed) FillGradient(dc, rect, RGB(247, 227, 171), RGB(225, 142, 24));
        else FillGradient(dc, rect, RGB(255, 255, 255), RGB(213, 209, 201));
    } else {
        if (highlighted) FillGradient(dc, rect, RGB(207, 225, 251), RGB(116, 163, 228));
        else if (pressed) FillGradient(dc, rect, RGB(167, 199, 248), RGB(97, 151, 224));
        else TileBackground(dc, CRect(rect));
    }
}

// Neighbouring buttons continue one pattern: the tiles start at the stack's left edge and at the
// higher of the tops of the stack and the strip.
void OutlookTabCtrlExCustom::TileBackground(CDC* dc, const CRect& rect) {
    // The bitmap is checked for a handle and a positive size before use, because the loops below
    // divide by its width and height.
    BITMAP bm{};
    if (!m_background.GetSafeHandle() || !m_background.GetBitmap(&bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) {
        // Nothing loads a picture here; without one the button would keep whatever the
        // off-screen buffer held (black), so it gets the plain face colour instead.
        dc->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
        return;
    }
    CDC mem;
    if (!mem.CreateCompatibleDC(dc)) return;
    CBitmap* old = mem.SelectObject(&m_background);
    const int originX = m_rcButtons.left;
    // Tile phase is measured from these origins, not from rect, so each button continues the
    // pattern of the one above it.
    const int originY = std::min<int>(m_rcButtons.top, m_rcStrip.top);
    // A modulo that is never negative, for rows above the origin: mod(-5, 32) = ((-5 % 32) + 32) %
    // 32 = 27.
    auto mod = [](int a, int b) { return ((a % b) + b) % b; };
    for (int y = rect.top; y < rect.bottom;) {
        const int sy = mod(y - originY, bm.bmHeight);
        // Each pass copies up to the bitmap's edge. With originY 100, a 32-pixel-high bitmap and y
        // = 95, sy is 27 and h is 5; the next row starts at y = 100 with sy 0.
        const int h = std::min<int>(bm.bmHeight - sy, rect.bottom - y);
        for (int x = rect.left; x < rect.right;) {
            const int sx = mod(x - originX, bm.bmWidth);
            const int w = std::min<int>(bm.bmWidth - sx, rect.right - x);
            dc->BitBlt(x, y, w, h, &mem, sx, sy, SRCCOPY);
            x += w;
        }
        y += h;
    }
    // The old bitmap goes back into the DC before mem is destroyed, so m_background is not left
    // selected.
    mem.SelectObject(old);
}

void OutlookTabCtrlExCustom::DrawSplitter(CDC* dc, RECT* rect) {
    if (m_colorStyle == 1) {
        FillGradient(dc, rect, RGB(127, 127, 127), RGB(71, 71, 71));
        // Grip dots are drawn only when the splitter can be dragged.
        if (m_splitterMovable) DrawGripDots(dc, rect, 7, RGB(10, 10, 10), RGB(230, 230, 230));
    } else if (m_colorStyle == 2) {
        FillGradient(dc, rect, RGB(145, 96, 87), RGB(121, 80, 72));
        if (m_splitterMovable) DrawGripDots(dc, rect, 7, RGB(51, 33, 30), RGB(208, 183, 179));
    } else {
        OutlookTabCtrl::DrawSplitter(dc, rect);
    }
}

BOOL OutlookTabCtrlExCustom::CanSelectItem(OutlookTabItem* item) {
    // The comparison is exact and case-sensitive, so only a tab whose text is exactly "Calendar"
    // is refused.
    return item->text != CString(u"Calendar");
}

void OutlookTabCtrlExCustom::OnItemSelected(OutlookTabItem* item) { SendNavigate(item, NAV_OPEN_ITEM); }

void OutlookTabCtrlExCustom::OnSelectedItemClicked(OutlookTabItem* item) { SendNavigate(item, NAV_REOPEN_ITEM); }

// Tabs with no record, or with a null record, send nothing. The owner is used if there is one,
// else the parent. SendMessage returns only after the receiver has handled the record pointer.
void OutlookTabCtrlExCustom::SendNavigate(OutlookTabItem* item, int code) {
    COutLookItem* record = nullptr;
    if (!m_records.Lookup(item, record) || !record) return;
    CWnd* owner = GetOwner();
    if (!owner) owner = GetParent();
    if (!owner || !owner->GetSafeHwnd()) return;
    owner->SendMessage(WM_NAVIGATE, static_cast<WPARAM>(code), reinterpret_cast<LPARAM>(record));
}

COLORREF OutlookTabCtrlExCustom::GetBorderColor() {
    if (m_colorStyle == 1) return RGB(77, 115, 61);
    if (m_colorStyle == 2) return RGB(29, 112, 224);
    return OutlookTabCtrl::GetBorderColor();
}

COLORREF OutlookTabCtrlExCustom::GetSeparatorColor() {
    if (m_colorStyle == 1) return RGB(77, 115, 61);
    if (m_colorStyle == 2) return RGB(29, 112, 224);
    return OutlookTabCtrl::GetSeparatorColor();
}

COLORREF OutlookTabCtrlExCustom::GetIconShadowColor() {
    if (m_colorStyle == 1) return RGB(77, 115, 61);
    if (m_colorStyle == 2) return RGB(29, 112, 224);
    return OutlookTabCtrl::GetIconShadowColor();
}

COLORREF OutlookTabCtrlExCustom::GetMenuGlyphColor() {
    if (m_colorStyle == 1) return RGB(77, 115, 61);
    if (m_colorStyle == 2) return RGB(72, 36, 0);
    return OutlookTabCtrl::GetMenuGlyphColor();
}

// Style 1 has no caption colour of its own and keeps the base one.
COLORREF OutlookTabCtrlExCustom::GetCaptionBackColor() {
    if (m_colorStyle == 2) return RGB(121, 80, 72);
    return OutlookTabCtrl::GetCaptionBackColor();
}

COLORREF OutlookTabCtrlExCustom::GetCaptionTextColor() {
    if (m_colorStyle == 1) return RGB(255, 255, 255);
    if (m_colorStyle == 2) return RGB(208, 183, 179);
    return OutlookTabCtrl::GetCaptionTextColor();
}

COLORREF OutlookTabCtrlExCustom::GetButtonTextColor(UINT state) {
    // In style 1, text is black on a hovered item and dark grey otherwise.
    if (m_colorStyle == 1) return (state & kStateHovered) ? RGB(0, 0, 0) : RGB(60, 60, 60);
    if (m_colorStyle == 2) return RGB(72, 36, 0);
    return OutlookTabCtrl::GetButtonTextColor(state);
}

COLORREF OutlookTabCtrlExCustom::GetDisabledTextColor(UINT state) {
    if (m_colorStyle == 1) return RGB(128, 128, 128);
    if (m_colorStyle == 2) return RGB(15, 58, 117);
    return OutlookTabCtrl::GetDisabledTextColor(state);
}
