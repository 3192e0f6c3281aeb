/*
 * Draws and drives a grid of text cells. Cells live in m_rows, one vector per row, beside per-row
 * heights and per-column widths; their running sums (the edges) are cached and rebuilt once
 * InvalidateSizes marks them stale. The first m_nFixedRows rows and m_nFixedCols columns are
 * headers that stay in place. The rest scroll by m_nScrollX and m_nScrollY pixels, which
 * UpdateScrollBars clamps to the content. Merged blocks are kept in m_merges and each covered cell
 * stores its block's index, so any step that drops or reorders blocks must end in ReindexMerges.
 * Mouse and key handlers move m_focus, m_anchor and m_selection, and PaintGrid draws the scrolling
 * cells first with the headers over them.
 */
#include "platform/controls/CGridCtrl.h"

#include "platform/base/StableSort.h"
#include "platform/controls/StylePainter.h"
#include "platform/sys/Profile.h"
#include "platform/win/MessageMap.h"
#include "platform/win/WindowClass.h"
#include "platform/win/WindowDC.h"

#include <algorithm>
#include <numeric>

IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_SETCURSOR()
    ON_WM_KEYDOWN()
    ON_WM_GETDLGCODE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

namespace {

constexpr int kResizeSlack = 3;      // pixels either side of a column edge that grab it
// Number of lines scrolled for each full notch of the mouse wheel.
constexpr int kWheelRows = 3;

// Default compare for SortTextItems. It compares the two cells' texts with CString::Compare and
// folds the result to -1, 0 or 1; a null cell counts as equal to anything.
int PlainTextCompare(LPARAM a, LPARAM b, LPARAM) {
    const auto* x = reinterpret_cast<const CGridCell*>(a);
    const auto* y = reinterpret_cast<const CGridCell*>(b);
    if (!x || !y) return 0;
    const int c = x->Text().Compare(y->Text());
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// The decimal integer a text starts with, after blanks, as _wtoi reads it; 0 when there is none.
int LeadingInt(const CString& text) {
    int i = 0;
    const int n = text.GetLength();
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    // Only '-' makes the value negative; '+' is skipped.
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    long long v = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        v = v * 10 + (text[i] - u'0');
        // Past the int range the value is pinned at 2147483648. Long digit runs then cannot
        // overflow, and a leading '-' still gives INT_MIN: "-2147483648" stays exact, while
        // "99999999999" clamps to 2147483647.
        if (v > 0x7fffffffLL) v = 0x7fffffffLL + 1;
    }
    if (negative) v = -v;
    return static_cast<int>(std::clamp<long long>(v, -0x7fffffffLL - 1, 0x7fffffffLL));
}

}  // namespace

// The fixed counts come after the sizes, because SetRowCount and SetColumnCount cut the fixed
// counts down to the sizes. SetFixed*Count also grows the grid when more fixed lines are asked for
// than exist.
CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) {
    SetColumnCount(nCols);
    SetRowCount(nRows);
    SetFixedColumnCount(nFixedCols);
    SetFixedRowCount(nFixedRows);
}

CGridCtrl::~CGridCtrl() { DestroyWindow(); }

// Registers the class once per process. CS_DBLCLKS is set so double clicks reach the window.
void CGridCtrl::RegisterGridClass() {
    if (qv::IsWindowClassRegistered(kClassName)) return;
    qv::WindowClassInfo info;
    info.name = kClassName;
    info.style = CS_DBLCLKS;
    info.cursor = ::LoadCursor(nullptr, IDC_ARROW);
    qv::RegisterWindowClass(info);
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD style) {
    RegisterGridClass();
    // Both scroll bars are requested here, and UpdateScrollBars then hides any the content does
    // not need.
    if (!CWnd::Create(kClassName, nullptr, style | WS_CHILD | WS_HSCROLL | WS_VSCROLL, rect, parent, id)) return FALSE;
    UpdateScrollBars();
    return TRUE;
}

// ---------------------------------------------------------------- size

BOOL CGridCtrl::SetRowCount(int nRows) {
    if (nRows < 0) return FALSE;
    // Setting the same count is a no-op and keeps focus, selection and the caches.
    if (nRows == GetRowCount()) return TRUE;
    if (nRows < GetRowCount()) {
        // Merged blocks that reach past the new last row go with the rows.
        std::erase_if(m_merges, [&](const CCellRange& m) { return m.m_nMaxRow >= nRows; });
    }
    m_rows.resize(static_cast<size_t>(nRows));
    // New rows start empty, and each row must hold m_nCols cells for the [row][col] indexing used
    // everywhere.
    for (auto& row : m_rows)
        if (static_cast<int>(row.size()) != m_nCols) row.resize(static_cast<size_t>(m_nCols));
    // Only rows that are new get the default height; existing heights are kept.
    m_rowHeights.resize(static_cast<size_t>(nRows), m_nDefRowHeight);
    m_nFixedRows = std::min(m_nFixedRows, nRows);
    // Erasing blocks shifts later entries of m_merges, so the indexes stored in cells must be
    // rebuilt.
    ReindexMerges();
    if (!IsValid(m_focus.row, m_focus.col)) m_focus = CCellID();
    // A selection reaching past the new last row is dropped, not trimmed.
    if (m_selection.IsValid() && m_selection.m_nMaxRow >= nRows) m_selection = CCellRange();
    InvalidateSizes();
    return TRUE;
}

BOOL CGridCtrl::SetColumnCount(int nCols) {
    if (nCols < 0) return FALSE;
    if (nCols == m_nCols) return TRUE;
    if (nCols < m_nCols) std::erase_if(m_merges, [&](const CCellRange& m) { return m.m_nMaxCol >= nCols; });
    // m_nCols is set before the rows are resized, so the row loop and the later IsValid checks see
    // the new width.
    m_nCols = nCols;
    for (auto& row : m_rows) row.resize(static_cast<size_t>(nCols));
    m_colWidths.resize(static_cast<size_t>(nCols), m_nDefColWidth);
    m_nFixedCols = std::min(m_nFixedCols, nCols);
    // The sort arrow is forgotten when its column is gone.
    if (m_nSortColumn >= nCols) m_nSortColumn = -1;
    ReindexMerges();
    if (!IsValid(m_focus.row, m_focus.col)) m_focus = CCellID();
    if (m_selection.IsValid() && m_selection.m_nMaxCol >= nCols) m_selection = CCellRange();
    InvalidateSizes();
    return TRUE;
}

BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
    if (nFixedRows < 0) return FALSE;
    // Asking for more fixed rows than exist adds rows first.
    if (nFixedRows > GetRowCount()) SetRowCount(nFixedRows);
    // A merged block may not lie across the fixed rows' edge.
    for (const auto& m : m_merges)
        if (m.m_nMinRow < nFixedRows && m.m_nMaxRow >= nFixedRows) return FALSE;
    m_nFixedRows = nFixedRows;
    InvalidateSizes();
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
    if (nFixedCols < 0) return FALSE;
    if (nFixedCols > m_nCols) SetColumnCount(nFixedCols);
    for (const auto& m : m_merges)
        if (m.m_nMinCol < nFixedCols && m.m_nMaxCol >= nFixedCols) return FALSE;
    m_nFixedCols = nFixedCols;
    InvalidateSizes();
    return TRUE;
}

int CGridCtrl::GetRowHeight(int row) const {
    // Returns -1 for a row outside the grid.
    return row >= 0 && row < GetRowCount() ? m_rowHeights[static_cast<size_t>(row)] : -1;
}

int CGridCtrl::GetColumnWidth(int col) const { return col >= 0 && col < m_nCols ? m_colWidths[static_cast<size_t>(col)] : -1; }

BOOL CGridCtrl::SetRowHeight(int row, int height) {
    // A height of 0 is allowed; that row then gets no pixels and cannot be hit by the mouse.
    if (row < 0 || row >= GetRowCount() || height < 0) return FALSE;
    m_rowHeights[static_cast<size_t>(row)] = height;
    InvalidateSizes();
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= m_nCols || width < 0) return FALSE;
    m_colWidths[static_cast<size_t>(col)] = width;
    InvalidateSizes();
    return TRUE;
}

// Marks both edge caches stale; RowEdges and ColEdges rebuild them on their next call. Scroll bars
// and repainting are touched only once the window exists.
void CGridCtrl::InvalidateSizes() {
    m_bRowEdgesValid = m_bColEdgesValid = false;
    if (GetSafeHwnd()) {
        UpdateScrollBars();
        Invalidate(FALSE);
    }
}

// ---------------------------------------------------------------- cells

CGridCell* CGridCtrl::GetCell(int row, int col) {
    // Every cell accessor goes through this check and returns null or a default for a position
    // outside the grid.
    return IsValid(row, col) ? &m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)] : nullptr;
}

const CGridCell* CGridCtrl::GetCell(int row, int col) const {
    return IsValid(row, col) ? &m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)] : nullptr;
}

BOOL CGridCtrl::SetItemText(int row, int col, LPCTSTR text) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return FALSE;
    // A null text clears the cell.
    cell->m_strText = text ? CString(text) : CString();
    return TRUE;
}

CString CGridCtrl::GetItemText(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->m_strText : CString();
}

BOOL CGridCtrl::SetItemFormat(int row, int col, UINT format) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return FALSE;
    // Only the low 16 bits are stored; higher flags are dropped.
    cell->m_nFormat = static_cast<std::uint16_t>(format & 0xffff);
    return TRUE;
}

UINT CGridCtrl::GetItemFormat(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell ? cell->m_nFormat : 0;
}

BOOL CGridCtrl::SetItemFont(int row, int col, const LOGFONT* font) {
    CGridCell* cell = GetCell(row, col);
    if (!cell) return FALSE;
    // A null font returns the cell to the grid's own font.
    if (!font) {
        cell->m_nFont = -1;
        return TRUE;
    }
    // Cells of one look share one font.
    for (size_t i = 0; i < m_cellFonts.size(); ++i) {
        const LOGFONT& lf = m_cellFonts[i].logFont;
        // Fonts count as the same when height, weight, italic, underline and face match; other
        // LOGFONT fields are not compared, so the first matching entry is shared.
        if (lf.lfHeight == font->lfHeight && lf.lfWeight == font->lfWeight && lf.lfItalic == font->lfItalic &&
            lf.lfUnderline == font->lfUnderline && CString(lf.lfFaceName) == CString(font->lfFaceName)) {
            cell->m_nFont = static_cast<std::int16_t>(i);
            return TRUE;
        }
    }
    // m_nFont is 16-bit signed, so at most 0x7fff distinct fonts can be stored; past that the call
    // fails and the cell keeps its font.
    if (m_cellFonts.size() >= 0x7fff) return FALSE;
    // The GDI font is not made here; FontFor creates it the first time the cell is painted.
    m_cellFonts.push_back(CellFont{*font, nullptr});
    cell->m_nFont = static_cast<std::int16_t>(m_cellFonts.size() - 1);
    return TRUE;
}

const LOGFONT* CGridCtrl::GetItemFont(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    // Points into m_cellFonts, so the pointer is good only until a later SetItemFont adds a font
    // and the vector reallocates.
    return cell && cell->m_nFont >= 0 ? &m_cellFonts[static_cast<size_t>(cell->m_nFont)].logFont : nullptr;
}

CFont* CGridCtrl::FontFor(const CGridCell& cell) {
    if (cell.m_nFont < 0) return nullptr;
    CellFont& f = m_cellFonts[static_cast<size_t>(cell.m_nFont)];
    // Creates the CFont lazily and keeps it in the entry, so cells that share a look share one GDI
    // object.
    if (!f.font) {
        f.font = std::make_unique<CFont>();
        f.font->CreateFontIndirect(&f.logFont);
    }
    return f.font.get();
}

// ---------------------------------------------------------------- merged cells

