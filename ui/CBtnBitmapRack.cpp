/*
 * Lays out picture buttons in a grid of equal cells and keeps one of them selected. The grid is
 * sized from the client area divided by m_nRows and m_nColumns. Rows beyond the visible ones are
 * created below the client area and brought into view by scrolling the window's content by whole
 * rows. The rack paints one background under all buttons, including the hidden ones, and each
 * button copies its part. A button's click arrives as the registered message with wParam 1; the
 * rack selects that button and forwards the selection to its parent with wParam 0.
 */
#include "ui/CBtnBitmapRack.h"

#include "platform/sys/PathResolve.h"
#include "ui/CMemDC.h"

#include <algorithm>

namespace {

// Set during static initialisation, because the message map below needs the registered number.
const UINT g_rackMsg = GetBBRMsg();

// The rack's own background under the pictures: the buttons take it over as theirs.
constexpr COLORREF kRackBackground = RGB(255, 255, 255);

// Rounds the quotient up, so CeilDiv(7, 3) is 3; a divisor of 0 or less gives 0.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

}  // namespace

IMPLEMENT_DYNAMIC(CBtnBitmapRack, CWnd)

BEGIN_MESSAGE_MAP(CBtnBitmapRack, CWnd)
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_ERASEBKGND()
    ON_REGISTERED_MESSAGE(g_rackMsg, OnBtnMsg)
END_MESSAGE_MAP()

CBtnBitmapRack::~CBtnBitmapRack() { Clear(); }

// Clear runs before the base call so that the child buttons are destroyed and deleted while the
// rack's window still exists.
BOOL CBtnBitmapRack::DestroyWindow() {
    Clear();
    return CWnd::DestroyWindow();
}

BOOL CBtnBitmapRack::SetRows(int rows) {
    if (rows <= 0) return FALSE;
    m_nRows = rows;
    return TRUE;
}

BOOL CBtnBitmapRack::SetColumns(int columns) {
    if (columns <= 0) return FALSE;
    m_nColumns = columns;
    return TRUE;
}

// Each button's window is destroyed before its object is deleted; the selection pointer is dropped
// because it pointed into this array.
void CBtnBitmapRack::Clear() {
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        CGdipButton* button = m_arrButtons[i];
        if (button->GetSafeHwnd()) button->DestroyWindow();
        delete button;
    }
    m_arrButtons.RemoveAll();
    m_pSelected = nullptr;
}

void CBtnBitmapRack::CreateButtons() {
    Clear();
    const int n = static_cast<int>(m_arrPicturePaths.GetSize());
    // Without rows and columns there is no grid to lay out.
    if (n == 0 || m_nRows <= 0 || m_nColumns <= 0 || !GetSafeHwnd()) return;
    const int rows = m_nRows, columns = m_nColumns;

    // The scroll state is reset before the new count is known, so a rebuild always starts at the
    // top row.
    m_nExtraRows = 0;
    SetScrollPos(SB_VERT, 0, FALSE);
    SetScrollRange(SB_VERT, 0, 0, FALSE);
    const bool scrolls = rows * columns < n;
    // With 2 rows, 3 columns and 8 pictures there are 6 cells, so 8 - 6 = 2 pictures are left over
    // and CeilDiv(2, 3) gives 1 extra row; the scroll range becomes 0..1.
    if (scrolls) m_nExtraRows = CeilDiv(n - rows * columns, columns);
    ShowScrollBar(SB_VERT, scrolls);
    if (scrolls) SetScrollRange(SB_VERT, 0, m_nExtraRows, TRUE);

    CRect client;
    GetClientRect(&client);
    const int cellHeight = client.Height() / rows;
    const int cellWidth = client.Width() / columns;
    // The visible rows are always filled; in the example, max(2, CeilDiv(8, 3)) = 3 rows make 9
    // buttons, and the ninth gets no picture and data 0.
    const int rowsToCreate = std::max(rows, CeilDiv(n, columns));

    UINT id = 1;
    int next = 0;
    for (int row = 0; row < rowsToCreate; ++row) {
        for (int column = 0; column < columns; ++column) {
            CRect cell;
            cell.top = client.top + cellHeight * row;
            cell.left = client.left + cellWidth * column;
            cell.bottom = cell.top + cellHeight;
            cell.right = cell.left + cellWidth;
            auto* button = new CGdipButton;
            // Control ids run from 1 in creation order; a button that fails to be created is
            // skipped, so its picture goes to the next cell.
            if (!button->Create(u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, cell, this, id++)) {
                delete button;
                continue;
            }
            if (next < n) {
                const CString path = m_arrPicturePaths[next];
                if (!button->LoadImageFile(path)) AfxMessageBox(qv::PathOnDisk(path), MB_OK);
                // A picture without a matching item value gets 0.
                button->SetData(next < m_arrItemValues.GetSize() ? m_arrItemValues[next] : 0);
                ++next;
            } else {
                button->SetData(0);
            }
            m_arrButtons.Add(button);
            SetButtonOption(m_nButtonOption);
        }
    }
}

int CBtnBitmapRack::IndexOf(CGdipButton* button) const {
    for (int i = 0; i < m_arrButtons.GetSize(); ++i)
        if (m_arrButtons[i] == button) return i;
    return -1;
}

