/*
 * Implements the connection on the SQLite engine. Open reads the provider and file from the
 * connection string with ConnectionValue and refuses the server providers. It then opens a SQLite
 * file read-write, or opens read-only the copy that ImportAccessFile makes of an Access file.
 * After that it checks the catalogue, records the text encoding, and adds jet_left and a temporary
 * MSysObjects view. The open database lives in a shared Session that Execute, OpenSchema and
 * CreateTextFunction work through; those calls raise _com_error through Session() when none is
 * open.
 */
#include "platform/db/AdoConnection.h"

#include "platform/db/AccessImport.h"
#include "platform/db/AdoRecordset.h"
#include "platform/db/DbFile.h"
#include "platform/db/DbSession.h"

#include <sqlite3.h>

#include <algorithm>
#include <string_view>

namespace {

// Connection string keys and values: "key=value;..."; a value may be quoted with ' or ".
CString ConnectionValue(const CString& text, std::initializer_list<const char16_t*> keys) {
    // i marks the start of the next key. Each branch below leaves j on the ';' that ends the
    // value, or at n, so i = j + 1 moves past it.
    int i = 0;
    const int n = text.GetLength();
    while (i < n) {
        int eq = text.Find(u'=', i);
        if (eq < 0) break;
        CString key = text.Mid(i, eq - i);
        key.Trim();
        int j = eq + 1;
        while (j < n && text[j] == u' ') ++j;
        CString value;
        // A quoted value runs to its matching quote rather than the first ';', so Data
        // Source='a;b' gives a;b. An unclosed quote runs to the end of the text, and anything
        // after the closing quote up to the ';' is dropped.
        if (j < n && (text[j] == u'\'' || text[j] == u'"')) {
            const char16_t q = text[j];
            int end = text.Find(q, j + 1);
            if (end < 0) end = n;
            value = text.Mid(j + 1, end - j - 1);
            j = end + 1;
            while (j < n && text[j] != u';') ++j;
        } else if (j < n && text[j] == u'{') {
            // A braced value keeps its braces and may hold ';': Driver={x;y} gives "{x;y}".
            int end = text.Find(u'}', j);
            if (end < 0) end = n;
            value = text.Mid(j, end - j + 1);
            j = end + 1;
            while (j < n && text[j] != u';') ++j;
        } else {
            int end = text.Find(u';', j);
            if (end < 0) end = n;
            value = text.Mid(j, end - j);
            j = end;
        }
        // Keys compare without case after trimming, and the first pair that matches any of the
        // given names wins. With both Data Source= and DBQ= present, the earlier one is used; a
        // missing key gives an empty string.
        for (const char16_t* k : keys)
            if (key.CompareNoCase(k) == 0) return value.Trim();
        i = j + 1;
    }
    return CString();
}

// jet_left(text, n) gives the first n UTF-16 code units of text, so a surrogate pair counts as
// two. NULL in either argument gives NULL, a negative n gives an error, and an n past the end
// gives the whole text: jet_left('abcdef', 3) is 'abc', and jet_left('ab', 9) is 'ab'.
void LeftFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const void* text = sqlite3_value_text16(argv[0]);
    // Read after sqlite3_value_text16, so the byte count is that of the UTF-16 form just produced.
    const int units = sqlite3_value_bytes16(argv[0]) / 2;
    int n = sqlite3_value_int(argv[1]);
    if (n < 0) {
        sqlite3_result_error(ctx, "Invalid procedure call", -1);
        return;
    }
    if (n > units) n = units;
    sqlite3_result_text16(ctx, text, n * 2, SQLITE_TRANSIENT);
}

// Every function of CreateTextFunction goes through here: the function pointer registered as user
// data is recovered and called on the argument as UTF-16. A NULL argument returns NULL without
// calling it.
void TextFunctionCall(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(argv[0]));
    const int units = sqlite3_value_bytes16(argv[0]) / 2;
    auto fn = reinterpret_cast<Connection::TextFunction>(sqlite3_user_data(ctx));
    // A null text pointer from the engine becomes an empty string instead of a read of units
    // characters.
    const CString result = fn(CString(text, text ? units : 0));
    // SQLITE_TRANSIENT makes the engine copy the text, since result is destroyed on return.
    sqlite3_result_text16(ctx, result.GetString(), result.GetLength() * 2, SQLITE_TRANSIENT);
}

}  // namespace

Connection::~Connection() = default;

