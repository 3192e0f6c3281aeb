// The catalogue's tab pane: the standard pane with two fixed colour palettes beside the system
// colours, a link from each tab to its catalogue node, and the navigation request that opens the
// node when its tab is selected.
#pragma once

#include "browser/COutLookItem.h"
#include "browser/OutlookTabCtrl.h"

class OutlookTabCtrlExCustom : public OutlookTabCtrl {
public:
    OutlookTabCtrlExCustom();
    ~OutlookTabCtrlExCustom() override = default;

    // 0: system colours; 1 and 2: the fixed palettes. Does not repaint: the owner calls Update.
    void SetColorStyle(int style);
    int GetColorStyle() const { return m_colorStyle; }
    BOOL SetItemRecord(OutlookTabItem* item, COutLookItem* record);
    // Tiled behind normal buttons in style 2.
    CBitmap& GetBackgroundBitmap() { return m_background; }

    int GetStripHeight() override;
    void DrawButtonBackground(CDC* dc, UINT state, RECT* rect) override;
    void DrawSplitter(CDC* dc, RECT* rect) override;
    BOOL CanSelectItem(OutlookTabItem* item) override;
    void OnItemSelected(OutlookTabItem* item) override;
    // The node's tab clicked again: its node goes back to its first page.
    void OnSelectedItemClicked(OutlookTabItem* item) override;
    COLORREF GetBorderColor() override;
    COLORREF GetCaptionBackColor() override;
    COLORREF GetCaptionTextColor() override;
    COLORREF GetSeparatorColor() override;
    COLORREF GetIconShadowColor() override;
    COLORREF GetMenuGlyphColor() override;
    COLORREF GetButtonTextColor(UINT state) override;
    COLORREF GetDisabledTextColor(UINT state) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

protected:
    void TileBackground(CDC* dc, const CRect& rect);
    // WM_NAVIGATE with code for the tab's node to the owner.
    void SendNavigate(OutlookTabItem* item, int code);

    int m_colorStyle = 0;
    CBitmap m_background;
    // Tab -> catalogue node; the records belong to the main window.
    CMap<void*, void*, COutLookItem*, COutLookItem*> m_records;
};
