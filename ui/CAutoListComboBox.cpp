#include "ui/CAutoListComboBox.h"

#include "ui/ComboDropWidth.h"

BEGIN_MESSAGE_MAP(CAutoListComboBox, CComboBox)
    ON_WM_NCHITTEST()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(CBN_DROPDOWN, OnDropDown)
    ON_CONTROL_REFLECT(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

// Every movement of the pointer over the control asks for a hit test, so the timer fires only
// once the pointer has kept still.
LRESULT CAutoListComboBox::OnNcHitTest(CPoint point) {
    CRect window;
    GetWindowRect(&window);
    if (window.PtInRect(point)) {
        KillTimer(kRestTimer);
        SetTimer(kRestTimer, kRestDelay);
    }
    return CComboBox::OnNcHitTest(point);
}

void CAutoListComboBox::OnTimer(UINT_PTR id) {
    if (id != kRestTimer) {
        CComboBox::OnTimer(id);
        return;
    }
    KillTimer(kRestTimer);
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    if (window.PtInRect(cursor)) ShowDropDown(TRUE);
}

void CAutoListComboBox::OnDropDown() {
    FitDroppedWidth(this);
    m_bListDropped = TRUE;
}

void CAutoListComboBox::OnCloseUp() { m_bListDropped = FALSE; }

BOOL CAutoListComboBox::PreTranslateMessage(MSG* msg) {
    if (m_bListDropped) {
        CRect dropped;
        GetDroppedControlRect(&dropped);
        // The rectangle is that of the longest list the control allows; a short list ends sooner.
        int listed = (GetCount() + 2) * GetItemHeight(0);
        if (listed < dropped.Height()) dropped.bottom = dropped.top + listed;
        if (!dropped.PtInRect(msg->pt)) ShowDropDown(FALSE);
    }
    return CComboBox::PreTranslateMessage(msg);
}
