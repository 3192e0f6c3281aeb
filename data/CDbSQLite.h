// A SQLite database answering statements with value tables, beside CADOServer. Used on one thread.
#pragma once

#include "data/CSqlStatement.h"
#include "data/CUIIValueTable.h"
#include "platform/base/Collections.h"

struct sqlite3;

class CDbSQLite {
public:
    CDbSQLite() = default;
    virtual ~CDbSQLite();
    CDbSQLite(const CDbSQLite&) = delete;
    CDbSQLite& operator=(const CDbSQLite&) = delete;

    BOOL Open(const char16_t* path);
    // The caller owns the returned statement and must delete it; a statement that failed to
    // prepare is still returned.
    CSqlStatement* Prepare(const char16_t* statement);
    BOOL ExecuteSql(const char16_t* statement);
    BOOL ExecuteSql(const CString& statement) { return ExecuteSql(statement.GetString()); }
    BOOL BeginTransaction();
    BOOL Commit();
    BOOL Rollback();
    BOOL ExecRows(const CString& statement, CArray<CStringArray>& rows);
    // Returns the number of rows read; table may be null so that rows are only counted.
    int Query(const CString& statement, CUIIValueTable* table);
    BOOL GetColumnNames(CStringArray* out, const CString& table);
    int QueryValues(const CString& statement, CStringArray* out);
    int QueryValue(const CString& statement, CString* out);
    int QueryMap(const CString& statement, CMapStringToString* map);
    int QueryFirstRowMap(const CString& statement, CMapStringToString* map);
    template <class ListBox>
    int FillListBox(const CString& statement, ListBox* box);
    template <class ComboBox>
    int FillComboBox(const CString& statement, ComboBox* box) {
        return FillListBox(statement, box);
    }
    template <class ListCtrl>
    int FillListCtrl(const CString& statement, ListCtrl* list);
    // The returned text lives in m_lastError until the next call.
    const char16_t* GetErrorMessage();

private:
    CString m_lastError;
    sqlite3* m_db = nullptr;
    CString m_path;
    // Holds the text of the last begin, commit or rollback while it runs.
    CString m_transaction;
};

template <class ListBox>
int CDbSQLite::FillListBox(const CString& statement, ListBox* box) {
    // A null box gives -1 without running the query. Otherwise every cell, row by row, becomes its
    // own entry, so a two-column result of 3 rows adds 6 strings.
    if (!box) return -1;
    CUIIValueTable table;
    const int result = Query(statement, &table);
    for (int r = 0; r < table.GetRowCount(); ++r)
        for (int c = 0; c < table.GetRowRecord(r).GetSize(); ++c) box->AddString(table.GetValueAt(r, c));
    return result;
}

template <class ListCtrl>
int CDbSQLite::FillListCtrl(const CString& statement, ListCtrl* list) {
    if (!list) return -1;
    CUIIValueTable table;
    const int result = Query(statement, &table);
    const CUIIValueRecord fields = table.GetFieldRecord();
    // One list column per field name. Each row's first cell becomes the item and the rest its
    // subitems; rows without cells are skipped.
    for (int c = 0; c < fields.GetSize(); ++c) list->InsertColumn(c, fields.GetAt(c), 0 /* LVCFMT_LEFT */, -1);
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const CUIIValueRecord row = table.GetRowRecord(r);
        if (row.GetSize() == 0) continue;
        list->InsertItem(r, row.GetAt(0));
        for (int c = 1; c < row.GetSize(); ++c) list->SetItemText(r, c, row.GetAt(c));
    }
    return result;
}
