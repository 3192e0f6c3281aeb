/*
 * CADOServer is the program's single database gateway. With Mode 1 it runs statements on a local
 * ADO connection; with Mode 0 the calls that check Mode go to a CWebADO remote backend built from
 * WebIniPath. Query reads every cell as trimmed text into a CUIIValueTable, and QueryValues,
 * QueryValue, QueryFirstRow, QueryMap and QueryFirstRowMap all build on it. COM errors are caught,
 * formatted into LastError, and answered with 0 or -1 rather than thrown. Local statements need
 * Open or AttachConnection first, read batches nest through a depth counter, and the schema
 * helpers compose SQL text and run it through Execute or the connection.
 */
#include "data/CADOServer.h"

#include "data/CWebADO.h"
#include "data/DbMessage.h"
#include "data/ProductSchema.h"
#include "platform/db/AccessImport.h"

#include <cstdint>
#include <utility>
#include <vector>

// The one instance the rest of the program reaches; it starts in Mode 1 with no connection.
CADOServer g_adoServer;

namespace {

// Shown in a message box by the local-mode calls that find no connection object at all.
const char16_t* const kNotConnected = u"数据库没有正常连接...";

}  // namespace

namespace {

// "%d" of a 32-bit integer, without the general formatter: ids are most of what queries return.
CString Decimal(long long v) {
    // Digits are written backwards from the buffer's end, and 24 places hold any 64-bit magnitude
    // plus a sign. Example: -305 gives u=305, then '5', '0', '3' right to left, then '-', so the
    // result is "-305" of length 4.
    char16_t buffer[24];
    char16_t* end = buffer + 24;
    char16_t* p = end;
    const bool negative = v < 0;
    // The magnitude is negated in unsigned arithmetic, so the most negative value does not
    // overflow.
    unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // A do-while loop, so that zero still writes the single digit "0".
    do {
        *--p = static_cast<char16_t>(u'0' + u % 10);
        u /= 10;
    } while (u);
    if (negative) *--p = u'-';
    return CString(p, static_cast<int>(end - p));
}

// The statement's rows, read forward only, with its columns and their names.
_RecordsetPtr OpenForReading(const CString& statement, const _ConnectionPtr& connection, CStringArray& names,
                             std::vector<Field>& columns) {
    // The Field objects are fetched once here, so the row loop never looks a column up again.
    // Names are appended to the caller's array in column order.
    _RecordsetPtr rs;
    rs.CreateInstance();
    rs->Open(statement, connection, adOpenDynamic, adLockReadOnly, adCmdUnspecified);
    const Fields fields = rs->GetFields();
    const long n = fields->GetCount();
    columns.reserve(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        columns.push_back(fields->GetItem(_variant_t(i)));
        names.Add(columns.back()->GetName());
    }
    return rs;
}

}  // namespace

