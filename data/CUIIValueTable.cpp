/*
 * Holds a query result as field names in m_fields and rows in m_rows. Every method that adds or
 * removes rows keeps m_count equal to their number. Rows need not be as wide as the field list:
 * readers check row and column and answer an empty text or FALSE outside them, and cell writers
 * never widen a row. Key methods match a row's first cell, and the Where methods match a chosen
 * column. Moves hand the rows over and leave the source empty.
 */
#include "data/CUIIValueTable.h"

#include "common/StringHelpers.h"

#include <algorithm>
#include <utility>
#include <vector>

CUIIValueTable::CUIIValueTable(const CUIIValueTable& other) { *this = other; }

CUIIValueTable& CUIIValueTable::operator=(const CUIIValueTable& other) {
    if (this == &other) return *this;
    m_fields = other.m_fields;
    // Storage is taken anew only when the rows do not fit, and then to exactly their count.
    if (m_capacity < other.m_count) m_capacity = other.m_count;
    m_rows = other.m_rows;
    m_count = other.m_count;
    return *this;
}

CUIIValueTable::CUIIValueTable(CUIIValueTable&& other) noexcept
    : m_fields(std::move(other.m_fields)), m_rows(std::move(other.m_rows)), m_capacity(other.m_capacity), m_count(other.m_count) {
    // A moved-from vector is only valid, not surely empty, so it is cleared to match the zeroed
    // count.
    other.m_rows.clear();
    other.m_capacity = 0;
    other.m_count = 0;
}

CUIIValueTable& CUIIValueTable::operator=(CUIIValueTable&& other) noexcept {
    if (this == &other) return *this;
    m_fields = std::move(other.m_fields);
    m_rows = std::move(other.m_rows);
    m_capacity = other.m_capacity;
    m_count = other.m_count;
    other.m_rows.clear();
    other.m_capacity = 0;
    other.m_count = 0;
    return *this;
}

// With the limits above, 8 full rows raise the capacity to 16, and 5,000 rows raise it to 8,276.
void CUIIValueTable::MakeRoom() {
    if (m_count < m_capacity) return;
    // Doubles while small, at least 8 and at most 3,276 rows at a time.
    m_capacity = m_count + std::max(kGrowStep, std::min(m_count, kMaxGrowth));
}

int CUIIValueTable::FieldIndex(const CString& field) const { return FindStringInArray(m_fields, field, TRUE); }

void CUIIValueTable::SetFieldNames(const CStringArray& names) { m_fields = names; }

void CUIIValueTable::SetFieldNames(const CStringArray* names) {
    if (names) SetFieldNames(*names);
}

void CUIIValueTable::GetFieldNames(CStringArray& out) const { out.Copy(m_fields); }

void CUIIValueTable::GetFieldNames(CStringArray* out) const {
    if (out) GetFieldNames(*out);
}

// out is emptied and its storage freed first, so an invalid row leaves it empty; the pointer form
// below leaves out as it was.
void CUIIValueTable::GetRow(int row, CStringArray& out) const {
    out.RemoveAll();
    out.FreeExtra();
    if (ValidRow(row)) out.Copy(m_rows[row]);
}

void CUIIValueTable::GetRow(int row, CStringArray* out) const {
    if (out && ValidRow(row)) out->Copy(m_rows[row]);
}

CUIIValueRecord CUIIValueTable::GetRowRecord(int row) const {
    return ValidRow(row) ? m_rows[row] : CUIIValueRecord();
}

void CUIIValueTable::AddRow(const CStringArray& values) {
    MakeRoom();
    m_rows.emplace_back(values);
    ++m_count;
}

void CUIIValueTable::AddNonEmptyRow(const CStringArray& values) {
    if (values.GetSize() > 0) AddRow(values);
}

void CUIIValueTable::AddRow(CStringArray&& values) {
    MakeRoom();
    m_rows.emplace_back(std::move(values));
    ++m_count;
}

void CUIIValueTable::AddNonEmptyRow(CStringArray&& values) {
    if (values.GetSize() > 0) AddRow(std::move(values));
}

// On an empty table the values are appended whatever row is given, so SetRow(5, v) makes row 0;
// otherwise an invalid row is ignored.
void CUIIValueTable::SetRow(int row, const CStringArray& values) {
    if (m_count == 0) {
        AddRow(values);
    } else if (ValidRow(row)) {
        m_rows[row] = values;
    }
}

BOOL CUIIValueTable::SetRowAt(int row, const CStringArray& values) {
    if (!ValidRow(row)) return FALSE;
    m_rows[row] = values;
    return TRUE;
}

