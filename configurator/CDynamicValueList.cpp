/*
 * Makes one control of any kind act as a value list. Rows live in m_rows with their value records;
 * list and combo controls also get a copy, with the record as item data. The selection is the
 * item's m_arrChosenValues, not the control's. SelectRow and Choose replace the choice with one
 * value, and DeselectRow removes one. Each change ends in ShowChoice, which shows the choice in
 * the control.
 */
#include "configurator/CDynamicValueList.h"

#include "platform/Afx.h"

namespace {

// These static casts are only right because m_kind matches the kind of the control.
CListCtrl* AsList(CWnd* w) { return static_cast<CListCtrl*>(w); }
CComboBox* AsCombo(CWnd* w) { return static_cast<CComboBox*>(w); }

}  // namespace

void CDynamicValueList::DeleteAllRows() {
    // Rows are cleared even when the control has no window.
    m_rows.clear();
    // The chosen values point into the values the caller is about to release.
    m_item->m_arrChosenValues.RemoveAll();
    if (!m_control || !m_control->GetSafeHwnd()) return;
    if (m_kind == Kind::List) AsList(m_control)->DeleteAllItems();
    else if (m_kind == Kind::Combo) AsCombo(m_control)->ResetContent();
}

int CDynamicValueList::AddRow(const CString& text, CParamValueItem* value) {
    m_rows.push_back({text, value});
    const int row = static_cast<int>(m_rows.size()) - 1;
    // A row added while the control has no window is kept only in m_rows.
    if (!m_control || !m_control->GetSafeHwnd()) return row;
    if (m_kind == Kind::List) {
        CListCtrl* list = AsList(m_control);
        const int at = list->InsertItem(list->GetItemCount(), text);
        // The index returned is the one in m_rows, not the control's; item data is set only when
        // the insert succeeded.
        if (at >= 0) list->SetItemData(at, reinterpret_cast<DWORD_PTR>(value));
    } else if (m_kind == Kind::Combo) {
        CComboBox* combo = AsCombo(m_control);
        const int at = combo->AddString(text);
        if (at >= 0) combo->SetItemData(at, reinterpret_cast<DWORD_PTR>(value));
    }
    return row;
}

CString CDynamicValueList::GetRowText(int row) { return Valid(row) ? m_rows[row].text : CString(); }

CParamValueItem* CDynamicValueList::GetRowValue(int row) { return Valid(row) ? m_rows[row].value : nullptr; }

int CDynamicValueList::GetFirstSelectedRow() {
    // Only the first chosen value is looked for, even for a multi-valued item; with no choice the
    // result is -1.
    if (m_item->m_arrChosenValues.GetSize() == 0) return -1;
    const CParamValueItem* chosen = m_item->m_arrChosenValues[0];
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].value == chosen) return static_cast<int>(i);
    return -1;
}

void CDynamicValueList::Choose(CParamValueItem* value) {
    // Every earlier choice is dropped, so SelectRow on a multi-valued item leaves exactly one
    // chosen value.
    m_item->m_arrChosenValues.RemoveAll();
    if (value) m_item->m_arrChosenValues.Add(value);
    ShowChoice();
}

void CDynamicValueList::SelectRow(int row) {
    if (Valid(row)) Choose(m_rows[row].value);
}

void CDynamicValueList::DeselectRow(int row) {
    if (!Valid(row)) return;
    // Only the first matching chosen value is removed.
    for (int i = 0; i < m_item->m_arrChosenValues.GetSize(); ++i)
        if (m_item->m_arrChosenValues[i] == m_rows[row].value) {
            m_item->m_arrChosenValues.RemoveAt(i);
            break;
        }
    ShowChoice();
}

void CDynamicValueList::ShowChoice() {
    if (!m_control || !m_control->GetSafeHwnd()) return;
    // Combo boxes and check boxes show only this first chosen value; lists mark every chosen
    // value.
    const CParamValueItem* chosen = m_item->m_arrChosenValues.GetSize() ? m_item->m_arrChosenValues[0] : nullptr;
    switch (m_kind) {
    case Kind::List: {
        CListCtrl* list = AsList(m_control);
        for (int row = 0; row < list->GetItemCount(); ++row) {
            bool isChosen = false;
            for (int i = 0; i < m_item->m_arrChosenValues.GetSize(); ++i)
                isChosen = isChosen || reinterpret_cast<CParamValueItem*>(list->GetItemData(row)) == m_item->m_arrChosenValues[i];
            list->SetItemState(row, isChosen ? LVIS_SELECTED | LVIS_FOCUSED : 0, LVIS_SELECTED | LVIS_FOCUSED);
            if (isChosen) list->EnsureVisible(row, FALSE);
        }
        break;
    }
    case Kind::Combo: {
        CComboBox* combo = AsCombo(m_control);
        int entry = -1;
        // With no choice the loop does not run and entry stays -1, which clears the combo's
        // selection. If several entries hold the chosen record, the last one wins.
        for (int i = 0; i < combo->GetCount() && chosen; ++i)
            if (reinterpret_cast<CParamValueItem*>(combo->GetItemData(i)) == chosen) entry = i;
        combo->SetCurSel(entry);
        break;
    }
    case Kind::Check:
        // The caption names the chosen value, else the first one.
        if (chosen) m_control->SetWindowText(chosen->m_strValueName);
        else m_control->SetWindowText(m_item->m_arrValues.GetSize() ? m_item->m_arrValues[0]->m_strValueName : CString());
        break;
    default:
        break;  // radio buttons, edit boxes and buttons keep their caption and state
    }
}

BOOL CDynamicValueList::HasCheckBoxes() { return m_kind == Kind::List && m_item->m_bMultiValued; }

BOOL CDynamicValueList::GetCheck(int row) {
    // The result is FALSE for every kind except a multi-valued list, and also when the control has
    // no window.
    if (!HasCheckBoxes() || !m_control->GetSafeHwnd()) return FALSE;
    return AsList(m_control)->GetCheck(row);
}

void CDynamicValueList::SetCheck(int row, BOOL checked) {
    if (HasCheckBoxes() && m_control->GetSafeHwnd()) AsList(m_control)->SetCheck(row, checked);
}

void CDynamicValueList::Enable(BOOL enable) {
    // Without a window the call does nothing.
    if (m_control && m_control->GetSafeHwnd()) m_control->EnableWindow(enable);
}
