// The stacked tab pane: a column of full-width item buttons, each standing for one child window
// (its page), an icon strip for further items, a caption with the selected item's text, a splitter
// between the buttons and the page, and an optional menu button at the end of the strip. One page
// is visible at a time and fills the page area. An item is selected by a click on its button or by
// resting the pointer on it for TabDelay seconds.
//
// This class keeps the items, the geometry, the mouse and the timers; it draws nothing itself.
// Every drawing step is a virtual hook that a derived class supplies.
#pragma once

#include "browser/OutlookTabItem.h"
#include "browser/TabIconList.h"
#include "platform/Afx.h"

#include <memory>
#include <vector>

class CToolTipCtrl;

class OutlookTabCtrlBase : public CWnd {
    DECLARE_DYNCREATE(OutlookTabCtrlBase)

public:
    OutlookTabCtrlBase();
    ~OutlookTabCtrlBase() override;

    // What HitTest answers besides an item.
    static OutlookTabItem* const kHitSplitter;
    static OutlookTabItem* const kHitMenuButton;
    // WM_NCHITTEST answer over the splitter: the splitter is non-client, so dragging it works
    // through capture like a window frame.
    static constexpr LRESULT kHitCodeSplitter = 0xFFF0;
    static constexpr UINT_PTR kTimerWatch = 1;
    static constexpr UINT_PTR kTimerHover = 2;
    static constexpr UINT kWatchInterval = 10;  // ms

    // Item draw state flags.
    static constexpr UINT kStateSelected = 1;
    static constexpr UINT kStateHovered = 2;
    static constexpr UINT kStateHeld = 4;

    BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                LPVOID param = nullptr) override;
    BOOL Create(CWnd* parent, DWORD style, const RECT& rect, UINT id);

    // Settings. None repaints; the caller calls Update.
    void SetImageLists(const TabIconList* button, const TabIconList* strip, const TabIconList* buttonDisabled,
                       const TabIconList* stripDisabled);
    void SetCaptionFont(CFont* font);
    void SetButtonFont(CFont* font);
    CFont* GetCaptionFont() { return &m_captionFont; }
    CFont* GetButtonFont() { return &m_buttonFont; }
    void SetLayout(int layout) { m_layout = layout; }
    int GetLayout() const { return m_layout; }
    void SetStripLeftAligned(BOOL left) { m_stripLeftAligned = left; }
    BOOL IsStripLeftAligned() const { return m_stripLeftAligned; }
    void SetCaptionAtBottom(BOOL bottom) { m_captionAtBottom = bottom; }
    BOOL IsCaptionAtBottom() const { return m_captionAtBottom; }
    void ShowCaption(bool show) { m_captionShown = show; }
    bool IsCaptionShown() const { return m_captionShown; }
    void SetSplitterMovable(bool movable) { m_splitterMovable = movable; }
    bool IsSplitterMovable() const { return m_splitterMovable; }
    void ShowMenuButton(bool show) { m_menuButtonShown = show; }
    bool IsMenuButtonShown() const { return m_menuButtonShown; }
    void HideEmptyStrip(bool hide) { m_hideEmptyStrip = hide; }
    bool IsEmptyStripHidden() const { return m_hideEmptyStrip; }
    // Layout, then repaint without erasing.
    void Update();

    // Items.
    OutlookTabItem* AddItem(CWnd* page, CString text, int buttonImage, int stripImage);
    OutlookTabItem* InsertItem(OutlookTabItem* before, CWnd* page, CString text, int buttonImage, int stripImage);
    void DeleteItem(OutlookTabItem* item);
    void DeleteAllItems();
    void MoveItem(OutlookTabItem* before, OutlookTabItem* item);
    void SelectItem(OutlookTabItem* item);
    OutlookTabItem* GetSelectedItem() const { return m_selected; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    OutlookTabItem* GetItem(int index) const;
    int GetItemIndex(const OutlookTabItem* item) const;
    int GetVisibleIndex(const OutlookTabItem* item) const;
    bool IsItemValid(const OutlookTabItem* item) const { return GetItemIndex(item) >= 0; }
    OutlookTabItem* GetFirstVisibleItem() const;
    OutlookTabItem* GetLastVisibleItem() const;
    OutlookTabItem* GetFirstEnabledItem() const;
    OutlookTabItem* GetItemByPageId(int id) const;
    void SetItemText(OutlookTabItem* item, CString text) { item->text = text; }
    CString GetItemText(const OutlookTabItem* item) const { return item->text; }
    void SetItemImages(OutlookTabItem* item, int buttonImage, int stripImage);
    void GetItemImages(const OutlookTabItem* item, int* buttonImage, int* stripImage) const;
    void SetItemPage(OutlookTabItem* item, CWnd* page) { item->page = page ? page->GetSafeHwnd() : nullptr; }
    CWnd* GetItemPage(const OutlookTabItem* item) const { return CWnd::FromHandle(item->page); }
    void SetItemData(OutlookTabItem* item, int data) { item->data = data; }
    int GetItemData(const OutlookTabItem* item) const { return item->data; }
    void ShowItem(OutlookTabItem* item, bool show) { item->visible = show; }
    bool IsItemVisible(const OutlookTabItem* item) const { return item->visible; }
    void DisableItem(OutlookTabItem* item, bool disable) { item->disabled = disable; }
    bool IsItemDisabled(const OutlookTabItem* item) const { return item->disabled; }
    bool IsItemCollapsed(const OutlookTabItem* item) const { return item->collapsed; }
    bool IsItemExpanded(const OutlookTabItem* item) const { return !item->collapsed; }
    CRect GetItemRect(const OutlookTabItem* item) const { return item->rect; }
    CRect GetCaptionRect() const { return m_rcCaption; }
    CRect GetPageRect() const { return m_rcPage; }
    CRect GetButtonsRect() const { return m_rcButtons; }
    CRect GetStripRect() const { return m_rcStrip; }
    CRect GetMenuButtonRect() const { return m_rcMenuButton; }
    CRect GetSplitterRect() const { return m_rcSplitter; }

    // The strip.
    int GetButtonCount() const;
    int GetStripCount() const;
    int GetVisibleCount() const { return GetButtonCount() + GetStripCount(); }
    void SetButtonCount(int count);
    void CollapseOne();
    void ExpandOne();
    bool CanCollapse() const { return GetButtonCount() > 0; }
    bool CanExpand() const { return GetStripCount() > 0; }
    bool IsStripVisible() const;

    // The visible, enabled item under a client point; kHitSplitter, kHitMenuButton or null.
    OutlookTabItem* HitTest(CPoint point) const;

    // Geometry and look; a derived class may change them.
    virtual BOOL Initialize() { return TRUE; }
    virtual int GetBorderWidth() { return 1; }
    virtual int GetCaptionHeight();
    virtual int GetSplitterHeight() { return m_splitterMovable ? 7 : 5; }
    virtual int GetButtonHeight();
    virtual int GetStripHeight();
    virtual int GetStripButtonWidth();
    virtual void GetItemDrawState(UINT state, bool* highlighted, bool* pressed);
    virtual void DrawButtonBackground(CDC* dc, UINT state, RECT* rect) {}
    virtual void DrawCaption(CDC* dc, RECT* rect) {}
    virtual void DrawBorder(CDC* dc) {}
    virtual void DrawSplitter(CDC* dc, RECT* rect) {}
    virtual void DrawMenuButton(CDC* dc, RECT* rect) {}
    // state: the item whose state is drawn; item: the one whose rectangle, images and text are drawn.
    virtual void DrawButton(CDC* dc, OutlookTabItem* state, OutlookTabItem* item, bool separator) {}
    virtual void DrawStripIcon(CDC* dc, OutlookTabItem* state, OutlookTabItem* item) {}
    virtual void OnMenuButtonClicked(RECT* menuButtonRect) {}
    virtual BOOL CanSelectItem(OutlookTabItem* item) { return TRUE; }
    virtual void OnItemSelected(OutlookTabItem* item) {}
    // A click on the item that is selected already.
    virtual void OnSelectedItemClicked(OutlookTabItem* item) {}

    BOOL PreTranslateMessage(MSG* msg) override;
    // The page joins the tab order of the window around the pane.
    void JoinTabOrder(HWND page);

    // The hover delay in milliseconds (TabDelay).
    int GetHoverDelay() const { return m_hoverDelay; }

protected:
    // The draw state of an item, or of the pseudo-items kHitSplitter and kHitMenuButton.
    UINT GetItemState(const OutlookTabItem* item) const;
    const TabIconList* GetImageList(int which) const { return m_imageLists[which].get(); }
    enum { kButtonList, kStripList, kButtonDisabledList, kStripDisabledList };

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnNcPaint();
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnNcLButtonDown(UINT hitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    DECLARE_MESSAGE_MAP()

protected:
    void RecalcLayout();
    void UpdateToolTips();
    void AfterSelection(OutlookTabItem* item);
    static bool IsItem(const OutlookTabItem* hit) { return hit && hit != kHitSplitter && hit != kHitMenuButton; }

    BOOL m_hoverArmed = FALSE;
    int m_hoverDelay = 1000;
    OutlookTabItem* m_selected = nullptr;
    OutlookTabItem* m_hovered = nullptr;
    OutlookTabItem* m_held = nullptr;
    CToolTipCtrl* m_pToolTip = nullptr;
    std::vector<OutlookTabItem*> m_items;
    int m_layout = 0;
    BOOL m_stripLeftAligned = FALSE;
    BOOL m_captionAtBottom = FALSE;
    CRect m_rcCaption, m_rcPage, m_rcSplitter, m_rcMenuButton, m_rcButtons, m_rcStrip;
    OutlookTabItem* m_firstButton = nullptr;
    OutlookTabItem* m_lastButton = nullptr;
    bool m_ownBorder = false;
    bool m_captionShown = true;
    bool m_splitterMovable = true;
    bool m_menuButtonShown = true;
    bool m_hideEmptyStrip = false;
    UINT_PTR m_watchTimer = 0;
    CPoint m_dragStart;
    int m_dragCount = 0;
    std::unique_ptr<TabIconList> m_imageLists[4];
    CSize m_iconSizes[4];
    CFont m_captionFont;
    CFont m_buttonFont;
};
