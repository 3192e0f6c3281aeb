/*
 * Wraps one sqlite3_stmt: the constructor prepares the text, the Bind methods fill parameters,
 * Execute or NextRow step it, and the Column methods read the current row. Callers count indexes
 * from 0, and binding shifts them by one because SQLite counts parameters from 1. Returned texts
 * live in m_buffer and stay valid only until the next method that writes it.
 */
#include "data/CSqlStatement.h"

#include "data/DbMessage.h"

#include <sqlite3.h>

CSqlStatement::CSqlStatement(const char16_t* statement, sqlite3* db) {
    // On failure m_stmt is set back to null; sqlite3_finalize accepts a null statement.
    if (sqlite3_prepare16(db, statement, -1, &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

CSqlStatement::~CSqlStatement() {
    if (m_stmt) sqlite3_finalize(m_stmt);
}

BOOL CSqlStatement::BindText(int index, const char16_t* text) {
    const int units = static_cast<int>(std::char_traits<char16_t>::length(text ? text : u""));
    // The length is given in bytes, two per unit. SQLITE_TRANSIENT makes SQLite copy the text, so
    // the caller's buffer may go after the call. A null text binds as empty.
    return sqlite3_bind_text16(m_stmt, index + 1, text ? text : u"", units * 2, SQLITE_TRANSIENT) == SQLITE_OK;
}

BOOL CSqlStatement::BindDouble(int index, double value) { return sqlite3_bind_double(m_stmt, index + 1, value) == SQLITE_OK; }
BOOL CSqlStatement::BindInt(int index, int value) { return sqlite3_bind_int(m_stmt, index + 1, value) == SQLITE_OK; }
BOOL CSqlStatement::BindNull(int index) { return sqlite3_bind_null(m_stmt, index + 1) == SQLITE_OK; }

BOOL CSqlStatement::Execute() {
    const int rc = sqlite3_step(m_stmt);
    switch (rc) {
    case SQLITE_BUSY: ShowDbMessage(u"SQLITE_BUSY", u"CSqlStatement::Execute"); return FALSE;
    case SQLITE_ERROR: ShowDbMessage(u"SQLITE_ERROR", u"CSqlStatement::Execute"); return FALSE;
    case SQLITE_MISUSE: ShowDbMessage(u"SQLITE_MISUSE", u"CSqlStatement::Execute"); return FALSE;
    // Only SQLITE_DONE counts as success, and it resets the statement so that it can run again; a
    // step that yields a row returns FALSE without a reset.
    case SQLITE_DONE: sqlite3_reset(m_stmt); return TRUE;
    default: return FALSE;
    }
}

BOOL CSqlStatement::NextRow() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return TRUE;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(m_stmt);
        return FALSE;
    }
    switch (rc) {
    case SQLITE_MISUSE: ShowDbMessage(u"CSqlStatement::NextRow SQLITE_MISUSE"); break;
    case SQLITE_BUSY: ShowDbMessage(u"CSqlStatement::NextRow SQLITE_BUSY"); break;
    case SQLITE_ERROR: ShowDbMessage(u"CSqlStatement::NextRow SQLITE_ERROR"); break;
    default: ShowDbMessage(u""); break;
    }
    return FALSE;
}

// Steps once and then resets, so the next NextRow starts from the first row again.
BOOL CSqlStatement::HasRow() {
    const int rc = sqlite3_step(m_stmt);
    sqlite3_reset(m_stmt);
    return rc == SQLITE_ROW;
}

BOOL CSqlStatement::Reset() {
    sqlite3_reset(m_stmt);
    return TRUE;
}

int CSqlStatement::ColumnCount() { return sqlite3_column_count(m_stmt); }

const char16_t* CSqlStatement::ColumnName(int index) {
    const void* name = sqlite3_column_name16(m_stmt, index);
    m_buffer = name ? static_cast<const char16_t*>(name) : u"";
    return m_buffer;
}

int CSqlStatement::ColumnType(int index) { return sqlite3_column_type(m_stmt, index); }

const char16_t* CSqlStatement::ColumnTypeName(int index) {
    switch (sqlite3_column_type(m_stmt, index)) {
    case 1: m_buffer = u"INTEGER"; break;
    case 2: m_buffer = u"FLOAT"; break;
    case 3: m_buffer = u"TEXT"; break;
    case 4: m_buffer = u"BLOBL"; break;
    case 5: m_buffer = u"NULL"; break;
    // Any other code leaves m_buffer as it was, so the text of the previous call comes back.
    default: break;
    }
    return m_buffer;
}

int CSqlStatement::ColumnInt(int index) { return sqlite3_column_int(m_stmt, index); }

const char16_t* CSqlStatement::ColumnText(int index) {
    const void* text = sqlite3_column_text16(m_stmt, index);
    // A NULL value prints as "(null)"; such a text, and a stored "(NULL)", read as empty.
    m_buffer = text ? static_cast<const char16_t*>(text) : u"(null)";
    if (m_buffer.CompareNoCase(u"(null)") == 0) m_buffer.Empty();
    return m_buffer;
}