BOOL CGridCtrl::MergeCells(int minRow, int minCol, int maxRow, int maxCol) {
    const CCellRange range(minRow, minCol, maxRow, maxCol);
    // Rejects a reversed or out-of-grid range and a block of a single cell.
    if (!range.IsValid() || !IsValid(maxRow, maxCol) || (minRow == maxRow && minCol == maxCol)) return FALSE;
    const bool fixedRows = minRow < m_nFixedRows, fixedCols = minCol < m_nFixedCols;
    // On each axis a block must lie wholly in the headers or wholly in the scrolling part. With
    // one fixed row, rows 0 to 1 are rejected.
    if (fixedRows != (maxRow < m_nFixedRows) || fixedCols != (maxCol < m_nFixedCols)) return FALSE;
    // Blocks never overlap, so a cell can hold a single index.
    for (const auto& m : m_merges)
        if (m.Intersects(range)) return FALSE;
    m_merges.push_back(range);
    const int index = static_cast<int>(m_merges.size()) - 1;
    for (int r = minRow; r <= maxRow; ++r)
        for (int c = minCol; c <= maxCol; ++c) m_rows[static_cast<size_t>(r)][static_cast<size_t>(c)].m_nMerge = index;
    // Adding a block can leave the current selection half over it, so the selection is widened to
    // cover the block.
    if (m_selection.IsValid()) m_selection = WidenToMerges(m_selection);
    if (GetSafeHwnd()) Invalidate(FALSE);
    return TRUE;
}

// An unmerged cell is its own 1x1 range, and a position outside the grid gives an invalid range.
CCellRange CGridCtrl::GetMergedRange(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    if (!cell) return CCellRange();
    if (cell->m_nMerge >= 0) return m_merges[static_cast<size_t>(cell->m_nMerge)];
    return CCellRange(row, col, row, col);
}

BOOL CGridCtrl::IsMergedCell(int row, int col) const {
    const CGridCell* cell = GetCell(row, col);
    return cell && cell->m_nMerge >= 0;
}

// Clears every cell and stamps each block's index again. Its cost is the whole grid, so callers
// skip it when nothing moved.
void CGridCtrl::ReindexMerges() {
    for (auto& row : m_rows)
        for (auto& cell : row) cell.m_nMerge = -1;
    for (size_t i = 0; i < m_merges.size(); ++i) {
        const CCellRange& m = m_merges[i];
        for (int r = m.m_nMinRow; r <= m.m_nMaxRow; ++r)
            for (int c = m.m_nMinCol; c <= m.m_nMaxCol; ++c) m_rows[static_cast<size_t>(r)][static_cast<size_t>(c)].m_nMerge = static_cast<int>(i);
    }
}

// ---------------------------------------------------------------- geometry

const std::vector<int>& CGridCtrl::RowEdges() const {
    // The edges are prefix sums: edges[i] is the top of row i and the last entry is the total.
    // Heights 20, 25, 20 give 0, 20, 45, 65. The cache is mutable, so const readers may rebuild
    // it.
    if (!m_bRowEdgesValid) {
        m_rowEdges.assign(m_rowHeights.size() + 1, 0);
        for (size_t i = 0; i < m_rowHeights.size(); ++i) m_rowEdges[i + 1] = m_rowEdges[i] + m_rowHeights[i];
        m_bRowEdgesValid = true;
    }
    return m_rowEdges;
}

const std::vector<int>& CGridCtrl::ColEdges() const {
    if (!m_bColEdgesValid) {
        m_colEdges.assign(m_colWidths.size() + 1, 0);
        for (size_t i = 0; i < m_colWidths.size(); ++i) m_colEdges[i + 1] = m_colEdges[i] + m_colWidths[i];
        m_bColEdgesValid = true;
    }
    return m_colEdges;
}

// The top of the first scrolling row, which is the height of the header band.
int CGridCtrl::FixedHeight() const { return RowEdges()[static_cast<size_t>(m_nFixedRows)]; }
int CGridCtrl::FixedWidth() const { return ColEdges()[static_cast<size_t>(m_nFixedCols)]; }
int CGridCtrl::GetVirtualHeight() const { return RowEdges().back(); }
int CGridCtrl::GetVirtualWidth() const { return ColEdges().back(); }

// Client coordinates of one cell, ignoring merges. Header lines are not shifted; the others move
// by the scroll: a row spanning 100..120 with m_nScrollY 40 draws at 60..80.
CRect CGridCtrl::RawCellRect(int row, int col) const {
    const auto& re = RowEdges();
    const auto& ce = ColEdges();
    int top = re[static_cast<size_t>(row)], bottom = re[static_cast<size_t>(row) + 1];
    int left = ce[static_cast<size_t>(col)], right = ce[static_cast<size_t>(col) + 1];
    if (row >= m_nFixedRows) top -= m_nScrollY, bottom -= m_nScrollY;
    if (col >= m_nFixedCols) left -= m_nScrollX, right -= m_nScrollX;
    return CRect(left, top, right, bottom);
}

// Runs from the top-left cell's corner to the bottom-right cell's corner, so it also covers every
// line in between.
CRect CGridCtrl::RangeRect(const CCellRange& range) const {
    CRect a = RawCellRect(range.m_nMinRow, range.m_nMinCol);
    CRect b = RawCellRect(range.m_nMaxRow, range.m_nMaxCol);
    return CRect(a.left, a.top, b.right, b.bottom);
}

BOOL CGridCtrl::GetCellRect(int row, int col, LPRECT rect) const {
    if (!IsValid(row, col) || !rect) return FALSE;
    *rect = RangeRect(GetMergedRange(row, col));
    return TRUE;
}

namespace {

// The index i of the edges with edges[i] <= v < edges[i + 1], within [first, last).
int IndexAt(const std::vector<int>& edges, int v, int first, int last) {
    if (first >= last) return -1;
    // The end includes edges[last], the bottom of the last searched line.
    auto begin = edges.begin() + first, end = edges.begin() + last + 1;
    auto it = std::upper_bound(begin, end, v);
    // At begin, v lies above edges[first]; at end, v is at or past edges[last]. For edges 0, 20,
    // 45, 65 and v 30, upper_bound lands on 45 and the result is 1.
    if (it == begin || it == end) return -1;
    return static_cast<int>(it - edges.begin()) - 1;
}

}  // namespace

