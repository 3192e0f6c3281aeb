// The standard look of the tab pane, in system colours: fonts, the two derived button colours,
// every drawing hook, and a set of colour operations through which a further subclass recolours
// the pane.
#pragma once

#include "browser/OutlookTabCtrlBase.h"
#include "platform/controls/CToolTipCtrl.h"

class OutlookTabCtrl : public OutlookTabCtrlBase {
    DECLARE_DYNCREATE(OutlookTabCtrl)

public:
    OutlookTabCtrl() = default;
    ~OutlookTabCtrl() override = default;

    BOOL Initialize() override;
    void DrawButtonBackground(CDC* dc, UINT state, RECT* rect) override;
    void DrawCaption(CDC* dc, RECT* rect) override;
    void DrawBorder(CDC* dc) override;
    void DrawSplitter(CDC* dc, RECT* rect) override;
    void DrawMenuButton(CDC* dc, RECT* rect) override;
    void DrawButton(CDC* dc, OutlookTabItem* state, OutlookTabItem* item, bool separator) override;
    void DrawStripIcon(CDC* dc, OutlookTabItem* state, OutlookTabItem* item) override;

    virtual COLORREF GetBorderColor() { return ::GetSysColor(COLOR_BTNSHADOW); }
    virtual COLORREF GetCaptionBackColor() { return ::GetSysColor(COLOR_BTNSHADOW); }
    virtual COLORREF GetCaptionTextColor() { return ::GetSysColor(COLOR_CAPTIONTEXT); }
    virtual COLORREF GetSeparatorColor() { return ::GetSysColor(COLOR_BTNSHADOW); }
    virtual COLORREF GetIconShadowColor() { return ::GetSysColor(COLOR_BTNSHADOW); }
    virtual COLORREF GetMenuGlyphColor() { return ::GetSysColor(COLOR_WINDOWTEXT); }
    virtual COLORREF GetButtonTextColor(UINT state);
    virtual COLORREF GetDisabledTextColor(UINT state) { return ::GetSysColor(COLOR_GRAYTEXT); }
    virtual int GetCaptionTextIndent() { return 7; }
    virtual int GetIconIndent() { return 5; }
    // A row of count square dots centred in rect, each over a highlight one pixel lower right.
    virtual void DrawGripDots(CDC* dc, RECT* rect, int count, COLORREF dot, COLORREF highlight);

    COLORREF GetLightColor() const { return m_lightColor; }
    COLORREF GetPressedColor() const { return m_pressedColor; }
    // The button colours derived from the system colours; made at creation and on colour changes.
    void UpdateColors();

    // The menu button glyph: 8 x 13 pixels, a row a word, 1 = background, first pixel highest bit.
    static constexpr int kGlyphWidth = 8;
    static constexpr int kGlyphHeight = 13;
    static const WORD kGlyphRows[kGlyphHeight];

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSysColorChange();
    DECLARE_MESSAGE_MAP()

protected:
    // The icon of an item, raised over its silhouette while the pointer rests on it.
    void DrawItemIcon(CDC* dc, const TabIconList* list, int index, int x, int y, OutlookTabItem* item);

    COLORREF m_lightColor = 0;
    COLORREF m_pressedColor = 0;
    // Names the strip icons; it lives as long as the pane.
    CToolTipCtrl m_toolTip;
};