void Connection::CreateTextFunction(const char* name, TextFunction fn) {
    auto session = Session();
    // The engine expires every prepared statement when a function is registered again: the same
    // function under the same name is left in place.
    void* const data = reinterpret_cast<void*>(fn);
    // Names are matched without case, as the engine matches SQL function names.
    auto known = std::find_if(session->textFunctions.begin(), session->textFunctions.end(),
                              [&](const auto& f) { return sqlite3_stricmp(f.first.c_str(), name) == 0; });
    if (known != session->textFunctions.end() && known->second == data) return;
    auto create = [&] {
        return sqlite3_create_function_v2(session->db, name, 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, reinterpret_cast<void*>(fn),
                                          TextFunctionCall, nullptr, nullptr, nullptr);
    };
    // A function cannot be replaced while recordsets still read from the engine: they read their
    // remaining rows first.
    int rc = create();
    if (rc == SQLITE_BUSY) {
        session->ReleaseReaders();
        rc = create();
    }
    if (rc != SQLITE_OK) session->FailFromEngine();
    // Updating the existing entry keeps one entry per name, so a later call with the same name and
    // function returns early.
    if (known != session->textFunctions.end()) known->second = data;
    else session->textFunctions.emplace_back(name, data);
}

void Connection::Open(const CString& connectionString, const CString& userId, const CString& password, long options) {
    // m_session is set only after every check has passed, so an Open that raises leaves the
    // connection closed instead of on the previous database.
    Close();
    const CString provider = ConnectionValue(connectionString, {u"Provider", u"Driver"});
    auto session = std::make_shared<qv::db::Session>();
    // The provider name becomes the error source of later errors; with none given, "Provider" is
    // used.
    session->source = provider.IsEmpty() ? CString(u"Provider") : provider;
    CString upper(provider);
    upper.MakeUpper();
    // Only the Access providers, the Access ODBC drivers and an empty provider name a file.
    if (upper.Find(u"SQLOLEDB") >= 0 || upper.Find(u"SQL SERVER") >= 0 || upper.Find(u"MSDAORA") >= 0 ||
        upper.Find(u"ORAOLEDB") >= 0)
        session->Fail(REGDB_E_CLASSNOTREG, u"Provider cannot be found. It may not be properly installed.");
    // Data Source= is the OLE DB form of the path and DBQ= the ODBC driver form.
    const CString path = ConnectionValue(connectionString, {u"Data Source", u"DBQ"});
    session->path = path;
    if (path.IsEmpty()) session->Fail(E_FAIL, u"Could not find file ''.");
    const CString file = qv::db::ResolveDbPath(path);
    // A SQLite file opens read-write; the Access copy is switched to read-only below.
    int flags = SQLITE_OPEN_READWRITE;
    CString engineFile = file;
    switch (qv::db::DetectDbFile(file)) {
    case qv::db::DbFileKind::Missing: session->Fail(E_FAIL, u"Could not find file '" + path + u"'.");
    case qv::db::DbFileKind::Unknown: session->Fail(E_FAIL, u"Unrecognized database format '" + path + u"'.");
    case qv::db::DbFileKind::SQLite: break;
    case qv::db::DbFileKind::Access:
        // Read through a copy of our own; the password only guards Access's own editor.
        engineFile = qv::db::ImportAccessFile(file, session->source);
        flags = SQLITE_OPEN_READONLY;
        break;
    }
    // sqlite3_open_v2 takes its file name as UTF-8.
    const std::string utf8 = engineFile.ToUtf8();
    sqlite3* db = nullptr;
    // A connection serves one thread at a time (see the header), so the engine need not lock it
    // around every call: without the lock each column read of a large result is a plain read.
    const int rc = sqlite3_open_v2(utf8.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    session->db = db;
    if (rc != SQLITE_OK) session->Fail(E_FAIL, u"Could not open file '" + path + u"'.");
    // A read-write open can fall back to read-only when the file is write-protected, so the flag
    // is read back from the engine rather than taken from flags.
    session->readOnly = sqlite3_db_readonly(db, "main") == 1;
    // Waits up to 2000 ms for another process's lock before a statement fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 2000);
    // A file that passes the header test can still be damaged; reading the catalogue finds that now
    // rather than in the first query.
    {
        sqlite3_stmt* probe = nullptr;
        int prc = sqlite3_prepare_v2(db, "SELECT count(*) FROM main.sqlite_master", -1, &probe, nullptr);
        if (prc == SQLITE_OK) prc = sqlite3_step(probe);
        sqlite3_finalize(probe);
        if (prc != SQLITE_ROW) session->Fail(E_FAIL, u"Unrecognized database format '" + path + u"'.");
    }
    {
        sqlite3_stmt* encoding = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA main.encoding", -1, &encoding, nullptr) == SQLITE_OK && sqlite3_step(encoding) == SQLITE_ROW)
            session->utf8Text = std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(encoding, 0))) == "UTF-8";
        sqlite3_finalize(encoding);
    }
    // Registered with two arguments and no user data; its result code is not checked.
    sqlite3_create_function_v2(db, "jet_left", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, nullptr, LeftFunction, nullptr,
                               nullptr, nullptr);
    // Jet's catalogue table, for the statements that list tables through it. It lives in the
    // connection's temporary schema, so the file itself is not touched.
    sqlite3_exec(db,
                 "CREATE TEMP VIEW MSysObjects AS "
                 "SELECT name AS Name, 1 AS Type, 0 AS Flags FROM main.sqlite_master "
                 "WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                 "UNION ALL SELECT name, 5, 0 FROM main.sqlite_master WHERE type = 'view'",
                 nullptr, nullptr, nullptr);
    m_session = std::move(session);
    m_connectionString = connectionString;
}