// Two-byte and four-byte integers go through Decimal, reals get six decimals, dates become
// year-month-day plus time, and booleans become 1 or 0. Every other kind gives an empty string,
// and the result is always trimmed at both ends.
CString VariantToText(const _variant_t& v) {
    CString text;
    switch (v.vt) {
    case VT_I2: return Decimal(v.iVal);
    case VT_I4: return Decimal(v.lVal);
    case VT_R4: text.Format(u"%f", static_cast<double>(v.fltVal)); break;
    case VT_R8: text.Format(u"%f", v.dblVal); break;
    case VT_DATE: {
        SYSTEMTIME st;
        // When the date cannot be converted, the text stays empty.
        if (VariantTimeToSystemTime(v.date, &st))
            text.Format(u"%4d-%02d-%02d %d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
        break;
    }
    case VT_BSTR: text = v.bstrVal; break;
    case VT_BOOL: text = v.boolVal == VARIANT_TRUE ? u"1" : u"0"; break;
    // Written from the low 32 bits, as the "%d" and "%ld" of a 32-bit long do.
    case VT_DECIMAL: text.Format(u"%d", static_cast<std::int32_t>(static_cast<std::uint32_t>(DecimalToInt64(v.decVal)))); break;
    // Example of the low-32-bit rule: 4294967297 is written as "1", and 4294967295 as "-1".
    case VT_I8: text.Format(u"%ld", static_cast<std::int32_t>(static_cast<std::uint32_t>(v.llVal))); break;
    default: break;  // empty, NULL, currency, bytes, errors, arrays
    }
    text.Trim();
    return text;
}

namespace {

// VariantToText of a value no longer needed: its text is taken over rather than copied.
CString TakeText(_variant_t&& v) {
    // Only a string variant is taken over. Any other kind goes through VariantToText, so both
    // paths give the same trimmed text.
    if (v.vt != VT_BSTR) return VariantToText(v);
    CString text = std::move(v.bstrVal);
    text.Trim();
    return text;
}

}  // namespace

// Connected stays 0 until Open or AttachConnection succeeds.
CADOServer::CADOServer() : Mode(1), Connected(0) {}

CADOServer::~CADOServer() { Close(); }

// The code is printed as eight hex digits of its 32-bit value. The statement is empty for most
// callers; ExecuteBatch passes the statement that failed.
CString CADOServer::GetErrorText(const _com_error& error, CString statement) {
    CString text;
    text.Format(u"Error:\n\tCode = %08lx\n\tCode meaning = %s\n\tSource = %s\n\tDescription = %s\n\tSQL = %s\n",
                static_cast<unsigned long>(static_cast<std::uint32_t>(error.Error())), error.ErrorMessage(), error.Source(),
                error.Description(), statement);
    return text;
}

// The static initializer runs the two database-layer registrations once, on the first Open, before
// any connection is attempted.
int CADOServer::Open(CString connectionString) {
    // An Access catalogue is read through a copy that gets the indexes our statements expect; the
    // columns its import leaves empty are told in the database layer's message box.
    static const bool importSet = (qv::db::SetProductIndexScript(ProductSchemaText()),
                                   qv::db::SetAccessImportNotice([](const CString& text) { ShowDbMessage(text); }), true);
    (void)importSet;
    // On failure LastError gets the reason and Connected is 0, while the created connection object
    // stays in DbConnection.
    DbConnection.CreateInstance();
    try {
        DbConnection->Open(connectionString, u"", u"", 0);
        Connected = 1;
        return 1;
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
        Connected = 0;
        return 0;
    }
}

// The four connection strings (two OLE DB providers, then two ODBC drivers) are tried in order,
// and the first that opens wins. Each failure overwrites LastError, so when all four fail it
// describes the last attempt.
int CADOServer::OpenAccessDb(CString path, CString password) {
    const CString strings[] = {
        u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + u";Persist Security Info=False;Jet OLEDB:Database Password=" + password,
        u"DRIVER={Microsoft Access Driver (*.mdb)};DBQ=" + path + u";UID=sa;PWD=" + password,
        u"DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=" + path + u";UID=sa;PWD=" + password,
        u"Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + path + u";Jet OLEDB:Database Password=" + password,
    };
    for (const CString& s : strings)
        if (Open(s)) return 1;
    return 0;
}

int CADOServer::Close() {
    // Without a connection this does nothing. An error from Close is recorded, but the state is
    // reset anyway, so the result is 1 in every case.
    if (DbConnection == nullptr) return 1;
    try {
        DbConnection->Close();
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
    }
    Connected = 0;
    DbConnection = nullptr;
    // The result set kept by the last Execute is released with the connection.
    LastRecordset = nullptr;
    return 1;
}

// A connection opened elsewhere is adopted. The held one is closed first only when Connected is 1,
// and the result is always 1.
int CADOServer::AttachConnection(_ConnectionPtr connection) {
    if (DbConnection != nullptr && Connected == 1) {
        DbConnection->Close();
        DbConnection = nullptr;
    }
    DbConnection = connection;
    Connected = 1;
    return 1;
}

// Runs a statement without reading rows; locally its result set is kept in LastRecordset. Returns
// 1 on success, and 0 when there is no connection or the statement throws.
int CADOServer::Execute(CString statement) {
    if (Mode == 0) {
        // A fresh CWebADO is built for each call, and its error text replaces LastError even when
        // the call succeeds.
        CWebADO web(WebIniPath);
        const int result = web.Execute(statement);
        LastError = web.ErrorText;
        return result;
    }
    if (DbConnection == nullptr) {
        ShowDbMessage(kNotConnected);
        return 0;
    }
    _CommandPtr command;
    command.CreateInstance();
    command->PutRefActiveConnection(DbConnection);
    command->PutCommandText(statement);
    command->PutCommandType(adCmdText);
    try {
        LastRecordset = command->Execute(nullptr, nullptr, adCmdUnknown);
        return 1;
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
        return 0;
    }
}

// All statements run in one transaction, and empty strings are skipped. The first failure rolls
// everything back. Example: {"A", "", "B"} with B failing leaves no effect of A, and LastError
// names B's SQL.
int CADOServer::ExecuteBatch(CStringArray& statements) {
    // Beginning the transaction on a closed or missing connection fails like any other step, so
    // that the caller gets 0 and the reason rather than an exception of its own to catch.
    try {
        DbConnection->BeginTrans();
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
        return 0;
    }
    _CommandPtr command;
    command.CreateInstance();
    command->PutRefActiveConnection(DbConnection);
    command->PutCommandType(adCmdText);
    CString current;
    try {
        for (int i = 0; i < statements.GetSize(); ++i) {
            current = statements[i];
            if (current.IsEmpty()) continue;
            command->PutCommandText(current);
            command->Execute(nullptr, nullptr, adCmdText);
        }
        // Emptied so that a failure of CommitTrans is reported without naming a statement.
        current.Empty();
        DbConnection->CommitTrans();
        return 1;
    } catch (const _com_error& e) {
        // A failing rollback is swallowed, so the reported error stays the one that stopped the
        // batch.
        try {
            DbConnection->RollbackTrans();
        } catch (const _com_error&) {
        }
        LastError = GetErrorText(e, current);
        return 0;
    }
}

// parameters is handed to the procedure as its argument variant. The returned record set is
// released at once, and only success or failure is reported.
int CADOServer::ExecuteProcedure(CString procedure, _variant_t parameters) {
    if (DbConnection == nullptr) {
        ShowDbMessage(kNotConnected);
        return 0;
    }
    _CommandPtr command;
    command.CreateInstance();
    command->PutRefActiveConnection(DbConnection);
    command->PutCommandText(procedure);
    command->PutCommandType(adCmdStoredProc);
    try {
        _variant_t affected(0, VT_INT);
        _RecordsetPtr rs = command->Execute(&affected, &parameters, adCmdStoredProc);
        rs = nullptr;
        return 1;
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
        return 0;
    }
}

// The depth counts every call, even when no batch starts (remote mode or no connection), so each
// EndReadBatch still pairs with a begin. Only the step from 0 to 1 begins a batch. The connection
// used is kept so the end reaches the same one even if DbConnection changes meanwhile.
void CADOServer::BeginReadBatch() {
    if (m_readBatchDepth++ > 0 || Mode != 1 || DbConnection == nullptr) return;
    m_readBatchConnection = DbConnection;
    m_readBatchConnection->BeginReadBatch();
}

void CADOServer::EndReadBatch() {
    // An unmatched end at depth 0 is ignored instead of driving the depth negative.
    if (m_readBatchDepth == 0 || --m_readBatchDepth > 0) return;
    if (m_readBatchConnection != nullptr) m_readBatchConnection->EndReadBatch();
    m_readBatchConnection = nullptr;
}

// Returns the number of rows, or -1 when the statement fails.
int CADOServer::Query(CString statement, CUIIValueTable& table) {
    if (Mode == 0) {
        CWebADO web(WebIniPath);
        const int result = web.Query(statement, &table);
        LastError = web.ErrorText;
        return result;
    }
    // Each row is handed over whole and moved into the table: its texts are never copied.
    CStringArray names;
    const int count = QueryEachRow(statement, names, [&table](CStringArray& row) { table.AddRow(std::move(row)); });
    // The names are known once the statement is open, even when a later row fails.
    if (count >= 0 || names.GetSize() > 0) table.SetFieldNames(names);
    return count;
}

// fields is cleared and then filled with the column names as soon as the statement opens. onRow
// gets one array per row and may move the strings out of it.
int CADOServer::QueryEachRow(CString statement, CStringArray& fields, const std::function<void(CStringArray& row)>& onRow) {
    fields.RemoveAll();
    if (Mode == 0) {
        // The remote backend answers with the whole result at once.
        CUIIValueTable table;
        // In Mode 0, Query goes straight to CWebADO, so this does not recurse back into
        // QueryEachRow.
        const int result = Query(statement, table);
        table.GetFieldNames(fields);
        CStringArray row;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            table.GetRow(r, row);
            onRow(row);
        }
        return result;
    }
    int count = 0;
    try {
        std::vector<Field> columns;
        _RecordsetPtr rs = OpenForReading(statement, DbConnection, fields, columns);
        const long n = static_cast<long>(columns.size());
        CStringArray row;
        while (!rs->GetEndOfFile()) {
            // SetSize restores the row's length after the callback may have moved its strings
            // away.
            row.SetSize(static_cast<int>(n));
            for (long i = 0; i < n; ++i) {
                // Texts and integers go straight into the row's strings, which keep their room
                // from row to row; other values take the variant's way.
                CString& text = row[static_cast<int>(i)];
                const Field& field = columns[static_cast<size_t>(i)];
                // ReadText fills the string directly when it can; otherwise the cell's variant is
                // read and its text taken.
                if (field.ReadText(text)) text.Trim();
                else text = TakeText(field.GetValue());
            }
            if (n > 0) onRow(row);
            rs->MoveNext();
            // Rows are counted even when the statement has no columns and onRow is never called.
            ++count;
        }
        rs->Close();
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
        // Rows already handed to onRow stay with the caller. Query still sets the column names,
        // because fields was filled at open.
        return -1;
    }
    return count;
}

