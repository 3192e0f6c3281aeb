// ADO's Recordset over a SQLite statement: opened on the first row, read forward with MoveNext.
// Field values are variants typed by the columns' declared types.
#pragma once

#include "platform/db/AdoConnection.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/ComVariant.h"

#include <memory>
#include <vector>

namespace qv::db {
struct Session;
class Statement;
struct ColumnType;
}  // namespace qv::db

class Recordset;

// A field of the current row; used through `->` like ADO's FieldPtr.
class Field {
public:
    Field(const Recordset* rs, long index) : m_rs(rs), m_index(index) {}
    const Field* operator->() const { return this; }
    CString GetName() const;
    _variant_t GetValue() const;
    // The layer's own entry: the value's text into out's storage when it is text, a 32-bit
    // integer or NULL (empty), see qv::db::ReadColumnText; false, out untouched, for any other.
    bool ReadText(CString& out) const;
    DataTypeEnum GetType() const;
    long GetDefinedSize() const;

private:
    const Recordset* m_rs;
    long m_index;
};
using FieldPtr = Field;

class Fields {
public:
    explicit Fields(const Recordset* rs) : m_rs(rs) {}
    const Fields* operator->() const { return this; }
    long GetCount() const;
    // By position (an integer variant) or by name, ignoring case.
    Field GetItem(const _variant_t& index) const;

private:
    const Recordset* m_rs;
};
using FieldsPtr = Fields;

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // source: a statement (adCmdText, adCmdUnspecified, adCmdUnknown) or a table name (adCmdTable).
    void Open(const CString& source, const _ConnectionPtr& activeConnection, CursorTypeEnum cursorType,
              LockTypeEnum lockType, long options);
    void Close();
    long GetState() const;
    Fields GetFields() const;
    _variant_t GetCollect(const _variant_t& index) const;
    bool GetEndOfFile() const;
    bool GetadoEOF() const { return GetEndOfFile(); }
    void MoveNext();

    // The layer's own entries: a recordset over a statement prepared on a session; and reading
    // the remaining rows into memory, which lets the statement go.
    void Attach(std::shared_ptr<qv::db::Session> session, qv::db::Statement stmt);
    void Buffer();

private:
    friend class Field;
    friend class Fields;
    struct Column;
    long IndexOf(const _variant_t& index) const;
    void Step();
    void ReadColumns();
    void Unregister();
    void RequireOpen() const;

    std::shared_ptr<qv::db::Session> m_session;
    std::unique_ptr<qv::db::Statement> m_stmt;
    std::vector<Column> m_columns;
    std::vector<std::vector<_variant_t>> m_buffered;  // rows read ahead by Buffer()
    size_t m_next = 0;                                 // the buffered row now current
    bool m_isBuffered = false;
    bool m_open = false;
    bool m_eof = true;
};
