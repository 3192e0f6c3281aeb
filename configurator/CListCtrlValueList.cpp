/*
 * Passes each value-list call on to the wrapped list control; row indexes are the control's own,
 * and the selection and check marks are read from the control and written to it.
 */
#include "configurator/CListCtrlValueList.h"

#include "platform/controls/CListCtrl.h"

CWnd* CListCtrlValueList::GetControl() { return m_list; }

int CListCtrlValueList::GetRowCount() { return m_list->GetItemCount(); }

void CListCtrlValueList::DeleteAllRows() { m_list->DeleteAllItems(); }

int CListCtrlValueList::AddRow(const CString& text, CParamValueItem* value) {
    // The new row goes at the end. When the insert fails the result is -1 and no item data is set.
    const int row = m_list->InsertItem(m_list->GetItemCount(), text);
    if (row >= 0) m_list->SetItemData(row, reinterpret_cast<DWORD_PTR>(value));
    return row;
}

CString CListCtrlValueList::GetRowText(int row) { return m_list->GetItemText(row, 0); }

CParamValueItem* CListCtrlValueList::GetRowValue(int row) {
    // An out-of-range row gives null instead of reading item data.
    if (row < 0 || row >= m_list->GetItemCount()) return nullptr;
    return reinterpret_cast<CParamValueItem*>(m_list->GetItemData(row));
}

// The search starts before the first row, and the result is -1 when no row is selected.
int CListCtrlValueList::GetFirstSelectedRow() { return m_list->GetNextItem(-1, LVNI_SELECTED); }

void CListCtrlValueList::SelectRow(int row) {
    if (row < 0 || row >= m_list->GetItemCount()) return;
    m_list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list->EnsureVisible(row, FALSE);
}

void CListCtrlValueList::DeselectRow(int row) { m_list->SetItemState(row, 0, LVIS_SELECTED | LVIS_FOCUSED); }

// A list has check boxes exactly when its LVS_EX_CHECKBOXES extended style is set.
BOOL CListCtrlValueList::HasCheckBoxes() { return (m_list->GetExtendedStyle() & LVS_EX_CHECKBOXES) != 0; }

BOOL CListCtrlValueList::GetCheck(int row) { return m_list->GetCheck(row); }

void CListCtrlValueList::SetCheck(int row, BOOL checked) { m_list->SetCheck(row, checked); }

void CListCtrlValueList::Enable(BOOL enable) { m_list->EnableWindow(enable); }