// Every cell of every row is appended, row by row, after what out already holds. Example: two rows
// of two columns into an array of one leaves it with five strings.
int CADOServer::QueryValues(CString statement, CStringArray* out) {
    CUIIValueTable table;
    const int result = Query(statement, table);
    // With a null out the statement still runs and its count is returned.
    if (!out) return result;
    // Read in place, into room made once: a search reads many thousand ids this way.
    int count = 0;
    for (int r = 0; r < table.GetRowCount(); ++r) count += table.GetRowSize(r);
    int at = out->GetSize();
    out->SetSize(at + count);
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const int columns = table.GetRowSize(r);
        for (int c = 0; c < columns; ++c) (*out)[at++] = table.GetValueAt(r, c);
    }
    return result;
}

// out keeps its previous text when no cell came back.
int CADOServer::QueryValue(CString statement, CString* out) {
    CStringArray values;
    const int result = QueryValues(statement, &values);
    if (out && values.GetSize() > 0) *out = values[0];
    return result;
}

// Pairs each column name with the first row's cell, both converted by ToAnsi, and appends the
// pairs to out. Returns -1 when there is no row or the row's width differs from the names.
int CADOServer::QueryFirstRow(CString statement, std::vector<std::pair<std::string, std::string>>& out) {
    CUIIValueTable table;
    const int result = Query(statement, table);
    const CUIIValueRecord fields = table.GetFieldRecord();
    const CUIIValueRecord row = table.GetRowRecord(0);
    if (table.GetRowCount() < 1 || row.GetSize() != fields.GetSize()) return -1;
    for (int i = 0; i < fields.GetSize(); ++i) out.emplace_back(fields.GetAt(i).ToAnsi(), row.GetAt(i).ToAnsi());
    return result;
}

