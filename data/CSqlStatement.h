// A prepared SQLite statement with parameter binding, stepping and column access. Parameter and
// column indexes count from 0. Used on one thread with its CDbSQLite.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct sqlite3;
struct sqlite3_stmt;

class CSqlStatement {
public:
    CSqlStatement(const char16_t* statement, sqlite3* db);
    virtual ~CSqlStatement();
    CSqlStatement(const CSqlStatement&) = delete;
    CSqlStatement& operator=(const CSqlStatement&) = delete;

    BOOL BindText(int index, const char16_t* text);
    BOOL BindDouble(int index, double value);
    BOOL BindInt(int index, int value);
    BOOL BindNull(int index);
    BOOL Execute();
    BOOL NextRow();
    BOOL HasRow();
    BOOL Reset();
    int ColumnCount();
    const char16_t* ColumnName(int index);
    int ColumnType(int index);
    const char16_t* ColumnTypeName(int index);
    int ColumnInt(int index);
    const char16_t* ColumnText(int index);

private:
    sqlite3_stmt* m_stmt = nullptr;
    CString m_buffer;
};