void CUIIValueTable::InsertRow(int row, const CStringArray& values) {
    if (row < 0) return;
    if (row >= m_count) {
        AddRow(values);
        return;
    }
    // values may be one of our own rows: copy it before the rows move.
    CUIIValueRecord copy(values);
    MakeRoom();
    m_rows.insert(m_rows.begin() + row, std::move(copy));
    ++m_count;
}

void CUIIValueTable::InsertRow(int row, const CStringArray* values) {
    if (values) InsertRow(row, *values);
}

void CUIIValueTable::RemoveRow(int row) {
    if (!ValidRow(row)) return;
    m_rows.erase(m_rows.begin() + row);
    --m_count;
}

void CUIIValueTable::RemoveAllRows() {
    m_rows.clear();
    m_count = 0;
}

// An unknown field or row answers an empty text, the same as an empty cell.
CString CUIIValueTable::GetValue(const CString& field, int row) const {
    const int column = FindStringInArray(m_fields, field, FALSE);
    if (column < 0) return CString();
    return GetValueAt(row, column);
}

CString CUIIValueTable::GetValueAt(int row, int column) const {
    if (!ValidRow(row) || column < 0 || column >= m_rows[row].GetSize()) return CString();
    return m_rows[row][column];
}

BOOL CUIIValueTable::SetValue(const CString& field, int row, const CString& value) {
    const int column = FieldIndex(field);
    if (column < 0) return FALSE;
    return SetValueAt(row, column, value);
}

BOOL CUIIValueTable::SetValueAt(int row, int column, const CString& value) {
    if (!ValidRow(row) || column < 0 || column >= m_rows[row].GetSize()) return FALSE;
    m_rows[row].SetAt(column, value);
    return TRUE;
}

// Both sides are trimmed and upper-cased, so " abc" finds a row keyed "ABC ". text is taken by
// value, so the caller's string is untouched.
BOOL CUIIValueTable::ContainsKey(CString text) const {
    text.Trim();
    text.MakeUpper();
    for (int i = 0; i < m_count; ++i) {
        if (m_rows[i].GetSize() == 0) continue;
        CString key = m_rows[i][0];
        key.Trim();
        key.MakeUpper();
        if (key == text) return TRUE;
    }
    return FALSE;
}

// First cells are compared exactly. The first match is copied, and out is unchanged when nothing
// matches.
BOOL CUIIValueTable::FindRowByKey(const CString& key, CStringArray& out) const {
    for (int i = 0; i < m_count; ++i) {
        if (m_rows[i].GetSize() > 0 && m_rows[i][0] == key) {
            out.Copy(m_rows[i]);
            return TRUE;
        }
    }
    return FALSE;
}

void CUIIValueTable::SetRowByKey(const CString& key, const CStringArray& values) {
    for (int i = 0; i < m_count; ++i) {
        if (m_rows[i].GetSize() > 0 && m_rows[i][0] == key) {
            m_rows[i] = values;
            return;
        }
    }
    AddRow(values);
}

// out is appended to, not cleared, and the result is its whole size: with 2 strings already in out
// and 3 matching rows it returns 5. Rows too short for the where column are skipped; -1 when
// either field is unknown.
int CUIIValueTable::SelectWhere(CStringArray& out, const CString& resultField, const CString& whereField,
                                const CString& match) const {
    const int result = FieldIndex(resultField);
    const int where = FieldIndex(whereField);
    if (result < 0 || where < 0) return -1;
    for (int i = 0; i < m_count; ++i) {
        if (where < m_rows[i].GetSize() && m_rows[i][where] == match) out.Add(GetValueAt(i, result));
    }
    return out.GetSize();
}

CString CUIIValueTable::LookupValue(const CString& resultField, const CString& whereField, const CString& match) const {
    const int result = FieldIndex(resultField);
    const int where = FieldIndex(whereField);
    if (result < 0 || where < 0) return CString();
    for (int i = 0; i < m_count; ++i) {
        if (where < m_rows[i].GetSize() && m_rows[i][where] == match) return GetValueAt(i, result);
    }
    return CString();
}

// Kept rows slide forward in one pass and keep their order, and rows too short for column are
// kept. Rows A, B, A with value A leave just B.
void CUIIValueTable::RemoveRowsWhere(const CString& value, int column) {
    if (column < 0) return;
    int kept = 0;
    for (int i = 0; i < m_count; ++i) {
        const bool remove = column < m_rows[i].GetSize() && m_rows[i][column] == value;
        if (!remove) {
            if (kept != i) m_rows[kept] = std::move(m_rows[i]);
            ++kept;
        }
    }
    m_rows.resize(kept);
    m_count = kept;
}

