// CGridCtrl: the grid of the grid control kit, a window of class "MFCGridCtrl". Rows and columns
// from 0; the first rows and columns can be fixed (headers that do not scroll). Cells have texts,
// DT_ formats and fonts; blocks of cells can be merged; column widths and row heights are pixels.
// The user selects cells with clicks, drags and keys, scrolls with the bars, the wheel and the keys,
// drags a column's right edge in a fixed row to size it, and clicks a column header to sort the
// rows below the fixed ones by that column's texts (again: the other way round). The text compare
// is the user's choice (SetCompareFunction). Only the rows and columns in view are drawn, so the
// size of the sheet does not slow painting or scrolling.
#pragma once

#include "platform/controls/CGridCell.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/win/CWnd.h"

#include <memory>
#include <vector>

class CGridCtrl : public CWnd {
    DECLARE_DYNAMIC(CGridCtrl)

public:
    static constexpr const char16_t* kClassName = u"MFCGridCtrl";
    // Cells draw their text left-aligned on one line, ellipsis at the end, with no & prefixes.
    static constexpr UINT kDefaultFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

    CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrl() override;

    // Registers the window class (once) and creates the grid as a child.
    BOOL Create(const RECT& rect, CWnd* parent, UINT id, DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    static void RegisterGridClass();

    // ---- size ----
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    // Rows and columns added get the default height and width; cells removed take their merges
    // with them. Negative counts are refused.
    BOOL SetRowCount(int nRows);
    BOOL SetColumnCount(int nCols);
    // More fixed rows (columns) than there are rows (columns) adds rows (columns).
    BOOL SetFixedRowCount(int nFixedRows);
    BOOL SetFixedColumnCount(int nFixedCols);

    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    // FALSE (nothing changed) for a row or column that does not exist or a negative size.
    BOOL SetRowHeight(int row, int height);
    BOOL SetColumnWidth(int col, int width);
    int GetDefaultRowHeight() const { return m_nDefRowHeight; }
    int GetDefaultColumnWidth() const { return m_nDefColWidth; }
    void SetDefaultRowHeight(int height) { m_nDefRowHeight = height > 0 ? height : m_nDefRowHeight; }
    void SetDefaultColumnWidth(int width) { m_nDefColWidth = width > 0 ? width : m_nDefColWidth; }

    // ---- cells ----
    BOOL IsValid(int row, int col) const { return row >= 0 && row < GetRowCount() && col >= 0 && col < m_nCols; }
    CGridCell* GetCell(int row, int col);
    const CGridCell* GetCell(int row, int col) const;
    BOOL SetItemText(int row, int col, LPCTSTR text);
    CString GetItemText(int row, int col) const;
    BOOL SetItemFormat(int row, int col, UINT format);
    UINT GetItemFormat(int row, int col) const;
    // A font of the cell's own; null: the grid's font again.
    BOOL SetItemFont(int row, int col, const LOGFONT* font);
    const LOGFONT* GetItemFont(int row, int col) const;

    // ---- merged cells ----
    // Merges the block; its text and format are those of its top-left cell. Refused (FALSE) for a
    // single cell, a block outside the grid, one that reaches over the fixed rows' or columns'
    // edge, and one that overlaps a merged block.
    BOOL MergeCells(int minRow, int minCol, int maxRow, int maxCol);
    BOOL MergeCells(const CCellRange& range) { return MergeCells(range.m_nMinRow, range.m_nMinCol, range.m_nMaxRow, range.m_nMaxCol); }
    // The merged block the cell lies in, or the cell alone; invalid for a cell that does not exist.
    CCellRange GetMergedRange(int row, int col) const;
    BOOL IsMergedCell(int row, int col) const;
    int GetMergedCount() const { return static_cast<int>(m_merges.size()); }

    // ---- geometry ----
    // The cell's rectangle in client coordinates (a merged cell's whole block), whether in view
    // or not; FALSE for a cell that does not exist.
    BOOL GetCellRect(int row, int col, LPRECT rect) const;
    // The cell under a client point; invalid outside the cells.
    CCellID GetCellFromPt(CPoint point) const;
    void EnsureVisible(int row, int col);
    // The first scrolling row and column in view.
    CCellID GetTopleftNonFixedCell() const;
    int GetScrollPosX() const { return m_nScrollX; }
    int GetScrollPosY() const { return m_nScrollY; }
    // Sum of all column widths and row heights.
    int GetVirtualWidth() const;
    int GetVirtualHeight() const;

    // ---- selection ----
    CCellID GetFocusCell() const { return m_focus; }
    void SetFocusCell(int row, int col);
    CCellRange GetSelectedCellRange() const { return m_selection; }
    // The block widened to every merged block it touches.
    void SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol);
    BOOL IsCellSelected(int row, int col) const { return m_selection.InRange(row, col); }
    void ClearSelection();

