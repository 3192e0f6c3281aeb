/*
 * Implements an ADO-style forward-only recordset over one prepared SQLite statement from a
 * session. Open turns a table name into a SELECT and prepares it through the session. A rowless
 * statement is run at once; anything else goes to Attach, which reads the column metadata,
 * registers the recordset as a live reader on the session and steps to the first row. Field and
 * Fields keep a pointer back to the recordset and read the statement's current row, or the
 * buffered row at m_next once Buffer has pulled the remaining rows into memory and let the
 * statement go. Close runs from the destructor and at the start of Open, and unregisters the
 * recordset and clears its state.
 */
#include "platform/db/AdoRecordset.h"

#include "platform/db/DbSession.h"

#include <sqlite3.h>

// The name and mapped type of one result column, refilled by ReadColumns; Field converts values by
// type.vt and reports type.adoType and type.definedSize.
struct Recordset::Column {
    CString name;
    qv::db::ColumnType type;
};

Recordset::Recordset() = default;
Recordset::~Recordset() { Close(); }

void Recordset::Open(const CString& source, const _ConnectionPtr& activeConnection, CursorTypeEnum, LockTypeEnum,
                     long options) {
    // Closing first takes a reused recordset off the session's reader list and drops its old
    // statement before the new one is prepared.
    Close();
    if (activeConnection == nullptr)
        throw _com_error(ADO_E_OBJECTCLOSED, u"Operation is not allowed when the object is closed.", u"ADODB.Recordset");
    auto session = activeConnection->Session();
    CString text = source;
    // For a table command, one outer pair of brackets is stripped and any remaining ']' removed,
    // then the name is bracketed again: " [Orders] " becomes SELECT * FROM [Orders], and a ']'
    // inside the name cannot end the quoting early.
    if (options == adCmdTable || options == adCmdTableDirect) {
        CString name(source);
        name.Trim();
        if (name.GetLength() >= 2 && name[0] == u'[' && name[name.GetLength() - 1] == u']') name = name.Mid(1, name.GetLength() - 2);
        name.Replace(u"]", u"");
        text = u"SELECT * FROM [" + name + u"]";
    }
    qv::db::Statement stmt = session->Prepare(text);
    if (sqlite3_column_count(stmt.get()) == 0) {
        // A statement without rows runs, and leaves the recordset closed, as ADO does.
        session->Run(stmt);
        return;
    }
    Attach(std::move(session), std::move(stmt));
}

// Columns are read and the recordset is registered before the first Step, so if that step throws,
// the recordset stays open and registered until Close.
void Recordset::Attach(std::shared_ptr<qv::db::Session> session, qv::db::Statement stmt) {
    m_session = std::move(session);
    m_stmt = std::make_unique<qv::db::Statement>(std::move(stmt));
    sqlite3_stmt* raw = m_stmt->get();
    ReadColumns();
    m_open = true;
    // Registration lets Session::Run, on a table-lock error, call Buffer on this recordset so that
    // its statement lets go.
    m_session->readers.push_back(this);
    // A statement kept from before a change of the schema is prepared again by its first step:
    // its columns are read again then.
    const int prepared = sqlite3_stmt_status(raw, SQLITE_STMTSTATUS_REPREPARE, 0);
    Step();
    if (sqlite3_stmt_status(raw, SQLITE_STMTSTATUS_REPREPARE, 0) != prepared) ReadColumns();
}

// Replaces m_columns with one entry per result column: its UTF-16 name, and a type mapped from the
// declared type; an expression column has no declared type and gets the type for none.
void Recordset::ReadColumns() {
    sqlite3_stmt* raw = m_stmt->get();
    const int count = sqlite3_column_count(raw);
    m_columns.clear();
    m_columns.reserve(count);
    for (int i = 0; i < count; ++i) {
        Column c;
        c.name = CString(static_cast<const char16_t*>(sqlite3_column_name16(raw, i)));
        c.type = qv::db::ColumnTypeOfDeclared(sqlite3_column_decltype(raw, i));
        m_columns.push_back(std::move(c));
    }
}

// Reads every remaining row into m_buffered, starting with the current one, then drops the
// statement and leaves the session's reader list. With rows A (current), B and C, m_buffered holds
// A, B, C and m_next is 0, so the current row is unchanged. A second call, or a call on a closed
// recordset, does nothing.
void Recordset::Buffer() {
    if (!m_open || m_isBuffered) return;
    const int n = static_cast<int>(m_columns.size());
    try {
        while (!m_eof) {
            std::vector<_variant_t> row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) row.push_back(qv::db::ReadColumn(m_stmt->get(), i, m_columns[i].type.vt, m_session && m_session->utf8Text));
            m_buffered.push_back(std::move(row));
            Step();
        }
    } catch (const _com_error&) {
        // The rows read so far stay; reading ends there, as it would have.
    }
    m_isBuffered = true;
    m_next = 0;
    // If no row was read (already at EOF, or the first read failed), EOF stays true.
    m_eof = m_buffered.empty();
    // Destroying the statement hands it back to the session's cache or finalizes it
    // (Statement::reset), which ends its read of the database.
    m_stmt.reset();
    Unregister();
}

void Recordset::Unregister() {
    if (!m_session) return;
    auto& readers = m_session->readers;
    for (auto it = readers.begin(); it != readers.end(); ++it)
        if (*it == this) {
            readers.erase(it);
            break;
        }
}