// Each row must have exactly two cells, a key then a value, and a duplicate key keeps its last
// value. A row of any other width returns -1, after the earlier rows were already entered.
int CADOServer::QueryMap(CString statement, CMapStringToString* map) {
    CUIIValueTable table;
    const int result = Query(statement, table);
    for (int r = 0; r < table.GetRowCount(); ++r) {
        const CUIIValueRecord row = table.GetRowRecord(r);
        if (row.GetSize() != 2) return -1;
        if (map) map->SetAt(row.GetAt(0), row.GetAt(1));
    }
    return result;
}

// Same checks as QueryFirstRow, but the names map to the cells; a null map runs only the checks.
int CADOServer::QueryFirstRowMap(CString statement, CMapStringToString* map) {
    CUIIValueTable table;
    const int result = Query(statement, table);
    const CUIIValueRecord fields = table.GetFieldRecord();
    const CUIIValueRecord row = table.GetRowRecord(0);
    if (table.GetRowCount() < 1 || row.GetSize() != fields.GetSize()) return -1;
    for (int i = 0; i < fields.GetSize(); ++i)
        if (map) map->SetAt(fields.GetAt(i), row.GetAt(i));
    return result;
}

// Returns the size of the array used, which includes names out held before the call. An error
// midway is recorded, and the names read so far still count.
int CADOServer::ListTables(CStringArray* out) {
    if (Mode == 0) {
        CWebADO web(WebIniPath);
        const int result = web.GetTableNames(out);
        LastError = web.ErrorText;
        return result;
    }
    if (DbConnection == nullptr) {
        ShowDbMessage(kNotConnected);
        return -1;
    }
    CStringArray local;
    CStringArray& names = out ? *out : local;
    try {
        _RecordsetPtr rs = DbConnection->OpenSchema(adSchemaTables);
        while (!rs->GetEndOfFile()) {
            CString name = VariantToText(rs->GetFields()->GetItem(_variant_t(u"TABLE_NAME"))->GetValue());
            names.Add(name.Trim());
            rs->MoveNext();
        }
        rs->Close();
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
    }
    return names.GetSize();
}

