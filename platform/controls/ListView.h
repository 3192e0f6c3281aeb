// "SysListView32": the list view in report and icon form. Internal to platform/controls: the
// program reaches it through messages and CListCtrl.
//
// State: the items (text, sub-item texts, image, state bits, item data), the columns (kept by the
// header child), the image lists, the colours, the scroll position. Layout and painting live in
// ListViewPaint.cpp; messages, state changes and input in ListView.cpp.
#pragma once

#include "platform/base/CRect.h"
#include "platform/base/CString.h"
#include "platform/controls/CommCtrl.h"
#include "platform/win/WindowClass.h"

#include <vector>

class CDC;

namespace qv {

class ListView : public WindowProcedure {
public:
    LRESULT WindowProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The window procedure's handlers, one per message or group of messages.
    LRESULT HandleCreate(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleDestroy(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseMove(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMouseLeave(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFont(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleResize(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleEraseBackground(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandlePaint(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFocus(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetDlgCode(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleButtonUp(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleKeyDown(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleScroll(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleHeaderNotify(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleItems(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleItemState(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleColumns(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGetColumn(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleSetColumn(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleImages(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleExtendedStyle(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleGeometry(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleScrollMessage(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleLook(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleToolTips(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
    struct Item {
        CString text;
        std::vector<CString> sub;   // sub-item texts, index 1 at position 0
        int image = 0;
        UINT state = 0;
        LPARAM param = 0;
        // The text's extent in the list's font, measured when the item is first laid out in
        // icon view; cx < 0 until then, and again after the text or the font changed.
        mutable CSize extent{-1, -1};
    };

    // Styles and geometry.
    DWORD Style() const;
    bool IsReport() const { return (Style() & LVS_TYPEMASK) == LVS_REPORT; }
    bool HasCheckBoxes() const { return (m_exStyle & LVS_EX_CHECKBOXES) != 0; }
    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    void Layout();                         // header, row height, icon cells, scroll bars
    void UpdateScrollBars();
    int HeaderHeight() const;
    int ColumnCount() const;
    int ColumnWidth(int col) const;
    int ColumnLeft(int col) const;         // content coordinates (before horizontal scrolling)
    int ColumnFormat(int col) const;
    int TotalColumnsWidth() const;
    int RowsPerPage() const;
    int IconsPerRow() const;
    CSize IconCell() const;
    CSize ImageSize(int which) const;
    int LineHeight() const;                // of the font, measured at the last layout
    CSize LabelExtent(int i) const;        // cached
    // Icon view: the items of the rows that reach from client y top to bottom, at most.
    void IconRowsBetween(int top, int bottom, int* first, int* last) const;
    CRect ItemRect(int i, int code) const;        // client coordinates
    CRect SubItemRect(int i, int col, int code) const;
    CRect StateIconRect(int i) const;
    int HitTest(CPoint p, UINT* flags, int* subItem) const;
    CString SubText(int i, int col) const;
    CSize TextSize(const CString& text) const;

    // State changes, each told to the parent as Windows tells it.
    bool SetState(int i, UINT state, UINT mask);
    bool ChangeItemState(int i, UINT newState, UINT changedMask);
    LRESULT NotifyItem(UINT code, int i, UINT changed, UINT oldState, UINT newState, CPoint at = CPoint());
    void SelectOnly(int i);
    void SetFocusItem(int i);
    int InsertItem(const LVITEM& item);
    bool DeleteItem(int i);
    bool DeleteAllItems();
    bool SetItem(const LVITEM& item);
    bool GetItem(LVITEM& item) const;
    int InsertColumn(int at, const LVCOLUMN& col);
    bool SetColumnWidth(int col, int width);
    void SetExtendedStyle(DWORD mask, DWORD style);
    bool EnsureVisible(int i, bool partialOk);
    void ScrollBy(int dx, int dy);
    void ScrollBar(int bar, UINT code);
    int NextItem(int start, UINT flags) const;

    // Input.
    void OnButtonDown(UINT message, WPARAM keys, CPoint p);
    void OnButtonUp(UINT message, CPoint p);
    void OnKeyDown(UINT vk);
    void MoveFocusTo(int i);
    LRESULT Click(UINT code, CPoint p);

    // Painting.
    void Paint(CDC& dc);
    void PaintReportItem(CDC& dc, int i);
    void PaintIconItem(CDC& dc, int i);
    void PaintGridLines(CDC& dc);
    bool IsHighlighted(int i) const;

    HWND m_hwnd = nullptr;
    HWND m_header = nullptr;
    HFONT m_font = nullptr;
    std::vector<Item> m_items;
    DWORD m_exStyle = 0;
    HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};
    COLORREF m_bk = CLR_DEFAULT;
    COLORREF m_text = CLR_DEFAULT;
    COLORREF m_textBk = CLR_DEFAULT;
    CSize m_spacing;               // icon spacing set by the program; 0 for the default
    int m_rowHeight = 16;
    int m_lineHeight = 0;          // of "Ag" in the font; 0 until the first layout after a new font
    int m_topIndex = 0;            // report: first row shown
    int m_scrollX = 0;             // report: pixels scrolled to the right
    int m_scrollY = 0;             // icon view: pixels scrolled down
    int m_selectionMark = -1;
    bool m_focused = false;
    bool m_redraw = true;
    // The mouse button held down since a press on the list, for NM_CLICK / NM_RCLICK on release.
    UINT m_pressedButton = 0;
    int m_pressedItem = -1;
    int m_pressedSub = 0;
    // The list's own tooltip (LVS_EX_INFOTIP): each item under the pointer is a tool of its own,
    // whose text the tip asks of the list (TTN_NEEDTEXT) when its delay has passed.
    HWND m_tip = nullptr;
    int m_tipItem = -1;
    void UpdateTipTool(CPoint p);
};

void RegisterListViewClass();

}  // namespace qv
