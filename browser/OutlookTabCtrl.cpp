/*
 * Gives the tab pane its standard look in system colours. On creation it swaps in bold caption and
 * button fonts and derives two button colours, and it derives them again on every system colour
 * change. The base class's paint loop calls the drawing overrides here. Button backgrounds choose
 * between the face colour and the two derived colours by the state bits that GetItemState returns,
 * and icons go through DrawItemIcon, which raises a hovered icon over its silhouette. Several
 * colours come from virtual getters, so a subclass can recolour the pane by overriding them.
 */
#include "browser/OutlookTabCtrl.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(OutlookTabCtrl, OutlookTabCtrlBase)

BEGIN_MESSAGE_MAP(OutlookTabCtrl, OutlookTabCtrlBase)
    ON_WM_CREATE()
    ON_WM_SYSCOLORCHANGE()
END_MESSAGE_MAP()

// A double chevron over the first five rows, a small downward triangle in the last three.
const WORD OutlookTabCtrl::kGlyphRows[kGlyphHeight] = {0x33, 0x99, 0xCC, 0x99, 0x33, 0xFF, 0xFF,
                                                       0xFF, 0xFF, 0xFF, 0xC1, 0xE3, 0xF7};

// Runs inside the base Create's CreateEx call, which comes after Create has set the stock GUI
// font, so the bold fonts chosen here replace that font.
int OutlookTabCtrl::OnCreate(LPCREATESTRUCT cs) {
    if (OutlookTabCtrlBase::OnCreate(cs) == -1) return -1;
    // The desktop's caption and menu fonts, in bold.
    NONCLIENTMETRICS metrics;
    if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        metrics.lfCaptionFont.lfWeight = FW_BOLD;
        CFont caption;
        // SetCaptionFont and SetButtonFont rebuild their own fonts from the LOGFONT, so these
        // local CFont objects may be destroyed on return. If the metrics query fails, the stock
        // fonts stay.
        if (caption.CreateFontIndirect(&metrics.lfCaptionFont)) SetCaptionFont(&caption);
        metrics.lfMenuFont.lfWeight = FW_BOLD;
        CFont menu;
        if (menu.CreateFontIndirect(&metrics.lfMenuFont)) SetButtonFont(&menu);
    }
    // The derived colours must exist before the first paint reads them.
    UpdateColors();
    return 0;
}

void OutlookTabCtrl::OnSysColorChange() {
    OutlookTabCtrlBase::OnSysColorChange();
    // The derived button colours are rebuilt from the new system colours.
    UpdateColors();
}

BOOL OutlookTabCtrl::Initialize() {
    // The base class reaches tooltips only through m_pToolTip, in UpdateToolTips and
    // PreTranslateMessage. If creating the control fails here, the base Create also returns FALSE.
    m_pToolTip = &m_toolTip;
    return m_toolTip.Create(this, TTS_ALWAYSTIP);
}

void OutlookTabCtrl::UpdateColors() {
    const COLORREF window = ::GetSysColor(COLOR_WINDOW);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    // Shifts 0, 8 and 16 take red, green and blue out of a COLORREF, and RGB below puts them back
    // in the same order.
    auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    int light[3], pressed[3];
    for (int i = 0; i < 3; ++i) {
        const int s = i * 8;
        // Each mix weighs two colours with weights that sum to 255. Example for one channel with
        // window 255, face 240 and highlight 0: base = (255*219 + 240*36)/255 = 252, mix =
        // 252*178/255 = 175, light = 175*102/100 = 178, pressed = 178*87/100 = 154.
        const int base = (channel(window, s) * 219 + channel(face, s) * 36) / 255;
        const int mix = (channel(highlight, s) * 77 + base * 178) / 255;
        // Brightening can push a channel past 255, so the result is capped.
        light[i] = std::min(255, mix * 102 / 100);
        pressed[i] = std::min(255, light[i] * 87 / 100);
    }
    m_lightColor = RGB(light[0], light[1], light[2]);
    m_pressedColor = RGB(pressed[0], pressed[1], pressed[2]);
}