CCellID CGridCtrl::GetCellFromPt(CPoint point) const {
    const auto& re = RowEdges();
    const auto& ce = ColEdges();
    // A point in the header band is searched in the unscrolled header edges. Any other point is
    // moved by the scroll and searched only among scrolling lines, so headers never match under
    // the scroll.
    int row = point.y < FixedHeight() ? IndexAt(re, point.y, 0, m_nFixedRows) : IndexAt(re, point.y + m_nScrollY, m_nFixedRows, GetRowCount());
    int col = point.x < FixedWidth() ? IndexAt(ce, point.x, 0, m_nFixedCols) : IndexAt(ce, point.x + m_nScrollX, m_nFixedCols, m_nCols);
    if (row < 0 || col < 0) return CCellID();
    return CCellID(row, col);
}

// Fills a half-open range [first, last) of scrolling rows at least partly on screen. With no
// scrolling rows both are m_nFixedRows.
void CGridCtrl::VisibleRows(int& first, int& last) const {
    CRect client;
    GetClientRect(&client);
    const auto& re = RowEdges();
    const int top = FixedHeight() + m_nScrollY, bottom = m_nScrollY + client.bottom;
    first = m_nFixedRows;
    last = first;
    if (GetRowCount() <= m_nFixedRows) return;
    // The first row whose bottom lies below the top of the scrolling area.
    auto it = std::upper_bound(re.begin() + m_nFixedRows + 1, re.end(), top);
    first = static_cast<int>(it - re.begin()) - 1;
    last = first;
    while (last < GetRowCount() && re[static_cast<size_t>(last)] < bottom) ++last;
}

void CGridCtrl::VisibleCols(int& first, int& last) const {
    CRect client;
    GetClientRect(&client);
    const auto& ce = ColEdges();
    const int left = FixedWidth() + m_nScrollX, right = m_nScrollX + client.right;
    first = m_nFixedCols;
    last = first;
    if (m_nCols <= m_nFixedCols) return;
    auto it = std::upper_bound(ce.begin() + m_nFixedCols + 1, ce.end(), left);
    first = static_cast<int>(it - ce.begin()) - 1;
    last = first;
    while (last < m_nCols && ce[static_cast<size_t>(last)] < right) ++last;
}

CCellID CGridCtrl::GetTopleftNonFixedCell() const {
    int r0, r1, c0, c1;
    VisibleRows(r0, r1);
    VisibleCols(c0, c1);
    // A component is -1 when that axis has no scrolling lines.
    return CCellID(r0 < GetRowCount() ? r0 : -1, c0 < m_nCols ? c0 : -1);
}

void CGridCtrl::UpdateScrollBars() {
    if (!GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // The bars take room from each other; two rounds settle which are needed.
    const int totalW = GetVirtualWidth(), totalH = GetVirtualHeight();
    const int barW = ::GetSystemMetrics(SM_CXVSCROLL), barH = ::GetSystemMetrics(SM_CYHSCROLL);
    int width = client.Width(), height = client.Height();
    // Adds back the room of bars already shown, so the checks start from the full window size.
    if (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_VSCROLL) width += barW;
    if (::GetWindowLong(m_hWnd, GWL_STYLE) & WS_HSCROLL) height += barH;
    bool needH = totalW > width, needV = totalH > height;
    // A horizontal bar steals barH pixels of height, which can make a vertical bar needed; the
    // next line checks the other way round.
    if (needH && !needV) needV = totalH > height - barH;
    if (needV && !needH) needH = totalW > width - barW;
    if (needV) width -= barW;
    if (needH) height -= barH;
    ShowScrollBar(SB_HORZ, needH);
    ShowScrollBar(SB_VERT, needV);
    const int pageW = std::max(0, width - FixedWidth()), pageH = std::max(0, height - FixedHeight());
    const int rangeW = totalW - FixedWidth(), rangeH = totalH - FixedHeight();
    // The largest offset is range minus page: a range of 1000 with a page of 300 allows 0..700.
    // With no bar the offset returns to 0.
    m_nScrollX = needH ? std::clamp(m_nScrollX, 0, std::max(0, rangeW - pageW)) : 0;
    m_nScrollY = needV ? std::clamp(m_nScrollY, 0, std::max(0, rangeH - pageH)) : 0;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    if (needH) {
        si.nMin = 0;
        // nMax is range - 1 with nPage set, so the thumb's last position is also 700 in that
        // example.
        si.nMax = std::max(0, rangeW - 1);
        si.nPage = static_cast<UINT>(pageW);
        si.nPos = m_nScrollX;
        SetScrollInfo(SB_HORZ, &si, TRUE);
    }
    if (needV) {
        si.nMin = 0;
        si.nMax = std::max(0, rangeH - 1);
        si.nPage = static_cast<UINT>(pageH);
        si.nPos = m_nScrollY;
        SetScrollInfo(SB_VERT, &si, TRUE);
    }
}

void CGridCtrl::ScrollTo(int x, int y) {
    const int oldX = m_nScrollX, oldY = m_nScrollY;
    m_nScrollX = std::max(0, x);
    m_nScrollY = std::max(0, y);
    // ScrollTo only guards against negative offsets; UpdateScrollBars does the clamping.
    UpdateScrollBars();  // clamps to the range
    // Repaints only when the clamped offset really moved.
    if (m_nScrollX != oldX || m_nScrollY != oldY) Invalidate(FALSE);
}

void CGridCtrl::OnScroll(int bar, UINT code) {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(bar, &si)) return;
    const bool vertical = bar == SB_VERT;
    const auto& edges = vertical ? RowEdges() : ColEdges();
    const int fixed = vertical ? FixedHeight() : FixedWidth();
    const int firstScrolling = vertical ? m_nFixedRows : m_nFixedCols;
    const int count = vertical ? GetRowCount() : m_nCols;
    int pos = vertical ? m_nScrollY : m_nScrollX;
    // A line is one row or column: the next one's edge comes to the top (left).
    const int at = IndexAt(edges, fixed + pos, firstScrolling, count);
    switch (code) {
    case SB_LINEDOWN:
        if (at >= 0 && at + 1 <= count) pos = edges[static_cast<size_t>(at) + 1] - fixed;
        break;
    case SB_LINEUP:
        if (at >= 0) {
            const int start = edges[static_cast<size_t>(at)] - fixed;
            // A partly hidden top line is first aligned to its own start, and otherwise the
            // previous line's start is used. With 20-pixel rows, a position of 30 goes to 20, then
            // to 0.
            pos = start < pos ? start : at > firstScrolling ? edges[static_cast<size_t>(at) - 1] - fixed : 0;
        }
        break;
    case SB_PAGEDOWN: pos += std::max(1, static_cast<int>(si.nPage)); break;
    case SB_PAGEUP: pos -= std::max(1, static_cast<int>(si.nPage)); break;
    case SB_THUMBTRACK:
    // The bar reports pixels, the same units as the offsets.
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    // Goes past the end on purpose; ScrollTo clamps it to the last page.
    case SB_BOTTOM: pos = si.nMax; break;
    // Other codes, such as the end of a scroll, change nothing.
    default: return;
    }
    if (vertical) ScrollTo(m_nScrollX, pos);
    else ScrollTo(pos, m_nScrollY);
}

