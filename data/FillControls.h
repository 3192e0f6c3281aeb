// Value tables shown in list boxes, combo boxes and list controls. The controls' own AddString,
// InsertColumn, InsertItem and SetItemText do the work, so no control header is needed here.
#pragma once

#include "data/CUIIValueTable.h"

// Every cell, row by row, as a string of the box.
template <class Box>
void AddCellsAsStrings(const CUIIValueTable& table, Box* box) {
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetRowRecord(r).GetSize(); ++c) box->AddString(table.GetValueAt(r, c));
}

// One left-aligned column per field, as wide as its header.
template <class ListCtrl>
void AddFieldColumns(const CUIIValueTable& table, ListCtrl* list) {
    const CUIIValueRecord fields = table.GetFieldRecord();
    for (int c = 0; c < fields.GetSize(); ++c) list->InsertColumn(c, fields[c], 0 /* LVCFMT_LEFT */, -1);
}

// Each row that holds values becomes an item at the end of the list, its values the sub-items.
template <class ListCtrl>
void AppendRows(const CUIIValueTable& table, ListCtrl* list) {
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const CUIIValueRecord row = table.GetRowRecord(r);
        if (row.GetSize() == 0) continue;
        const int item = list->InsertItem(list->GetItemCount(), row[0]);
        for (int c = 1; c < row.GetSize(); ++c) list->SetItemText(item, c, row[c]);
    }
}