    // ---- sorting ----
    // The compare the sorts use; cells are handed to it as CGridCell pointers. Null: plain text order.
    void SetCompareFunction(PFNLVCOMPARE compare) { m_pfnCompare = compare; }
    PFNLVCOMPARE GetCompareFunction() const { return m_pfnCompare; }
    // Whether a click on a column header sorts (on by default).
    void SetHeaderSort(BOOL sort) { m_bHeaderSort = sort; }
    BOOL GetHeaderSort() const { return m_bHeaderSort; }
    // Sorts the rows below the fixed rows by the texts of the column, stably. Rows take their
    // heights and one-row merged blocks with them; a block merged over several of those rows is
    // split first and its text given to each of its cells, so every row keeps what it showed.
    BOOL SortTextItems(int col, BOOL ascending, LPARAM data = 0);
    BOOL SortItems(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM data = 0);
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL GetSortAscending() const { return m_bSortAscending; }

    // ---- column widths in a settings file ----
    // Every column's width from column 0, each followed by "," (section "CGridCtrl", key "宽度列表").
    BOOL SaveColumnWidths(CString iniPath);
    // The widths read back in order; only pieces followed by "," count, and widths the grid
    // refuses (negative, or beyond the last column) are skipped. TRUE.
    BOOL LoadColumnWidths(CString iniPath);

    // Recomputes the scroll bars and repaints.
    void Refresh();
    // Cells (a merged block counting once) drawn since the grid was made: a paint's cost follows
    // the cells in view, never the size of the sheet, and tests and benchmarks count it.
    long long GetPaintedCellCount() const { return m_nPaintedCells; }

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    afx_msg BOOL OnMouseWheel(UINT flags, short delta, CPoint pt);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnCaptureChanged(CWnd* wnd);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct CellFont {
        LOGFONT logFont;
        std::unique_ptr<CFont> font;
    };

    void PaintGrid(CDC& dc);
    void PaintCell(CDC& dc, int row, int col, const CRect& rect, bool fixed);
    // Prefix sums of the heights and widths: edge i is where row (column) i starts, counting
    // the fixed ones; rebuilt when a size changes.
    const std::vector<int>& RowEdges() const;
    const std::vector<int>& ColEdges() const;
    int FixedHeight() const;
    int FixedWidth() const;
    // The scrolling rows (columns) that meet the client area: [first, last).
    void VisibleRows(int& first, int& last) const;
    void VisibleCols(int& first, int& last) const;
    // Unclipped client rectangle of one cell (not of its merged block).
    CRect RawCellRect(int row, int col) const;
    CRect RangeRect(const CCellRange& range) const;
    void UpdateScrollBars();
    void ScrollTo(int x, int y);
    void OnScroll(int bar, UINT code);
    // The column whose right edge in a fixed row lies under x, or -1.
    int ResizeColumnAt(CPoint point) const;
    void MoveFocus(int row, int col, bool extend);
    void SelectFrom(const CCellID& anchor, const CCellID& to);
    CCellRange WidenToMerges(CCellRange range) const;
    void ReindexMerges();
    void InvalidateSizes();
    CFont* FontFor(const CGridCell& cell);

    std::vector<std::vector<CGridCell>> m_rows;
    int m_nCols = 0;
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    std::vector<int> m_rowHeights;
    std::vector<int> m_colWidths;
    int m_nDefRowHeight = 20;
    int m_nDefColWidth = 64;
    mutable std::vector<int> m_rowEdges;
    mutable std::vector<int> m_colEdges;
    mutable bool m_bRowEdgesValid = false;
    mutable bool m_bColEdgesValid = false;
    std::vector<CCellRange> m_merges;
    std::vector<CellFont> m_cellFonts;
    HFONT m_hFont = nullptr;
    int m_nScrollX = 0;  // pixels of the scrolling columns out of view on the left
    int m_nScrollY = 0;  // pixels of the scrolling rows out of view above
    long long m_nPaintedCells = 0;
    CCellID m_focus;
    CCellID m_anchor;
    CCellRange m_selection;
    bool m_bFocused = false;
    bool m_bSelecting = false;
    int m_nResizeCol = -1;
    int m_nResizeStartX = 0;
    int m_nResizeStartWidth = 0;
    PFNLVCOMPARE m_pfnCompare = nullptr;
    BOOL m_bHeaderSort = TRUE;
    int m_nSortColumn = -1;
    BOOL m_bSortAscending = TRUE;
};