// m_eof is set before the session raises, so a failed step leaves the recordset at EOF; the
// session maps the engine's error to an HRESULT.
void Recordset::Step() {
    const int rc = sqlite3_step(m_stmt->get());
    if (rc == SQLITE_ROW) {
        m_eof = false;
        return;
    }
    m_eof = true;
    if (rc != SQLITE_DONE) m_session->FailFromEngine();
}

// Unregister runs first because it needs m_session, which is reset below; on an already closed
// recordset nothing changes.
void Recordset::Close() {
    Unregister();
    m_stmt.reset();
    m_buffered.clear();
    m_isBuffered = false;
    m_next = 0;
    m_session.reset();
    m_columns.clear();
    m_open = false;
    m_eof = true;
}

long Recordset::GetState() const { return m_open ? adStateOpen : adStateClosed; }

void Recordset::RequireOpen() const {
    if (!m_open) throw _com_error(ADO_E_OBJECTCLOSED, u"Operation is not allowed when the object is closed.", u"ADODB.Recordset");
}

Fields Recordset::GetFields() const {
    RequireOpen();
    return Fields(this);
}

bool Recordset::GetEndOfFile() const {
    RequireOpen();
    return m_eof;
}

// In buffered mode only the index moves, and EOF is set once it passes the last row: with 3 rows,
// m_next going from 2 to 3 sets EOF.
void Recordset::MoveNext() {
    RequireOpen();
    if (m_eof)
        throw _com_error(ADO_E_BOFEOF,
                         u"Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.",
                         u"ADODB.Recordset");
    if (m_isBuffered) {
        m_eof = ++m_next >= m_buffered.size();
        return;
    }
    Step();
}

// An integer variant selects a column by position, and a text variant by name, ignoring case, with
// the first match winning. Any other variant type, an unknown name or a position outside
// 0..count-1 raises item-not-found.
long Recordset::IndexOf(const _variant_t& index) const {
    RequireOpen();
    long i = -1;
    switch (index.vt) {
    case VT_I2: i = index.iVal; break;
    case VT_I4:
    case VT_INT: i = index.lVal; break;
    case VT_I8: i = static_cast<long>(index.llVal); break;
    case VT_BSTR:
        for (size_t k = 0; k < m_columns.size(); ++k)
            if (m_columns[k].name.CompareNoCase(index.bstrVal) == 0) {
                i = static_cast<long>(k);
                break;
            }
        break;
    default: break;
    }
    if (i < 0 || i >= static_cast<long>(m_columns.size()))
        throw _com_error(ADO_E_ITEMNOTFOUND, u"Item cannot be found in the collection corresponding to the requested name or ordinal.",
                         u"ADODB.Fields");
    return i;
}

_variant_t Recordset::GetCollect(const _variant_t& index) const { return Field(this, IndexOf(index)).GetValue(); }

long Fields::GetCount() const { return static_cast<long>(m_rs->m_columns.size()); }

Field Fields::GetItem(const _variant_t& index) const { return Field(m_rs, m_rs->IndexOf(index)); }

CString Field::GetName() const { return m_rs->m_columns[m_index].name; }

// On a closed recordset m_eof is true, so this raises the BOF/EOF error rather than the
// closed-object one. Buffered values come back as stored; otherwise each call converts the
// statement's current value again.
_variant_t Field::GetValue() const {
    if (m_rs->m_eof)
        throw _com_error(ADO_E_BOFEOF,
                         u"Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.",
                         u"ADODB.Field");
    if (m_rs->m_isBuffered) return m_rs->m_buffered[m_rs->m_next][m_index];
    return qv::db::ReadColumn(m_rs->m_stmt->get(), static_cast<int>(m_index), m_rs->m_columns[m_index].type.vt,
                              m_rs->m_session && m_rs->m_session->utf8Text);
}

// Once buffered there is no statement to read from, so this returns false.
bool Field::ReadText(CString& out) const {
    if (m_rs->m_eof || m_rs->m_isBuffered) return false;
    return qv::db::ReadColumnText(m_rs->m_stmt->get(), static_cast<int>(m_index), m_rs->m_columns[m_index].type.vt,
                                  m_rs->m_session && m_rs->m_session->utf8Text, out.str());
}

DataTypeEnum Field::GetType() const {
    const auto& t = m_rs->m_columns[m_index].type;
    if (t.vt != VT_EMPTY) return static_cast<DataTypeEnum>(t.adoType);
    // Expressions have no declared type; the value of the current row decides.
    if (m_rs->m_eof) return adVarWChar;
    // A buffered expression value is classified by its variant type; any type not listed, NULL
    // included, reports adLongVarBinary.
    if (m_rs->m_isBuffered) {
        switch (m_rs->m_buffered[m_rs->m_next][m_index].vt) {
        case VT_I4:
        case VT_I8: return adInteger;
        case VT_R8: return adDouble;
        case VT_BSTR: return adVarWChar;
        default: return adLongVarBinary;
        }
    }
    // Unbuffered, the engine's storage class of the current value decides, and NULL and text
    // report adVarWChar.
    switch (sqlite3_column_type(m_rs->m_stmt->get(), static_cast<int>(m_index))) {
    case SQLITE_INTEGER: return adInteger;
    case SQLITE_FLOAT: return adDouble;
    case SQLITE_BLOB: return adLongVarBinary;
    default: return adVarWChar;
    }
}

// A column without a declared type reports 255.
long Field::GetDefinedSize() const {
    const auto& t = m_rs->m_columns[m_index].type;
    return t.vt != VT_EMPTY ? t.definedSize : 255;
}