COLORREF OutlookTabCtrl::GetButtonTextColor(UINT state) {
    bool highlighted = false, pressed = false;
    GetItemDrawState(state, &highlighted, &pressed);
    return ::GetSysColor(pressed ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
}

void OutlookTabCtrl::DrawButtonBackground(CDC* dc, UINT state, RECT* rect) {
    bool highlighted = false, pressed = false;
    GetItemDrawState(state, &highlighted, &pressed);
    // A highlighted state wins over a pressed one; with neither, the plain face colour fills the
    // rectangle.
    const COLORREF c = highlighted ? m_lightColor : pressed ? m_pressedColor : ::GetSysColor(COLOR_BTNFACE);
    dc->FillSolidRect(rect, c);
}

void OutlookTabCtrl::DrawCaption(CDC* dc, RECT* rect) {
    dc->FillSolidRect(rect, GetCaptionBackColor());
    // Without a selection only the background is drawn. Otherwise the caption shows the selected
    // item's text, indented and cut with an ellipsis.
    if (!m_selected) return;
    CRect r(rect);
    r.left += GetCaptionTextIndent();
    dc->SetTextColor(GetCaptionTextColor());
    dc->DrawText(m_selected->text, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void OutlookTabCtrl::DrawBorder(CDC* dc) {
    CRect r;
    GetWindowRect(&r);
    // A window DC starts at the window's own top-left corner, so the screen rectangle is shifted
    // to the origin before the frame is drawn.
    r.OffsetRect(-r.left, -r.top);
    dc->Draw3dRect(&r, GetBorderColor(), GetBorderColor());
}

void OutlookTabCtrl::DrawSplitter(CDC* dc, RECT* rect) {
    CRect r(rect);
    dc->FillSolidRect(&r, ::GetSysColor(COLOR_BTNFACE));
    if (m_splitterMovable) {
        // The raised frame starts one pixel below the top and reaches one past the right edge, so
        // its right side falls outside the splitter, and its bottom row is drawn over by the
        // separator line at the end.
        CRect frame(r.left, r.top + 1, r.right + 1, r.bottom);
        dc->Draw3dRect(&frame, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNFACE));
        DrawGripDots(dc, &r, 10, ::GetSysColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    dc->FillSolidRect(r.left, r.top, r.Width(), 1, GetSeparatorColor());
    dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, GetSeparatorColor());
}

void OutlookTabCtrl::DrawGripDots(CDC* dc, RECT* rect, int count, COLORREF dot, COLORREF highlight) {
    CRect r(rect);
    // The dot pitch follows the rectangle's height. With height 9 the step is 6 and each dot is 3
    // x 3, and 10 dots start 30 pixels left of the centre.
    const int step = r.Height() - 3;
    const int size = step / 2;
    int x = r.CenterPoint().x - count * step / 2;
    for (int i = 0; i < count; ++i) {
        dc->FillSolidRect(x + 1, r.top + 3, size, size, highlight);
        dc->FillSolidRect(x, r.top + 2, size, size, dot);
        x += step;
    }
}

void OutlookTabCtrl::DrawMenuButton(CDC* dc, RECT* rect) {
    DrawButtonBackground(dc, GetItemState(kHitMenuButton), rect);
    CRect r(rect);
    // The glyph is centred by integer division, so an odd leftover puts the extra pixel on the
    // right or at the bottom.
    const int x = r.left + (r.Width() - kGlyphWidth) / 2;
    const int y = r.top + (r.Height() - kGlyphHeight) / 2;
    // The glyph goes through a bitmap keyed on magenta, so only its own pixels reach the button.
    constexpr COLORREF key = RGB(255, 0, 255);
    const COLORREF glyph = GetMenuGlyphColor();
    CDC mem;
    CBitmap bitmap;
    // If the memory DC or bitmap cannot be made, the button keeps its background and gets no
    // glyph.
    if (!mem.CreateCompatibleDC(dc) || !bitmap.CreateCompatibleBitmap(dc, kGlyphWidth, kGlyphHeight)) return;
    CBitmap* old = mem.SelectObject(&bitmap);
    for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth; ++col)
            mem.SetPixel(col, row, (kGlyphRows[row] & (0x80 >> col)) ? key : glyph);
    dc->TransparentBlt(x, y, kGlyphWidth, kGlyphHeight, &mem, 0, 0, kGlyphWidth, kGlyphHeight, key);
    // The bitmap is deselected before the CBitmap and the CDC go out of scope.
    mem.SelectObject(old);
}

void OutlookTabCtrl::DrawItemIcon(CDC* dc, const TabIconList* list, int index, int x, int y, OutlookTabItem* item) {
    // This applies only while nothing is held and the pointer rests on an unselected item. The
    // silhouette goes at the given spot and the icon 2 pixels up and to the left of it.
    if (!m_held && item == m_hovered && item != m_selected) {
        list->DrawSilhouette(dc, index, x, y, GetIconShadowColor());
        x -= 2;
        y -= 2;
    }
    list->Draw(dc, index, x, y);
}

void OutlookTabCtrl::DrawButton(CDC* dc, OutlookTabItem* state, OutlookTabItem* item, bool separator) {
    CRect r = item->rect;
    if (separator) {
        // Layouts 1 and 2 put the separator at a button's top, the others at its bottom. The
        // background rectangle then shrinks by that line so the fill does not cover it.
        if (m_layout == 1 || m_layout == 2) {
            dc->FillSolidRect(r.left, r.top, r.Width(), 1, GetSeparatorColor());
            r.top += 1;
        } else {
            dc->FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, GetSeparatorColor());
            r.bottom -= 1;
        }
    }
    const UINT drawState = GetItemState(state);
    DrawButtonBackground(dc, drawState, &r);

    CRect text = r;
    text.right -= 2;
    const TabIconList* list = GetImageList(item->disabled ? kButtonDisabledList : kButtonList);
    if (item->buttonImage != -1 && list) {
        const CSize icon = list->GetIconSize();
        const int x = r.left + GetIconIndent();
        const int y = r.top + (r.Height() - icon.cy) / 2;
        DrawItemIcon(dc, list, item->buttonImage, x, y, item);
        // Text starts after the icon plus one indent on each side: with a 16-pixel icon and indent
        // 5, that is 26 pixels in from the left.
        text.left += icon.cx + 2 * GetIconIndent();
    } else {
        text.left += GetIconIndent();
    }
    dc->SetTextColor(item->disabled ? GetDisabledTextColor(drawState) : GetButtonTextColor(drawState));
    dc->DrawText(item->text, &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

void OutlookTabCtrl::DrawStripIcon(CDC* dc, OutlookTabItem* state, OutlookTabItem* item) {
    CRect r = item->rect;
    DrawButtonBackground(dc, GetItemState(state), &r);
    const TabIconList* strip = GetImageList(kStripList);
    const TabIconList* disabled = GetImageList(kStripDisabledList);
    // Only the background is drawn when the item has no strip image or neither strip list is set.
    if (item->stripImage == -1 || (!strip && !disabled)) return;
    // The disabled list is used only for a disabled item, and only when that list exists;
    // otherwise the normal list is used, which may itself be missing.
    const TabIconList* list = (item->disabled && disabled) ? disabled : strip;
    if (!list) return;
    const CSize icon = list->GetIconSize();
    DrawItemIcon(dc, list, item->stripImage, r.left + (r.Width() - icon.cx) / 2, r.top + (r.Height() - icon.cy) / 2,
                 item);
}
