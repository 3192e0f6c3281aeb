// ADO's Connection over SQLite. A connection string names a provider and a file ("Data Source="
// or "DBQ="); every Access provider and driver name opens that file. A SQLite file opens directly;
// an Access file (Jet 3/4 or ACE, recognised by its header) is read through a SQLite copy made once
// in the user's cache and opened read-only. One connection serves one thread at a time; separate
// connections may be used on separate threads (the drawing search opens its own).
#pragma once

#include "platform/db/AdoTypes.h"
#include "platform/db/ComVariant.h"

namespace qv::db {
struct Session;
}

class Recordset;
using _RecordsetPtr = ComPtr<Recordset>;

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Raises _com_error when the file is missing, is neither SQLite nor Access, or is damaged.
    void Open(const CString& connectionString, const CString& userId, const CString& password, long options);
    void Close();
    long GetState() const;
    CString GetConnectionString() const { return m_connectionString; }

    _RecordsetPtr Execute(const CString& commandText, _variant_t* recordsAffected, long options);
    long BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    // The reads between these share one read transaction (see qv::db::Session); they nest, and
    // do nothing on a closed connection.
    void BeginReadBatch();
    void EndReadBatch();
    // adSchemaTables: one row per table (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE).
    _RecordsetPtr OpenSchema(SchemaEnum schema);

    // A deterministic SQL function name(text) of this connection's statements, answered by fn
    // (NULL stays NULL); a later call with the same name replaces it, with the same function too
    // it changes nothing (registering would expire the prepared statements). Lets a statement
    // compare against text the database stores encoded. Raises _com_error when the connection is
    // closed.
    using TextFunction = CString (*)(const CString& text);
    void CreateTextFunction(const char* name, TextFunction fn);

    // The statements run on this connection since it opened (0 when closed).
    long StatementsRun() const;

    // The open database, for the recordsets and commands of this layer.
    std::shared_ptr<qv::db::Session> Session() const;

private:
    std::shared_ptr<qv::db::Session> m_session;
    CString m_connectionString;
};

using _ConnectionPtr = ComPtr<Connection>;