// Returns at once when the button is already selected. The button must not be null, because it is
// dereferenced; SelectIndex, SelectButton and OnBtnMsg check this first.
BOOL CBtnBitmapRack::Select(CGdipButton* button) {
    if (button == m_pSelected) return TRUE;
    if (m_pSelected) m_pSelected->SetSelected(FALSE);
    button->SetSelected(TRUE);
    m_pSelected = button;
    // The page that owns the rack learns of the selection when the user clicks (OnBtnMsg); a
    // selection made by code is the owner's own doing, so nothing is sent here.
    return TRUE;
}

BOOL CBtnBitmapRack::SelectIndex(int index) {
    if (index < 0 || index >= m_arrButtons.GetSize()) return FALSE;
    return Select(m_arrButtons[index]);
}

BOOL CBtnBitmapRack::SelectButton(CGdipButton* button) {
    if (!button || IndexOf(button) < 0) return FALSE;
    return Select(button);
}

// The button leaves the array but its window and object stay, so Clear no longer deletes it and
// the caller then holds it.
BOOL CBtnBitmapRack::RemoveItem(CGdipButton* button) {
    const int at = IndexOf(button);
    if (at < 0) return FALSE;
    m_arrButtons.RemoveAt(at);
    if (m_pSelected == button) m_pSelected = nullptr;
    return TRUE;
}

void CBtnBitmapRack::ScrollRows(int oldPos, int newPos) {
    if (oldPos == newPos || m_nRows <= 0) return;
    CRect client;
    GetClientRect(&client);
    // With a client height of 200, 2 rows and a move from 0 to 1, the content shifts by -100
    // pixels, which is one row up.
    ScrollWindow(0, (oldPos - newPos) * client.Height() / m_nRows);
}

BOOL CBtnBitmapRack::EnsureVisible(CGdipButton* button) {
    const int at = IndexOf(button);
    if (at < 0 || m_nColumns <= 0) return FALSE;
    const int row = at / m_nColumns;
    const int pos = GetScrollPos(SB_VERT);
    if (row >= pos && row <= pos + m_nRows - 1) return TRUE;
    // The target row becomes the bottom visible row. With 2 rows and 3 columns, index 7 is in row
    // 2, so the new position is 1.
    const int newPos = row >= m_nRows ? row - m_nRows + 1 : 0;
    SetScrollPos(SB_VERT, newPos, TRUE);
    ScrollRows(pos, newPos);
    return TRUE;
}

void CBtnBitmapRack::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    const int p = GetScrollPos(SB_VERT);
    // A page is the visible row count, but it is never more than the whole scroll range.
    const int page = std::min(m_nRows, m_nExtraRows);
    int delta = 0;
    switch (nSBCode) {
    case SB_LINEUP: delta = p > 0 ? -1 : 0; break;
    case SB_LINEDOWN: delta = p < m_nExtraRows ? 1 : 0; break;
    case SB_PAGEUP: delta = p > 0 ? -page : 0; break;
    case SB_PAGEDOWN: delta = p < m_nExtraRows ? page : 0; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: delta = static_cast<int>(nPos) - p; break;
    default: break;
    }
    // Every code ends up inside 0..m_nExtraRows, including a thumb position sent from outside the
    // range.
    const int newPos = std::clamp(p + delta, 0, std::max(m_nExtraRows, 0));
    SetScrollPos(SB_VERT, newPos, TRUE);
    ScrollRows(p, newPos);
    CWnd::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CBtnBitmapRack::OnMouseWheel(UINT, short zDelta, CPoint) {
    // A row per notch, as the scroll bar's arrows move it (the buttons pass the wheel up to here).
    const int notches = zDelta / WHEEL_DELTA;
    for (int i = 0; i < std::abs(notches); ++i) OnVScroll(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0, nullptr);
    return TRUE;
}

BOOL CBtnBitmapRack::OnEraseBkgnd(CDC* pDC) {
    // The buttons of the rows out of view take their background from here as well: a button
    // keeps what it took, and would bring black into view when the rack scrolls.
    CRect area;
    GetClientRect(&area);
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) {
        CRect cell;
        m_arrButtons[i]->GetWindowRect(&cell);
        ScreenToClient(&cell);
        // The area grows to cover every button, including those scrolled out of view, so that each
        // one captures white rather than an unpainted region.
        area.UnionRect(&area, &cell);
    }
    CMemDC memDC(pDC, area, FALSE);
    memDC.FillSolidRect(&area, kRackBackground);
    for (int i = 0; i < m_arrButtons.GetSize(); ++i) m_arrButtons[i]->CaptureBackground(&memDC);
    return TRUE;
}

LRESULT CBtnBitmapRack::OnBtnMsg(WPARAM wParam, LPARAM lParam) {
    auto* button = reinterpret_cast<CGdipButton*>(lParam);
    // Only a click of one of this rack's live buttons counts.
    if (wParam != 1 || !button || IndexOf(button) < 0 || !button->GetSafeHwnd()) return 0;
    if (button == m_pSelected) return 0;
    Select(button);
    // The parent gets wParam 0, which this handler itself rejects, so the forwarded message is not
    // taken for a button's click.
    if (CWnd* parent = GetParent()) parent->SendMessage(g_rackMsg, 0, reinterpret_cast<LPARAM>(m_pSelected));
    return 0;
}