// Compares case-insensitively with every table name, so "orders" matches "Orders".
int CADOServer::TableExists(CString name, CString type) {
    CStringArray names;
    ListTables(&names);
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i].CompareNoCase(name) == 0) return TRUE;
    return FALSE;
}

// Gives FALSE when the target already exists or the source is missing; otherwise a select-into
// copies the structure and the rows.
int CADOServer::CopyTable(CString newTable, CString sourceTable) {
    if (TableExists(newTable, u"TABLE") || !TableExists(sourceTable, u"TABLE")) return FALSE;
    CString sql;
    sql.Format(u"select * into %s from %s", newTable, sourceTable);
    return Execute(sql);
}

// One definition ending in a comma is built per column of the three known kinds, and other kinds
// are skipped. The last comma becomes the closing parenthesis. Example: id adInteger key and name
// adVarChar 20 nullable give "CREATE TABLE t (id int PRIMARY KEY,name VarChar (20) NULL)".
int CADOServer::CreateTable(CString table, CArray<CColumnInfo>* columns) {
    if (TableExists(table, u"TABLE")) return FALSE;
    CString sql;
    sql.Format(u"CREATE TABLE %s (", table);
    for (int i = 0; columns && i < columns->GetSize(); ++i) {
        const CColumnInfo& c = columns->GetAt(i);
        CString def;
        if (c.m_strType == u"adVarChar" || c.m_strType == u"adVarWChar") def.Format(u"%s %s (%d) ", c.m_strName, u"VarChar", c.m_nLength);
        else if (c.m_strType == u"adInteger") def.Format(u"%s int ", c.m_strName);
        else if (c.m_strType == u"adDouble") def.Format(u"%s float ", c.m_strName);
        else continue;
        def += c.m_bPrimaryKey ? u"PRIMARY KEY," : c.m_bNullable ? u"NULL," : u"NOT NULL,";
        sql += def;
    }
    sql.SetAt(sql.GetLength() - 1, u')');
    return Execute(sql) ? TRUE : FALSE;
}

// Execute's result is not passed on; the result is always 1, and a failure shows only in
// LastError.
int CADOServer::DropTable(CString table) {
    CString sql;
    sql.Format(u"DROP TABLE %s", table);
    Execute(sql);
    return 1;
}

int CADOServer::DropTables(CStringArray& tables) {
    for (int i = 0; i < tables.GetSize(); ++i) DropTable(tables[i]);
    return 1;
}

int CADOServer::DropTables(CString, CStringArray& tables) { return DropTables(tables); }

int CADOServer::DropColumn(CString table, CString column) {
    CString sql;
    sql.Format(u"ALTER TABLE %s DROP %s", table, column);
    Execute(sql);
    return 1;
}

int CADOServer::AddColumn(CString table, CColumnInfo column) {
    // A text column carries its length; the other kinds get the engine's type of that kind.
    CString sql;
    if (column.m_strType == u"adVarChar" || column.m_strType == u"adVarWChar")
        sql.Format(u"ALTER TABLE %s ADD %s %s(%d)", table, column.m_strName, u"VARCHAR", column.m_nLength);
    else if (column.m_strType == u"adInteger")
        sql.Format(u"ALTER TABLE %s ADD %s INTEGER", table, column.m_strName);
    else if (column.m_strType == u"adDouble")
        sql.Format(u"ALTER TABLE %s ADD %s DOUBLE", table, column.m_strName);
    else if (column.m_strType == u"adDate")
        sql.Format(u"ALTER TABLE %s ADD %s DATETIME", table, column.m_strName);
    else
        sql.Format(u"ALTER TABLE %s ADD %s", table, column.m_strName);
    // Returns Execute's 1 on success or 0 on failure.
    return Execute(sql);
}

// A failing column does not stop the others, and the result is always 1.
int CADOServer::AddColumns(CString table, CArray<CColumnInfo>* columns) {
    for (int i = 0; columns && i < columns->GetSize(); ++i) AddColumn(table, columns->GetAt(i));
    return 1;
}

