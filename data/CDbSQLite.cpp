/*
 * Wraps one SQLite connection handle. Open replaces any earlier handle. Each query method prepares
 * a CSqlStatement through Prepare, steps it and deletes it before returning. Query copies column
 * names and row texts into a CUIIValueTable and returns the row count, and QueryValues,
 * QueryValue, QueryMap and QueryFirstRowMap reshape that table. ExecRows goes through sqlite3_exec
 * instead of a prepared statement.
 */
#include "data/CDbSQLite.h"

#include <sqlite3.h>

CDbSQLite::~CDbSQLite() {
    if (m_db) sqlite3_close(m_db);
}

// m_path is stored even when opening fails. sqlite3_open16 usually hands back a handle even on
// failure, and m_db keeps it so that the next Open or the destructor closes it.
BOOL CDbSQLite::Open(const char16_t* path) {
    m_path = path;
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    return sqlite3_open16(path, &m_db) == SQLITE_OK;
}

CSqlStatement* CDbSQLite::Prepare(const char16_t* statement) { return new CSqlStatement(statement, m_db); }

BOOL CDbSQLite::ExecuteSql(const char16_t* statement) {
    CSqlStatement* stmt = Prepare(statement);
    const BOOL ok = stmt->Execute();
    delete stmt;
    return ok;
}

BOOL CDbSQLite::BeginTransaction() {
    m_transaction = u"begin";
    return ExecuteSql(m_transaction);
}

BOOL CDbSQLite::Commit() {
    m_transaction = u"commit";
    return ExecuteSql(m_transaction);
}

BOOL CDbSQLite::Rollback() {
    m_transaction = u"rollback";
    return ExecuteSql(m_transaction);
}

namespace {

// Callback of sqlite3_exec, called once per result row. A NULL cell becomes an empty string, and
// returning 0 lets sqlite3_exec go on to the next row.
int AppendRow(void* rows, int count, char** values, char**) {
    CStringArray row;
    for (int i = 0; i < count; ++i) row.Add(values[i] ? CString::FromUtf8(values[i]) : CString());
    static_cast<CArray<CStringArray>*>(rows)->Add(row);
    return 0;
}

}  // namespace

// rows is cleared first. sqlite3_exec runs every statement in the text, so the rows of each one
// are appended in turn.
BOOL CDbSQLite::ExecRows(const CString& statement, CArray<CStringArray>& rows) {
    rows.RemoveAll();
    const std::string utf8 = statement.ToUtf8();
    return sqlite3_exec(m_db, utf8.c_str(), AppendRow, &rows, nullptr) == SQLITE_OK;
}

int CDbSQLite::Query(const CString& statement, CUIIValueTable* table) {
    CSqlStatement* stmt = Prepare(statement);
    if (!stmt) return -1;
    const int columns = stmt->ColumnCount();
    // A statement without result columns ends here with 0 and is never stepped; ExecuteSql runs
    // such statements.
    if (columns == 0) {
        delete stmt;
        return 0;
    }
    CStringArray names;
    for (int i = 0; i < columns; ++i) names.Add(stmt->ColumnName(i));
    if (table) table->SetFieldNames(names);
    int count = 0;
    CStringArray row;
    while (stmt->NextRow()) {
        row.RemoveAll();
        for (int i = 0; i < columns; ++i) row.Add(stmt->ColumnText(i));
        if (table) table->AddRow(row);
        ++count;
    }
    delete stmt;
    return count;
}

// Column names come from the prepared statement without stepping it, so an empty table still
// yields its names.
BOOL CDbSQLite::GetColumnNames(CStringArray* out, const CString& table) {
    CString sql;
    sql.Format(u"select * from [%s]", table);
    CSqlStatement* stmt = Prepare(sql);
    if (!stmt) return FALSE;
    for (int i = 0; i < stmt->ColumnCount(); ++i)
        if (out) out->Add(stmt->ColumnName(i));
    delete stmt;
    return TRUE;
}

int CDbSQLite::QueryValues(const CString& statement, CStringArray* out) {
    CUIIValueTable table;
    const int result = Query(statement, &table);
    for (int r = 0; out && r < table.GetRowCount(); ++r) {
        const CUIIValueRecord row = table.GetRowRecord(r);
        for (int c = 0; c < row.GetSize(); ++c) out->Add(row.GetAt(c));
    }
    return result;
}

int CDbSQLite::QueryValue(const CString& statement, CString* out) {
    CStringArray values;
    const int result = QueryValues(statement, &values);
    // out takes the first cell of the first row and stays untouched when there are no rows.
    if (out && values.GetSize() > 0) *out = values[0];
    return result;
}

int CDbSQLite::QueryMap(const CString& statement, CMapStringToString* map) {
    CUIIValueTable table;
    const int result = Query(statement, &table);
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const CUIIValueRecord row = table.GetRowRecord(r);
        // On the first row without exactly two cells this returns -1, leaving the pairs already
        // set in map.
        if (row.GetSize() != 2) return -1;
        if (map) map->SetAt(row.GetAt(0), row.GetAt(1));
    }
    return result;
}

int CDbSQLite::QueryFirstRowMap(const CString& statement, CMapStringToString* map) {
    CUIIValueTable table;
    const int result = Query(statement, &table);
    const CUIIValueRecord fields = table.GetFieldRecord();
    const CUIIValueRecord row = table.GetRowRecord(0);
    if (table.GetRowCount() < 1 || row.GetSize() != fields.GetSize()) return -1;
    for (int i = 0; map && i < fields.GetSize(); ++i) map->SetAt(fields.GetAt(i), row.GetAt(i));
    return result;
}

const char16_t* CDbSQLite::GetErrorMessage() {
    const void* text = m_db ? sqlite3_errmsg16(m_db) : nullptr;
    m_lastError = text ? static_cast<const char16_t*>(text) : u"out of memory";
    return m_lastError;
}
