#include "ui/CToolTipListCtrl.h"

namespace {

constexpr COLORREF kRowColour = RGB(255, 255, 255);
constexpr COLORREF kHighlightColour = RGB(212, 222, 255);

CToolTipListCtrl::ValueCodeReader g_valueCodeReader = nullptr;

}  // namespace

BEGIN_MESSAGE_MAP(CToolTipListCtrl, CListCtrl)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTipText)
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTW, 0, 0xFFFF, OnToolTipText)
END_MESSAGE_MAP()

void CToolTipListCtrl::SetValueCodeReader(ValueCodeReader reader) { g_valueCodeReader = reader; }

void CToolTipListCtrl::PreSubclassWindow() {
    CListCtrl::PreSubclassWindow();
    EnableToolTips(TRUE);
}

// The dialog's tooltip learns the code of the row under the pointer; the notification's own text
// stays empty, so only the dialog's tip shows.
BOOL CToolTipListCtrl::OnToolTipText(UINT, NMHDR*, LRESULT* result) {
    *result = 0;
    CPoint point(GET_X_LPARAM(GetMessagePos()), GET_Y_LPARAM(GetMessagePos()));
    ScreenToClient(&point);
    int item = HitTest(point);
    CString code;
    DWORD_PTR data = item >= 0 ? GetItemData(item) : 0;
    if (data && g_valueCodeReader) code = g_valueCodeReader(data);
    if (code.IsEmpty()) {
        // A row without a code must not keep showing the code of the row before it.
        if (m_pToolTip && ::IsWindow(m_pToolTip->GetSafeHwnd())) m_pToolTip->UpdateTipText(u"", this, 0);
        return FALSE;
    }
    if (m_pToolTip && ::IsWindow(m_pToolTip->GetSafeHwnd())) m_pToolTip->UpdateTipText(code, this, 0);
    return TRUE;
}

void CToolTipListCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc) return;
    const int item = static_cast<int>(dis->itemID);
    UINT state = GetItemState(item, LVIS_SELECTED | LVIS_FOCUSED | LVIS_DROPHILITED);
    bool highlighted = (state & LVIS_DROPHILITED) ||
                       ((state & LVIS_SELECTED) && (GetFocus() == this || (GetStyle() & LVS_SHOWSELALWAYS)));
    CRect row(dis->rcItem);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    if (!highlighted || m_bReadOnly) {
        dc->FillSolidRect(&row, kRowColour);
    } else {
        dc->SetBkColor(RGB(0, 0, 0));
        dc->FillSolidRect(&row, kHighlightColour);
    }
    if (dis->itemAction & ODA_DRAWENTIRE) {
        CRect label;
        GetSubItemRect(item, 0, LVIR_LABEL, label);
        CString text = GetItemText(item, 0);
        if (GetExtendedStyle() & LVS_EX_CHECKBOXES) DrawCheckBox(*dc, item);
        label.left += 5;
        label.right -= 1;
        dc->DrawText(text, &label, DT_SINGLELINE | DT_NOPREFIX);
    }
    // The row the keys act on, while the list has the focus: the selection shows whether it has
    // the focus or not, so Tab and the arrows would lead nowhere the user sees.
    if ((state & LVIS_FOCUSED) && GetFocus() == this) dc->DrawFocusRect(&row);
}

void CToolTipListCtrl::DrawCheckBox(CDC& dc, int item) {
    CRect bounds;
    GetItemRect(item, &bounds, LVIR_BOUNDS);
    CRect box(bounds.left + 6, bounds.top, 0, bounds.bottom - 1);
    box.right = box.left + box.Height();
    dc.FillSolidRect(&box, RGB(255, 255, 255));
    box.DeflateRect(1, 1);
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&box, &black);
    if (!GetCheck(item)) return;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc.SelectObject(&pen);
    // Seven strokes of 3 pixels from right to left: four stepping down, then three stepping up.
    int x = box.left + 9, y = box.top + 3;
    for (int k = 0; k < 7; ++k) {
        dc.MoveTo(x, y);
        dc.LineTo(x, y + 3);
        --x;
        y += k < 3 ? 1 : -1;
    }
    dc.SelectObject(old);
}