void Connection::Close() {
    // Only this connection's reference is dropped; the Session stays alive while any other
    // shared_ptr to it exists.
    m_session.reset();
}

long Connection::GetState() const { return m_session ? adStateOpen : adStateClosed; }

long Connection::StatementsRun() const { return m_session ? m_session->statementsRun : 0; }

std::shared_ptr<qv::db::Session> Connection::Session() const {
    if (!m_session) throw _com_error(ADO_E_OBJECTCLOSED, u"Operation is not allowed when the object is closed.", u"ADODB.Connection");
    return m_session;
}

// A statement with result columns is not stepped here: the recordset takes it and reads the rows
// itself, and recordsAffected is 0. Any other statement runs to completion and returns a closed
// recordset; options is not used.
_RecordsetPtr Connection::Execute(const CString& commandText, _variant_t* recordsAffected, long options) {
    auto session = Session();
    qv::db::Statement stmt = session->Prepare(commandText);
    _RecordsetPtr rs;
    rs.CreateInstance();
    if (sqlite3_column_count(stmt.get()) > 0) {
        rs->Attach(session, std::move(stmt));
        if (recordsAffected) *recordsAffected = _variant_t(0L);
        return rs;
    }
    session->Run(stmt);
    // sqlite3_changes counts the rows of the most recent completed INSERT, UPDATE or DELETE. After
    // a CREATE or BEGIN it still reports that earlier count.
    if (recordsAffected) *recordsAffected = _variant_t(static_cast<long>(sqlite3_changes(session->db)));
    return rs;
}

long Connection::BeginTrans() {
    // The engine rejects BEGIN inside an open transaction, so the nesting level returned is always
    // 1.
    Execute(u"BEGIN", nullptr, adCmdText);
    return 1;
}

void Connection::CommitTrans() { Execute(u"COMMIT", nullptr, adCmdText); }

void Connection::RollbackTrans() {
    auto session = Session();
    // The engine raises an error on ROLLBACK when no transaction is open, for example after it has
    // already rolled back on its own.
    if (sqlite3_get_autocommit(session->db)) return;  // nothing open: the engine already rolled back
    Execute(u"ROLLBACK", nullptr, adCmdText);
}

void Connection::BeginReadBatch() {
    if (m_session) m_session->BeginReadBatch();
}

void Connection::EndReadBatch() {
    if (m_session) m_session->EndReadBatch();
}

_RecordsetPtr Connection::OpenSchema(SchemaEnum schema) {
    auto session = Session();
    // Only adSchemaTables is served; every other schema raises E_NOTIMPL.
    if (schema != adSchemaTables) session->Fail(E_NOTIMPL, u"Object or provider is not capable of performing requested operation.");
    // TABLE_CATALOG and TABLE_SCHEMA are always NULL. The engine's own sqlite_ tables are left
    // out, and names sort in binary order, so "Zeta" comes before "alpha".
    qv::db::Statement stmt = session->Prepare(
        u"SELECT NULL AS TABLE_CATALOG, NULL AS TABLE_SCHEMA, name AS TABLE_NAME, "
        u"CASE type WHEN 'view' THEN 'VIEW' ELSE 'TABLE' END AS TABLE_TYPE FROM main.sqlite_master "
        u"WHERE type IN ('table', 'view') AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    _RecordsetPtr rs;
    rs.CreateInstance();
    rs->Attach(session, std::move(stmt));
    return rs;
}