// Remotely the backend lists the fields. Locally the table is opened directly, and errors are only
// recorded in LastError, so the result is always 1.
int CADOServer::GetColumns(CString table, CArray<CColumnInfo>* columns) {
    if (Mode == 0) {
        CWebADO web(WebIniPath);
        const int result = web.GetTableFields(table, columns);
        LastError = web.ErrorText;
        return result;
    }
    try {
        _RecordsetPtr rs;
        rs.CreateInstance();
        rs->Open(table, DbConnection, adOpenDynamic, adLockReadOnly, adCmdTable);
        const Fields fields = rs->GetFields();
        for (long i = 0; i < fields->GetCount(); ++i) {
            const Field f = fields->GetItem(_variant_t(i));
            CColumnInfo info;
            info.m_strName = f->GetName().Trim();
            // The provider's type codes fall into four groups named as the other column helpers
            // name them; a code in no group leaves the type empty.
            switch (static_cast<int>(f->GetType())) {
            case 2:
            case 3:
            case 20:
            case 131: info.m_strType = u"adInteger"; break;
            case 4:
            case 5: info.m_strType = u"adDouble"; break;
            case 7: info.m_strType = u"adDate"; break;
            case 130:
            case 200:
            case 202: info.m_strType = u"adVarChar"; break;
            default: break;
            }
            info.m_nLength = static_cast<int>(f->GetDefinedSize());
            // Nullability and keys are not read from the field, so every column is reported
            // nullable and not a key.
            info.m_bNullable = 1;
            info.m_bPrimaryKey = 0;
            if (columns) columns->Add(info);
        }
        rs->Close();
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
    }
    return 1;
}

// Remotely, a catalogue view of column names is asked first. If it adds nothing, the names come
// from a one-row select, and 0 is returned when that query gives no row. Locally the one-row
// select's field names are used, and the result is always 1.
int CADOServer::GetColumnNames(CStringArray& out, CString table) {
    if (Mode == 0) {
        CWebADO web(WebIniPath);
        CString sql;
        CString quoted = table;
        quoted.Replace(u"'", u"''");
        sql.Format(u"select COLUMN_NAME from USER_TAB_COLS where TABLE_NAME = '%s'", quoted);
        const INT_PTR before = out.GetSize();
        web.QueryValues(sql, &out);
        if (out.GetSize() > before) return 1;
        sql.Format(u"select top 1 * from %s", table);
        CUIIValueTable result;
        if (web.Query(sql, &result) < 1) return 0;
        result.GetFieldNames(out);
        return 1;
    }
    CString sql;
    sql.Format(u"select top 1 * from %s", table);
    CUIIValueTable result;
    Query(sql, result);
    result.GetFieldNames(out);
    return 1;
}

namespace {

// A name for a statement of our own: bracketed, so that blanks and keywords stay part of it.
CString Bracketed(CString name) {
    // Dropping ']' keeps a name from closing its brackets early; "a]b" becomes "[ab]".
    name.Remove(u']');
    return u"[" + name + u"]";
}

}  // namespace

// Gives FALSE when newName already exists. The statement runs directly on DbConnection rather than
// through Execute.
int CADOServer::RenameTable(CString oldName, CString newName) {
    if (TableExists(newName, u"TABLE")) return FALSE;
    try {
        DbConnection->Execute(u"ALTER TABLE " + Bracketed(oldName) + u" RENAME TO " + Bracketed(newName), nullptr, adCmdText);
        return 1;
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
        return 0;
    }
}

int CADOServer::RenameColumn(CString table, CString oldColumn, CString newColumn) {
    try {
        DbConnection->Execute(u"ALTER TABLE " + Bracketed(table) + u" RENAME COLUMN " + Bracketed(oldColumn) + u" TO " +
                                  Bracketed(newColumn),
                              nullptr, adCmdText);
        return 1;
    } catch (const _com_error& e) {
        LastError = GetErrorText(e, u"");
        return 0;
    }
}

// The database option is turned on, then a select-into copies the table with the optional
// condition text appended. With emptyCopy the rows are then deleted, and finally the option is
// turned off. If either of the first two steps fails, the result is 0 and the option stays as it
// was left.
int CADOServer::CopySqlServerTable(CString database, CString source, CString target, BOOL emptyCopy, const char16_t* condition) {
    CString sql;
    sql.Format(u"sp_dboption '%s', 'select into/bulkcopy', TRUE", database);
    if (!Execute(sql)) return 0;
    if (condition) sql.Format(u"select * into %s from %s %s", target, source, condition);
    else sql.Format(u"select * into %s from %s", target, source);
    if (!Execute(sql)) return 0;
    if (emptyCopy) {
        sql.Format(u"delete from %s", target);
        Execute(sql);
    }
    sql.Format(u"sp_dboption '%s', 'select into/bulkcopy', FALSE", database);
    Execute(sql);
    return 1;
}