int CUIIValueTable::ReplaceRowsWhere(const CStringArray& values, int column, const CString& match) {
    if (column < 0) return 0;
    // Copied first because values may be one of the rows it replaces.
    const CUIIValueRecord copy(values);
    int replaced = 0;
    for (int i = 0; i < m_count; ++i) {
        if (column < m_rows[i].GetSize() && m_rows[i][column] == match) {
            m_rows[i] = copy;
            ++replaced;
        }
    }
    return replaced;
}

void CUIIValueTable::SetColumnValue(int column, const CString& value) {
    if (column < 0) return;
    for (int i = 0; i < m_count; ++i)
        if (column < m_rows[i].GetSize()) m_rows[i].SetAt(column, value);
}

void CUIIValueTable::SetColumnValueWhereLast(int column, const CString& value, const CString& key) {
    if (column < 0) return;
    for (int i = 0; i < m_count; ++i) {
        CUIIValueRecord& row = m_rows[i];
        if (row.GetSize() > 0 && row[row.GetSize() - 1] == key && column < row.GetSize()) row.SetAt(column, value);
    }
}

// Exchange sort: for each position, every later row that sorts before the current occupant is
// swapped in, and rowI and key follow the new occupant. Ties never swap. A row too short for
// column is skipped both as occupant and as candidate, so it stays in place. Takes about n²/2
// comparisons.
void CUIIValueTable::Sort(int column, BOOL descending) {
    if (column < 0) return;
    for (int i = 0; i + 1 < m_count; ++i) {
        CUIIValueRecord rowI = m_rows[i];
        if (column >= rowI.GetSize()) continue;
        CString key = rowI[column];
        for (int j = i + 1; j < m_count; ++j) {
            CUIIValueRecord rowJ = m_rows[j];
            if (column >= rowJ.GetSize()) continue;
            const int order = CompareNatural(key, rowJ[column], FALSE);
            if ((!descending && order == 1) || (descending && order == -1)) {
                SetRowAt(i, rowJ);
                SetRowAt(j, rowI);
                rowI = rowJ;
                key = rowI[column];
            }
        }
    }
}

// The field names form a union, with the other table's new names after the current ones. Each of
// its rows is rebuilt in that order with empty text for missing fields, and rows already here are
// not widened. Fields [a,b] merged with [b,c] give [a,b,c], and its row (2,3) arrives as ("",2,3).
void CUIIValueTable::Merge(const CUIIValueTable& other) {
    CUIIValueRecord names = m_fields;
    for (int i = 0; i < other.m_fields.GetSize(); ++i)
        if (FindStringInArray(names, other.m_fields[i], TRUE) < 0) names.Add(other.m_fields[i]);
    m_fields = names;
    // other may be this table: take its rows before appending.
    const CUIIValueTable source(other);
    for (int r = 0; r < source.m_count; ++r) {
        CUIIValueRecord row;
        for (int f = 0; f < names.GetSize(); ++f) {
            const int column = FindStringInArray(source.m_fields, names[f], TRUE);
            row.Add(column < 0 ? CString() : source.GetValueAt(r, column));
        }
        AddRow(row);
    }
}

// Names that are not fields, and repeats, are dropped; the remaining fields follow in their old
// order, so fields [a,b,c] with names [c,x] become [c,a,b]. Rows are rebuilt to the full field
// width, and short ones are padded with empty text.
void CUIIValueTable::MoveColumnsToFront(const CStringArray& names) {
    CUIIValueRecord order;
    for (int i = 0; i < names.GetSize(); ++i)
        if (FieldIndex(names[i]) >= 0 && FindStringInArray(order, names[i], TRUE) < 0) order.Add(names[i]);
    for (int i = 0; i < m_fields.GetSize(); ++i)
        if (FindStringInArray(order, m_fields[i], TRUE) < 0) order.Add(m_fields[i]);
    std::vector<int> from;
    for (int i = 0; i < order.GetSize(); ++i) from.push_back(FieldIndex(order[i]));
    for (int r = 0; r < m_count; ++r) {
        CUIIValueRecord row;
        for (int column : from) row.Add(GetValueAt(r, column));
        m_rows[r] = row;
    }
    m_fields = order;
}

// Keys not yet among the fields are appended in the map's iteration order. The row then follows
// the field order, with empty text for fields absent from the map, and earlier rows are not
// widened.
void CUIIValueTable::AddRowFromMap(const CMapStringToString& map) {
    CString key, value;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        map.GetNextAssoc(pos, key, value);
        if (FieldIndex(key) < 0) m_fields.Add(key);
    }
    CUIIValueRecord row;
    for (int i = 0; i < m_fields.GetSize(); ++i) {
        CString v;
        row.Add(map.Lookup(m_fields[i], v) ? v : CString());
    }
    AddRow(row);
}