void CGridCtrl::OnHScroll(UINT code, UINT, CScrollBar*) { OnScroll(SB_HORZ, code); }
void CGridCtrl::OnVScroll(UINT code, UINT, CScrollBar*) { OnScroll(SB_VERT, code); }

BOOL CGridCtrl::OnMouseWheel(UINT, short delta, CPoint) {
    // Integer division drops partial notches: a delta of 60 scrolls nothing, and 240 scrolls 6
    // lines. A positive delta scrolls up.
    const int notches = delta / WHEEL_DELTA;
    for (int i = 0; i < std::abs(notches) * kWheelRows; ++i) OnScroll(SB_VERT, notches > 0 ? SB_LINEUP : SB_LINEDOWN);
    return TRUE;
}

void CGridCtrl::EnsureVisible(int row, int col) {
    if (!IsValid(row, col) || !GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // The whole merged block is brought into view, not just the given cell.
    const CCellRange range = GetMergedRange(row, col);
    int x = m_nScrollX, y = m_nScrollY;
    // Header lines never scroll, so only a scrolling axis is adjusted.
    if (row >= m_nFixedRows) {
        const auto& re = RowEdges();
        const int top = re[static_cast<size_t>(range.m_nMinRow)] - FixedHeight();
        const int bottom = re[static_cast<size_t>(range.m_nMaxRow) + 1] - FixedHeight();
        const int page = client.Height() - FixedHeight();
        // When the block is taller than the page, min keeps its top in view rather than its
        // bottom.
        if (top < y) y = top;
        else if (bottom > y + page) y = std::min(top, bottom - page);
    }
    if (col >= m_nFixedCols) {
        const auto& ce = ColEdges();
        const int left = ce[static_cast<size_t>(range.m_nMinCol)] - FixedWidth();
        const int right = ce[static_cast<size_t>(range.m_nMaxCol) + 1] - FixedWidth();
        const int page = client.Width() - FixedWidth();
        if (left < x) x = left;
        else if (right > x + page) x = std::min(left, right - page);
    }
    ScrollTo(x, y);
}

void CGridCtrl::Refresh() {
    if (!GetSafeHwnd()) return;
    UpdateScrollBars();
    Invalidate(FALSE);
}

void CGridCtrl::OnSize(UINT, int, int) {
    // Owners move the grid without a repaint; what comes into view must still be drawn.
    UpdateScrollBars();
    Invalidate(FALSE);
}

// ---------------------------------------------------------------- selection and input

CCellRange CGridCtrl::WidenToMerges(CCellRange range) const {
    // Widening by one block can reach another; repeat until nothing grows.
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto& m : m_merges) {
            if (!m.Intersects(range)) continue;
            CCellRange wider(std::min(range.m_nMinRow, m.m_nMinRow), std::min(range.m_nMinCol, m.m_nMinCol),
                             std::max(range.m_nMaxRow, m.m_nMaxRow), std::max(range.m_nMaxCol, m.m_nMaxCol));
            if (!(wider == range)) {
                range = wider;
                grown = true;
            }
        }
    }
    return range;
}

