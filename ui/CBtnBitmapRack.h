// CBtnBitmapRack: a grid of picture buttons (CGdipButton), rows x columns of equal cells, one
// button per picture path. With more buttons than cells it scrolls vertically by whole rows. One
// button is selected; when the user clicks another one the rack tells its parent with the
// registered message "ipc_BBRMsg" (wParam 0, lParam the newly selected button).
//
// The owner creates the window, sets rows and columns, fills the picture paths and item values,
// calls CreateButtons and then SelectIndex(0).
#pragma once

#include "platform/Afx.h"
#include "ui/CGdipButton.h"

class CBtnBitmapRack : public CWnd {
    DECLARE_DYNAMIC(CBtnBitmapRack)

public:
    CBtnBitmapRack() = default;
    ~CBtnBitmapRack() override;
    CBtnBitmapRack(const CBtnBitmapRack&) = delete;
    CBtnBitmapRack& operator=(const CBtnBitmapRack&) = delete;

    BOOL DestroyWindow() override;

    // Both take effect only for a value above 0 (FALSE and no change otherwise).
    BOOL SetRows(int rows);
    BOOL SetColumns(int columns);
    // Stored for the owner; the buttons look the same whatever it is.
    void SetButtonOption(int option) { m_nButtonOption = option; }
    int GetButtonOption() const { return m_nButtonOption; }

    // Lays out one button per picture path (the cells of the visible rows always exist).
    void CreateButtons();
    // Destroys every button and forgets the selection.
    void Clear();

    // Selection by index or by button: FALSE for one that is not a button of the rack. Selecting
    // does not repaint; the owner invalidates the rack.
    BOOL SelectIndex(int index);
    BOOL SelectButton(CGdipButton* button);
    CGdipButton* GetSelected() const { return m_pSelected; }

    // Takes the button out of the list without destroying it; FALSE when it is not there.
    BOOL RemoveItem(CGdipButton* button);
    // Scrolls the button's row into view; FALSE when it is not a button of the rack.
    BOOL EnsureVisible(CGdipButton* button);

    int GetButtonCount() const { return static_cast<int>(m_arrButtons.GetSize()); }
    CGdipButton* GetButton(int index) const { return index >= 0 && index < GetButtonCount() ? m_arrButtons[index] : nullptr; }
    // Rows beyond the visible ones: the scroll range is 0 to this.
    int GetExtraRows() const { return m_nExtraRows; }

    // Filled by the owner before CreateButtons, one entry per button.
    CStringArray m_arrPicturePaths;
    CArray<DWORD_PTR> m_arrItemValues;

protected:
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnBtnMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    int IndexOf(CGdipButton* button) const;
    BOOL Select(CGdipButton* button);
    // Moves the content by whole rows from the old scroll position to the new one.
    void ScrollRows(int oldPos, int newPos);

    CArray<CGdipButton*> m_arrButtons;
    CGdipButton* m_pSelected = nullptr;
    int m_nExtraRows = 0;
    int m_nRows = -1;
    int m_nColumns = -1;
    int m_nButtonOption = 0;
};
