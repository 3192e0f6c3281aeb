// The open database behind a Connection, shared by the connection and every recordset it made so
// that a recordset stays readable after its connection object is released. Internal to platform/db.
#pragma once

#include "platform/base/CString.h"
#include "platform/db/ComVariant.h"

#include <memory>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Recordset;

namespace qv::db {

// One prepared statement; finalised when the holder goes.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Statement();
    Statement(Statement&& o) noexcept : m_stmt(o.m_stmt) { o.m_stmt = nullptr; }
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    void reset();

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// How a column's values come back: the variant type and ADO type of its declared type.
struct ColumnType {
    VARTYPE vt = VT_EMPTY;  // VT_EMPTY: no declared type, follow the stored value
    int adoType = 0;
    long definedSize = 0;
};
ColumnType ColumnTypeOfDeclared(const char* declared);

// Reads column i of the current row of stmt as a variant of the given type.
_variant_t ReadColumn(sqlite3_stmt* stmt, int i, VARTYPE vt);

struct Session {
    ~Session();
    sqlite3* db = nullptr;
    bool readOnly = false;
    CString path;    // the file named by the connection string
    CString source;  // the provider named by the connection string, the errors' source

    // Rewrites the Jet statement and prepares it; raises _com_error when the engine refuses it,
    // when text follows the statement, or when it would write to a read-only database.
    Statement Prepare(const CString& jetText) const;
    // Steps a statement that returns no rows to its end.
    void Run(const Statement& stmt) const;
    [[noreturn]] void Fail(HRESULT hr, const CString& description) const;
    [[noreturn]] void FailFromEngine() const;

    // Recordsets still reading from the engine. A statement that changes the schema cannot run
    // while one does, so before such a retry they read their remaining rows into memory.
    std::vector<Recordset*> readers;
    void ReleaseReaders() const;
};

}  // namespace qv::db