void CGridCtrl::SetSelectedRange(int minRow, int minCol, int maxRow, int maxCol) {
    // Clamps to the grid. A range that is still empty or reversed, as in an empty grid, clears the
    // selection.
    CCellRange range(std::max(0, minRow), std::max(0, minCol), std::min(maxRow, GetRowCount() - 1), std::min(maxCol, m_nCols - 1));
    m_selection = range.IsValid() ? WidenToMerges(range) : CCellRange();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CGridCtrl::ClearSelection() {
    m_selection = CCellRange();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CGridCtrl::SetFocusCell(int row, int col) {
    // Focus goes to the block's top-left cell, so a merged block has exactly one focus cell.
    m_focus = IsValid(row, col) ? GetMergedRange(row, col).GetTopLeft() : CCellID();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

void CGridCtrl::SelectFrom(const CCellID& anchor, const CCellID& to) {
    // The anchor and the end may lie in either direction from each other.
    SetSelectedRange(std::min(anchor.row, to.row), std::min(anchor.col, to.col), std::max(anchor.row, to.row), std::max(anchor.col, to.col));
}

void CGridCtrl::MoveFocus(int row, int col, bool extend) {
    // Keeps the focus in the scrolling area. The IsValid check then stops the move when there are
    // no scrolling cells.
    row = std::clamp(row, m_nFixedRows, GetRowCount() - 1);
    col = std::clamp(col, m_nFixedCols, m_nCols - 1);
    if (!IsValid(row, col)) return;
    SetFocusCell(row, col);
    // With Shift held, the anchor stays and the selection stretches from it.
    if (!extend || !m_anchor.IsValid()) m_anchor = m_focus;
    SelectFrom(m_anchor, m_focus);
    EnsureVisible(row, col);
}

int CGridCtrl::ResizeColumnAt(CPoint point) const {
    // Column edges can be grabbed only inside the header rows.
    if (point.y < 0 || point.y >= FixedHeight()) return -1;
    const auto& ce = ColEdges();
    for (int c = 0; c < m_nCols; ++c) {
        int right = ce[static_cast<size_t>(c) + 1];
        if (c >= m_nFixedCols) right -= m_nScrollX;
        // A scrolled column's edge hidden under the fixed columns cannot be grabbed.
        if (c >= m_nFixedCols && right < FixedWidth()) continue;
        // The first edge within 3 pixels, counting from the left, wins.
        if (std::abs(point.x - right) <= kResizeSlack) return c;
    }
    return -1;
}

void CGridCtrl::OnLButtonDown(UINT flags, CPoint point) {
    // Takes keyboard focus so the arrow keys come here.
    SetFocus();
    const int resize = ResizeColumnAt(point);
    if (resize >= 0) {
        m_nResizeCol = resize;
        m_nResizeStartX = point.x;
        m_nResizeStartWidth = GetColumnWidth(resize);
        // Capture keeps mouse moves arriving while the drag leaves the window.
        SetCapture();
        return;
    }
    const CCellID cell = GetCellFromPt(point);
    if (!cell.IsValid()) return;
    const bool inFixedRow = cell.row < m_nFixedRows, inFixedCol = cell.col < m_nFixedCols;
    if (inFixedRow && inFixedCol) {
        // The corner takes every scrolling cell.
        SetSelectedRange(m_nFixedRows, m_nFixedCols, GetRowCount() - 1, m_nCols - 1);
        return;
    }
    if (inFixedRow) {
        // Sorting happens only when m_bHeaderSort is set. A second click on the sorted column
        // flips its direction; any other column starts ascending.
        if (m_bHeaderSort) SortTextItems(cell.col, cell.col == m_nSortColumn ? !m_bSortAscending : TRUE);
        return;
    }
    if (inFixedCol) {
        // A row header selects its whole row.
        SetFocusCell(cell.row, m_nFixedCols);
        m_anchor = m_focus;
        SetSelectedRange(cell.row, m_nFixedCols, cell.row, m_nCols - 1);
        return;
    }
    const bool extend = (flags & MK_SHIFT) != 0;
    // A new anchor is the block's top-left cell, so the selection starts with the whole block.
    if (!extend || !m_anchor.IsValid()) m_anchor = GetMergedRange(cell.row, cell.col).GetTopLeft();
    SetFocusCell(cell.row, cell.col);
    SelectFrom(m_anchor, cell);
    m_bSelecting = true;
    SetCapture();
}

void CGridCtrl::OnMouseMove(UINT, CPoint point) {
    if (m_nResizeCol >= 0) {
        // The new width is the start width plus the drag distance, and never below 0: 80 pixels
        // started at x 200 and dragged to 170 gives 50.
        SetColumnWidth(m_nResizeCol, std::max(0, m_nResizeStartWidth + point.x - m_nResizeStartX));
        // Paints right away so the column follows the mouse during the drag.
        UpdateWindow();
        return;
    }
    if (!m_bSelecting) return;
    CRect client;
    GetClientRect(&client);
    // Dragging past an edge scrolls that way.
    if (point.y >= client.bottom) OnScroll(SB_VERT, SB_LINEDOWN);
    else if (point.y < FixedHeight()) OnScroll(SB_VERT, SB_LINEUP);
    if (point.x >= client.right) OnScroll(SB_HORZ, SB_LINEDOWN);
    else if (point.x < FixedWidth()) OnScroll(SB_HORZ, SB_LINEUP);
    // Pulls the point into the scrolling area, so dragging outside still selects the edge cell.
    CPoint p(std::clamp<int>(point.x, FixedWidth(), std::max<int>(FixedWidth(), client.right - 1)),
             std::clamp<int>(point.y, FixedHeight(), std::max<int>(FixedHeight(), client.bottom - 1)));
    const CCellID cell = GetCellFromPt(p);
    if (!cell.IsValid() || cell.row < m_nFixedRows || cell.col < m_nFixedCols) return;
    SetFocusCell(cell.row, cell.col);
    SelectFrom(m_anchor, cell);
}

void CGridCtrl::OnLButtonUp(UINT, CPoint) {
    m_bSelecting = false;
    m_nResizeCol = -1;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// Capture lost to another window ends any drag even without a button-up.
void CGridCtrl::OnCaptureChanged(CWnd*) {
    m_bSelecting = false;
    m_nResizeCol = -1;
}

BOOL CGridCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    if (hitTest == HTCLIENT) {
        CPoint p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        // The resize cursor shows during a drag and over a grabbable edge.
        if (m_nResizeCol >= 0 || ResizeColumnAt(p) >= 0) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(wnd, hitTest, message);
}

// Asks the dialog to pass the arrow keys here instead of using them to move between controls.
UINT CGridCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

void CGridCtrl::OnKeyDown(UINT key, UINT, UINT) {
    // Keys do nothing when there is no scrolling cell.
    if (GetRowCount() <= m_nFixedRows || m_nCols <= m_nFixedCols) return;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0, control = ::GetKeyState(VK_CONTROL) < 0;
    // With no focus, movement starts from the first scrolling cell.
    CCellID at = m_focus.IsValid() ? m_focus : CCellID(m_nFixedRows, m_nFixedCols);
    const CCellRange here = GetMergedRange(at.row, at.col);
    CRect client;
    GetClientRect(&client);
    // A page is counted in default row heights, not the real ones: 400 pixels of client, 20 of
    // header and rows of 19 give 20 rows.
    const int rowsPerPage = std::max(1, (client.Height() - FixedHeight()) / std::max(1, m_nDefRowHeight));
    switch (key) {
    // Down and Right step from the far side of a merged block, so the block is passed in one move.
    case VK_DOWN: MoveFocus(here.m_nMaxRow + 1, at.col, shift); break;
    case VK_UP: MoveFocus(at.row - 1, at.col, shift); break;
    case VK_RIGHT: MoveFocus(at.row, here.m_nMaxCol + 1, shift); break;
    case VK_LEFT: MoveFocus(at.row, at.col - 1, shift); break;
    case VK_NEXT: MoveFocus(at.row + rowsPerPage, at.col, shift); break;
    case VK_PRIOR: MoveFocus(at.row - rowsPerPage, at.col, shift); break;
    // Ctrl+Home also goes to the first scrolling row, and Ctrl+End to the last row.
    case VK_HOME: MoveFocus(control ? m_nFixedRows : at.row, m_nFixedCols, shift); break;
    case VK_END: MoveFocus(control ? GetRowCount() - 1 : at.row, m_nCols - 1, shift); break;
    default: break;
    }
}

// Repaints so the focus rectangle appears; the one for losing focus hides it.
void CGridCtrl::OnSetFocus(CWnd*) {
    m_bFocused = true;
    Invalidate(FALSE);
}

void CGridCtrl::OnKillFocus(CWnd*) {
    m_bFocused = false;
    Invalidate(FALSE);
}

LRESULT CGridCtrl::OnSetFont(WPARAM wParam, LPARAM lParam) {
    m_hFont = reinterpret_cast<HFONT>(wParam);
    // The low word of lParam asks for a redraw. The font handle is only stored, and only PaintGrid
    // selects it.
    if (LOWORD(lParam)) Invalidate(FALSE);
    return 0;
}

LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_hFont); }

// ---------------------------------------------------------------- sorting

BOOL CGridCtrl::SortTextItems(int col, BOOL ascending, LPARAM data) {
    // Uses the caller's compare when one is set, else plain text order.
    return SortItems(m_pfnCompare ? m_pfnCompare : PlainTextCompare, col, ascending, data);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE compare, int col, BOOL ascending, LPARAM data) {
    if (col < 0 || col >= m_nCols || !compare) return FALSE;
    const int first = m_nFixedRows, count = GetRowCount();
    // With fewer than two scrolling rows there is nothing to reorder, but the sort state and the
    // reset below still apply.
    if (count - first > 1) {
        // Blocks merged over several scrolling rows cannot move with one row: each cell keeps
        // the block's text instead.
        std::vector<CCellRange> kept;
        for (const auto& m : m_merges) {
            // A block over several scrolling rows is taken apart. Each of its rows gets the origin
            // cell's text, format and font in its first column, and keeps a one-row block when the
            // block was wider than one column.
            if (m.m_nMinRow >= first && m.m_nMaxRow > m.m_nMinRow) {
                const CGridCell origin = m_rows[static_cast<size_t>(m.m_nMinRow)][static_cast<size_t>(m.m_nMinCol)];
                for (int r = m.m_nMinRow; r <= m.m_nMaxRow; ++r) {
                    auto& row = m_rows[static_cast<size_t>(r)];
                    if (m.GetColSpan() > 1) {
                        // The row keeps the block's width.
                        kept.emplace_back(r, m.m_nMinCol, r, m.m_nMaxCol);
                    }
                    for (int c = m.m_nMinCol; c <= m.m_nMaxCol; ++c) {
                        auto& cell = row[static_cast<size_t>(c)];
                        if (c == m.m_nMinCol) {
                            cell.m_strText = origin.m_strText;
                            cell.m_nFormat = origin.m_nFormat;
                            cell.m_nFont = origin.m_nFont;
                        }
                    }
                }
            } else {
                // Blocks in the headers and one-row blocks are kept and travel with their row.
                kept.push_back(m);
            }
        }
        // Recorded before m_merges is replaced, so cell indexes are rebuilt whenever any block
        // existed.
        const bool merged = !m_merges.empty();
        m_merges = std::move(kept);
        // The sorted column's cells side by side while the rows are compared: the compare reads
        // one cell of each row, and fetching it from its row costs as much as comparing.
        std::vector<CGridCell> keys(static_cast<size_t>(count - first));
        // The key cells are moved out, and put back before the rows move.
        for (size_t i = 0; i < keys.size(); ++i) keys[i] = std::move(m_rows[static_cast<size_t>(first) + i][static_cast<size_t>(col)]);
        std::vector<int> order(keys.size());
        std::iota(order.begin(), order.end(), 0);
        // The compare is the caller's and need not be a consistent order: the sort stays in the
        // rows and ends whatever it answers.
        qv::StableSortBounded(order.begin(), order.end(), [&](int a, int b) {
            const int c = compare(reinterpret_cast<LPARAM>(&keys[static_cast<size_t>(a)]), reinterpret_cast<LPARAM>(&keys[static_cast<size_t>(b)]), data);
            // Descending order uses c > 0 rather than reversing, so the stable sort still keeps
            // equal rows in their old order.
            return ascending ? c < 0 : c > 0;
        });
        for (size_t i = 0; i < keys.size(); ++i) {
            m_rows[static_cast<size_t>(first) + i][static_cast<size_t>(col)] = std::move(keys[i]);
            // Turns the order into absolute row numbers.
            order[i] += first;
        }
        std::vector<std::vector<CGridCell>> rows(static_cast<size_t>(count - first));
        std::vector<int> heights(rows.size());
        // newIndex maps each old row to its new place, so the kept one-row blocks can follow.
        std::vector<int> newIndex(static_cast<size_t>(count), 0);
        for (size_t i = 0; i < order.size(); ++i) {
            rows[i] = std::move(m_rows[static_cast<size_t>(order[i])]);
            // Heights move with their rows, which is why the edge caches are invalidated at the
            // end.
            heights[i] = m_rowHeights[static_cast<size_t>(order[i])];
            newIndex[static_cast<size_t>(order[i])] = first + static_cast<int>(i);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            m_rows[static_cast<size_t>(first) + i] = std::move(rows[i]);
            m_rowHeights[static_cast<size_t>(first) + i] = heights[i];
        }
        for (auto& m : m_merges)
            if (m.m_nMinRow >= first) m.m_nMinRow = m.m_nMaxRow = newIndex[static_cast<size_t>(m.m_nMinRow)];
        // Without merged blocks no cell names one: nothing to index again in every cell.
        if (merged) ReindexMerges();
    }
    m_nSortColumn = col;
    m_bSortAscending = ascending;
    // What was selected has moved away from under the selection.
    m_selection = CCellRange();
    m_focus = m_anchor = CCellID();
    InvalidateSizes();
    return TRUE;
}

// ---------------------------------------------------------------- column widths

BOOL CGridCtrl::SaveColumnWidths(CString iniPath) {
    // Writes every width followed by a comma: widths 80 and 120 give "80,120,".
    CString text;
    for (int c = 0; c < m_nCols; ++c) {
        CString piece;
        piece.Format(u"%d,", GetColumnWidth(c));
        text += piece;
    }
    return ::WritePrivateProfileString(u"CGridCtrl", u"宽度列表", text, iniPath);
}

BOOL CGridCtrl::LoadColumnWidths(CString iniPath) {
    // Reads at most 25999 characters of the saved list.
    std::vector<char16_t> buffer(26000, 0);
    ::GetPrivateProfileString(u"CGridCtrl", u"宽度列表", u"", buffer.data(), static_cast<DWORD>(buffer.size()), iniPath);
    const CString text(buffer.data());
    int start = 0, col = 0;
    // Only pieces that end in a comma are applied, one column each from 0. Text after the last
    // comma is ignored, and SetColumnWidth rejects columns past the end and negative widths. With
    // no saved key the text is empty, nothing changes, and the result is still TRUE.
    for (int comma = text.Find(u',', start); comma >= 0; comma = text.Find(u',', start), ++col) {
        // Reads the number a piece starts with: " 75px" gives 75, and a piece without digits gives
        // 0.
        SetColumnWidth(col, LeadingInt(text.Mid(start, comma - start)));
        start = comma + 1;
    }
    return TRUE;
}

// ---------------------------------------------------------------- painting

BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void CGridCtrl::OnPaint() {
    CPaintDC dc(this);
    PaintGrid(dc);
}

void CGridCtrl::PaintCell(CDC& dc, int row, int col, const CRect& rect, bool fixed) {
    const CGridCell& cell = m_rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
    // Counts every cell drawn.
    ++m_nPaintedCells;
    const int saved = dc.SaveDC();
    // The clip keeps a cell's text inside its rectangle. RestoreDC then undoes both the clip and
    // the font selection.
    dc.IntersectClipRect(&rect);
    CFont* font = FontFor(cell);
    if (font) dc.SelectObject(font);
    // A format of 0 means the cell has none set and takes kDefaultFormat.
    const UINT format = cell.m_nFormat ? cell.m_nFormat : kDefaultFormat;
    if (fixed) {
        // The arrow goes only on the last header row above the sort column: 1 for ascending, 2 for
        // descending.
        const int arrow = (row == m_nFixedRows - 1 && col == m_nSortColumn) ? (m_bSortAscending ? 1 : 2) : 0;
        qv::StylePainter::PaintGridFixedCell(dc, rect, cell.m_strText, format, arrow);
    } else {
        qv::StylePainter::PaintGridCell(dc, rect, cell.m_strText, format, m_selection.InRange(row, col));
    }
    dc.RestoreDC(saved);
}

void CGridCtrl::PaintGrid(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    // Without a font from WM_SETFONT the stock GUI font is used; the old font is put back at the
    // end.
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), m_hFont ? m_hFont : ::GetStockObject(DEFAULT_GUI_FONT));
    const int fixedW = std::min<int>(FixedWidth(), client.right), fixedH = std::min<int>(FixedHeight(), client.bottom);
    // Beyond the last row and column.
    const int usedRight = std::min<int>(client.right, m_nCols > m_nFixedCols ? GetVirtualWidth() - m_nScrollX : FixedWidth());
    const int usedBottom = std::min<int>(client.bottom, GetRowCount() > m_nFixedRows ? GetVirtualHeight() - m_nScrollY : FixedHeight());
    if (usedRight < client.right) qv::StylePainter::PaintGridBackground(dc, CRect(usedRight, 0, client.right, client.bottom));
    // The bottom strip stops at usedRight, because the right strip already covers the corner.
    if (usedBottom < client.bottom) qv::StylePainter::PaintGridBackground(dc, CRect(0, usedBottom, usedRight, client.bottom));

    int r0, r1, c0, c1;
    VisibleRows(r0, r1);
    VisibleCols(c0, c1);
    // Shared by all four areas. A block lies wholly in one area, so it is drawn once in total.
    std::vector<int> drawnMerges;
    auto paintArea = [&](int rowFrom, int rowTo, int colFrom, int colTo, const CRect& clip, bool fixed) {
        if (clip.IsRectEmpty()) return;
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&clip);
        for (int r = rowFrom; r < rowTo; ++r) {
            for (int c = colFrom; c < colTo; ++c) {
                const CGridCell& cell = m_rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if (cell.m_nMerge >= 0) {
                    // A block is drawn once, from its top-left cell, even when that cell is out of view.
                    if (std::find(drawnMerges.begin(), drawnMerges.end(), cell.m_nMerge) != drawnMerges.end()) continue;
                    drawnMerges.push_back(cell.m_nMerge);
                    const CCellRange& m = m_merges[static_cast<size_t>(cell.m_nMerge)];
                    // The block is drawn at its full rectangle from its top-left cell, and the
                    // area clip cuts off what lies outside.
                    PaintCell(dc, m.m_nMinRow, m.m_nMinCol, RangeRect(m), fixed);
                } else {
                    PaintCell(dc, r, c, RawCellRect(r, c), fixed);
                }
            }
        }
        dc.RestoreDC(saved);
    };
    // The scrolling cells, then the headers over them, the corner last.
    paintArea(r0, r1, c0, c1, CRect(fixedW, fixedH, usedRight, usedBottom), false);
    paintArea(0, m_nFixedRows, c0, c1, CRect(fixedW, 0, usedRight, fixedH), true);
    paintArea(r0, r1, 0, m_nFixedCols, CRect(0, fixedH, fixedW, usedBottom), true);
    paintArea(0, m_nFixedRows, 0, m_nFixedCols, CRect(0, 0, fixedW, fixedH), true);
    // The focus rectangle is drawn only while the window has focus and the focus cell scrolls.
    if (m_bFocused && IsValid(m_focus.row, m_focus.col) && m_focus.row >= m_nFixedRows && m_focus.col >= m_nFixedCols) {
        CRect focus = RangeRect(GetMergedRange(m_focus.row, m_focus.col));
        // Pulled in by one pixel on the right and bottom so both lines fall inside the block.
        focus.DeflateRect(0, 0, 1, 1);
        const int saved = dc.SaveDC();
        // Clipped to the scrolling area so a block partly scrolled under the headers shows no
        // frame over them.
        dc.IntersectClipRect(fixedW, fixedH, usedRight, usedBottom);
        qv::StylePainter::PaintFocusRect(dc, focus);
        dc.RestoreDC(saved);
    }
    ::SelectObject(dc.GetSafeHdc(), oldFont);
}
