// A query result in memory: one record of field names and any number of rows of text values.
// Plain container with value semantics: every read hands out a copy. A row may hold fewer
// values than there are fields; a value it lacks reads as empty text.
#pragma once

#include "data/CUIIValueRecord.h"

#include <vector>

class CUIIValueTable {
public:
    CUIIValueTable() = default;
    CUIIValueTable(const CUIIValueTable& other);
    CUIIValueTable& operator=(const CUIIValueTable& other);
    CUIIValueTable(CUIIValueTable&& other) noexcept;
    CUIIValueTable& operator=(CUIIValueTable&& other) noexcept;
    virtual ~CUIIValueTable() = default;

    // Field names and rows.
    void SetFieldNames(const CStringArray& names);
    void SetFieldNames(const CStringArray* names);
    void GetFieldNames(CStringArray& out) const;
    void GetFieldNames(CStringArray* out) const;
    CUIIValueRecord GetFieldRecord() const { return m_fields; }
    int GetFieldCount() const { return m_fields.GetSize(); }
    int GetRowCount() const { return m_count; }
    // Rows the table holds before it must grow, by the growth rule below. The rule is kept as the
    // table's reported capacity; the rows themselves live in storage that moves them when it
    // grows, so that reading a large result costs time in proportion to its rows.
    int GetCapacity() const { return m_capacity; }

    // out is emptied first, then receives the row when the index is valid.
    void GetRow(int row, CStringArray& out) const;
    // out is left untouched for a bad index.
    void GetRow(int row, CStringArray* out) const;
    CUIIValueRecord GetRowRecord(int row) const;
    // The number of values of a row (0 for a bad index), read without copying the row.
    int GetRowSize(int row) const { return ValidRow(row) ? m_rows[row].GetSize() : 0; }
    void AddRow(const CStringArray& values);
    void AddNonEmptyRow(const CStringArray& values);
    // The same, taking over the values' storage (the queries hand over each row they built).
    void AddRow(CStringArray&& values);
    void AddNonEmptyRow(CStringArray&& values);
    void SetRow(int row, const CStringArray& values);
    BOOL SetRowAt(int row, const CStringArray& values);
    void InsertRow(int row, const CStringArray& values);
    void InsertRow(int row, const CStringArray* values);
    void RemoveRow(int row);
    void RemoveAllRows();

    // Cells. GetValue finds the field without regard to case; the other lookups are exact.
    CString GetValue(const CString& field, int row) const;
    CString GetValue(int row, const CString& field) const { return GetValue(field, row); }
    CString GetValueAt(int row, int column) const;
    BOOL SetValue(const CString& field, int row, const CString& value);
    BOOL SetValue(int row, const CString& field, const CString& value) { return SetValue(field, row, value); }
    BOOL SetValueAt(int row, int column, const CString& value);

    // Rows keyed by their first value.
    BOOL ContainsKey(CString text) const;
    BOOL FindRowByKey(const CString& key, CStringArray& out) const;
    void SetRowByKey(const CString& key, const CStringArray& values);

    // Column conditions, exact and case-sensitive. A row that holds no value at the column
    // never matches and is never changed.
    int SelectWhere(CStringArray& out, const CString& resultField, const CString& whereField, const CString& match) const;
    CString LookupValue(const CString& resultField, const CString& whereField, const CString& match) const;
    void RemoveRowsWhere(const CString& value, int column);
    int ReplaceRowsWhere(const CStringArray& values, int column, const CString& match);
    void SetColumnValue(int column, const CString& value);
    void SetColumnValueWhereLast(int column, const CString& value, const CString& key);

    // Whole-table operations.
    void Sort(int column, BOOL descending);
    void Merge(const CUIIValueTable& other);
    void MoveColumnsToFront(const CStringArray& names);
    void AddRowFromMap(const CMapStringToString& map);

private:
    static constexpr int kGrowStep = 8;
    static constexpr int kMaxGrowth = 3276;

    void MakeRoom();
    int FieldIndex(const CString& field) const;
    bool ValidRow(int row) const { return row >= 0 && row < m_count; }

    CUIIValueRecord m_fields;
    std::vector<CUIIValueRecord> m_rows;  // the rows, m_rows.size() of them
    int m_capacity = 0;
    int m_count = 0;  // always m_rows.size()
};
