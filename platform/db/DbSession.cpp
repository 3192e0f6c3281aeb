/*
 * Implements the SQLite session behind the ADO layer. It prepares Jet SQL through a per-session
 * cache of idle read statements and runs statements. It keeps a deferred read transaction across a
 * batch of reads, maps engine errors to _com_error, and converts column values into variants or
 * text. A Statement either gives its handle back to the cache it came from, if that cache still
 * exists, or finalizes it. Open recordsets register in readers; when a write hits a table lock,
 * Run has them buffer their rows so their statements let go, then retries once.
 */
#include "platform/db/DbSession.h"

#include "platform/db/AdoRecordset.h"
#include "platform/db/AdoTypes.h"
#include "platform/db/ComError.h"
#include "platform/db/JetSql.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

namespace qv::db {

Statement::~Statement() { reset(); }

// Releases this statement's own handle first, to its cache or the engine, then takes o's handle,
// cache link and key, leaving o empty so that its destructor does nothing.
Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        reset();
        m_stmt = o.m_stmt;
        m_cache = std::move(o.m_cache);
        m_key = std::move(o.m_key);
        o.m_stmt = nullptr;
    }
    return *this;
}

// A handle whose cache is gone is finalized instead; afterwards the statement holds no handle and
// no cache.
void Statement::reset() {
    if (m_stmt) {
        if (auto cache = m_cache.lock()) cache->Give(m_key, m_stmt);
        else sqlite3_finalize(m_stmt);
    }
    m_stmt = nullptr;
    m_cache.reset();
}

StatementCache::~StatementCache() { Clear(); }

size_t StatementCache::HashOf(const CString& text) {
    return std::hash<std::u16string_view>()(std::u16string_view(text.GetString(), static_cast<size_t>(text.GetLength())));
}

// Scans newest first and removes the first entry whose Jet text matches exactly, comparing hashes
// before texts. A statement in use is therefore never also idle in the cache. nullptr means the
// caller must prepare anew.
sqlite3_stmt* StatementCache::Take(const CString& text) {
    if (m_idle.empty()) return nullptr;
    const size_t hash = HashOf(text);
    for (size_t i = m_idle.size(); i-- > 0;) {
        if (m_idle[i].hash == hash && m_idle[i].text == text) {
            sqlite3_stmt* stmt = m_idle[i].stmt;
            m_idle.erase(m_idle.begin() + static_cast<std::ptrdiff_t>(i));
            return stmt;
        }
    }
    return nullptr;
}

void StatementCache::Give(const CString& text, sqlite3_stmt* stmt) {
    // A statement goes back reset, so that it holds no read lock and no rows while it waits.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Entries are appended as they come back, so at kCapacity the front entry, the least recently
    // returned, is finalized.
    if (m_idle.size() >= kCapacity) {
        sqlite3_finalize(m_idle.front().stmt);
        m_idle.erase(m_idle.begin());
    }
    m_idle.push_back({HashOf(text), text, stmt});
}

void StatementCache::Clear() {
    for (const Entry& e : m_idle) sqlite3_finalize(e.stmt);
    m_idle.clear();
}

// Idle statements are finalized before the close, and a read transaction this session began is
// committed if it is still open; sqlite3_close_v2 defers the close while handles held elsewhere
// are unfinalized.
Session::~Session() {
    cache->Clear();
    if (db) {
        if (readTransactionOpen && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
    }
}

// Calls nest, and only the outermost begins a transaction, and only when none is open (autocommit
// on), so a caller's own transaction is left alone. Depth counts every call, even one that began
// nothing, so each call needs a matching EndReadBatch.
void Session::BeginReadBatch() {
    if (readBatchDepth++ > 0 || !db || !sqlite3_get_autocommit(db)) return;
    // A deferred transaction: the first read takes the lock, and keeps it until the batch ends.
    if (sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) readTransactionOpen = true;
}

// A call at depth 0 is ignored; only the call that brings the depth back to 0 commits.
void Session::EndReadBatch() {
    if (readBatchDepth == 0 || --readBatchDepth > 0) return;
    EndReadTransaction();
}

// Const because the const Prepare ends the read transaction before a write. It commits only while
// the engine is outside autocommit, that is, while the transaction is still open.
void Session::EndReadTransaction() const {
    if (!readTransactionOpen) return;
    readTransactionOpen = false;
    if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Every failure is raised with the session's source.
void Session::Fail(HRESULT hr, const CString& description) const { throw _com_error(hr, description, source); }

// Takes the primary result code from the low byte of the extended code. Read-only, damaged-file
// and lock errors get E_FAIL with a fixed description; any other gets DB_E_ERRORSINCOMMAND with
// the engine's message. Each case throws, so none falls through to the next.
void Session::FailFromEngine() const {
    if (!db) Fail(ADO_E_OBJECTCLOSED, u"Operation is not allowed when the object is closed.");
    const int code = sqlite3_errcode(db) & 0xFF;
    CString message(static_cast<const char16_t*>(sqlite3_errmsg16(db)));
    switch (code) {
    case SQLITE_READONLY: Fail(E_FAIL, u"Cannot update. Database or object is read-only.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: Fail(E_FAIL, u"Database '" + path + u"' is damaged: " + message);
    case SQLITE_BUSY:
    case SQLITE_LOCKED: Fail(E_FAIL, u"The database is locked by another user: " + message);
    default: Fail(DB_E_ERRORSINCOMMAND, message);
    }
}

namespace {

// In characters; the statements of the program are far shorter.
constexpr int kLongestKeptStatement = 8192;

// BEGIN, COMMIT and their kin count as read-only to the engine, but they must not run inside the
// read transaction of a batch.
bool ControlsTransactions(sqlite3_stmt* stmt) {
    const char* p = sqlite3_sql(stmt);
    while (p && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
    if (!p) return false;
    // A keyword counts only as a whole word: "ENDING" or "END_X" does not match END, but "end;" or
    // "COMMIT TRANSACTION" does, ignoring case.
    for (const char* word : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"}) {
        const size_t n = std::strlen(word);
        if (sqlite3_strnicmp(p, word, static_cast<int>(n)) == 0 && !std::isalnum(static_cast<unsigned char>(p[n])) && p[n] != '_')
            return true;
    }
    return false;
}

}  // namespace

// Each call counts in statementsRun, whether cached or not. A cache hit skips rewriting and
// preparing. Either way, a statement that writes or controls transactions first ends the batch's
// read transaction, so it never runs inside it. A fresh statement is rewritten from Jet SQL,
// prepared, checked to be a single statement, and refused if it writes on a read-only session.
Statement Session::Prepare(const CString& jetText) const {
    if (!db) Fail(ADO_E_OBJECTCLOSED, u"Operation is not allowed when the object is closed.");
    ++statementsRun;
    if (sqlite3_stmt* cached = cache->Take(jetText)) {
        if (readTransactionOpen && (!sqlite3_stmt_readonly(cached) || ControlsTransactions(cached))) EndReadTransaction();
        return Statement(cached, cache, jetText);
    }
    const CString sql = RewriteJetSql(jetText);
    sqlite3_stmt* raw = nullptr;
    const void* tail = nullptr;
    const int rc = sqlite3_prepare16_v2(db, sql.GetString(), sql.GetLength() * 2, &raw, &tail);
    // Wrapped at once so that the handle is finalized if any check below throws.
    Statement stmt(raw);
    if (rc != SQLITE_OK) FailFromEngine();
    // Text with nothing to run, such as only whitespace or comments, prepares to no statement.
    if (!raw) Fail(DB_E_ERRORSINCOMMAND, u"Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");
    // One statement per call, as with Jet: a second statement after a semicolon is refused rather
    // than run, so text pasted into a literal can never start a statement of its own.
    for (const char16_t* p = static_cast<const char16_t*>(tail); p && *p; ++p) {
        if (*p != u';' && !IsSpaceChar(*p)) Fail(DB_E_ERRORSINCOMMAND, u"Characters found after end of SQL statement.");
    }
    if (readOnly && !sqlite3_stmt_readonly(raw)) Fail(E_FAIL, u"Cannot update. Database or object is read-only.");
    const bool control = ControlsTransactions(raw);
    if (readTransactionOpen && (!sqlite3_stmt_readonly(raw) || control)) EndReadTransaction();
    // Only reads are kept: a write runs once, and a transaction statement is cheap to prepare. A
    // statement as long as a list of ids written into it is kept neither: it is seldom run again.
    if (!sqlite3_stmt_readonly(raw) || control || jetText.GetLength() > kLongestKeptStatement) return stmt;
    // Only here does a statement get its cache link: on reset it goes back idle under its Jet
    // text, ready for Take.
    return Statement(stmt.release(), cache, jetText);
}

// Steps to completion, discarding rows. On a table-lock error while this session has readers, it
// resets the statement, has every reader buffer its rows and release its statement, and runs once
// more from the start. A second lock error, or any other error, raises.
void Session::Run(const Statement& stmt) const {
    bool released = false;
    for (;;) {
        const int rc = sqlite3_step(stmt.get());
        if (rc == SQLITE_ROW) continue;
        if (rc == SQLITE_DONE) return;
        if ((rc & 0xFF) == SQLITE_LOCKED && !released && !readers.empty()) {
            sqlite3_reset(stmt.get());
            ReleaseReaders();
            released = true;
            continue;
        }
        FailFromEngine();
    }
}

// Iterates over a copy because each Buffer removes its recordset from readers.
void Session::ReleaseReaders() const {
    const std::vector<Recordset*> open = readers;
    for (Recordset* rs : open) rs->Buffer();
}

// Takes the leading word of the declared type in upper case, and a size after the first
// parenthesis. "varchar(50)" gives VARCHAR and 50, hence VT_BSTR, adVarWChar, size 50, while a
// bare TEXT gets 255. An unknown word such as "UNSIGNED", or no declared type, leaves the default
// type.
ColumnType ColumnTypeOfDeclared(const char* declared) {
    ColumnType t;
    if (!declared || !*declared) return t;
    std::string word;
    const char* p = declared;
    while (*p && (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_')) word += static_cast<char>(std::toupper(static_cast<unsigned char>(*p++)));
    long size = -1;
    if (const char* paren = std::strchr(declared, '(')) size = std::strtol(paren + 1, nullptr, 10);
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (word == n) return true;
        return false;
    };
    if (is({"SMALLINT", "SHORT", "INT2"})) t = {VT_I2, adSmallInt, 2};
    else if (is({"INTEGER", "INT", "LONG", "COUNTER", "AUTOINCREMENT", "INT4", "MEDIUMINT", "COMPLEX"})) t = {VT_I4, adInteger, 4};
    else if (is({"BIGINT", "INT8"})) t = {VT_I8, adBigInt, 8};
    else if (is({"BYTE", "TINYINT"})) t = {VT_UI1, adUnsignedTinyInt, 1};
    else if (is({"BIT", "YESNO", "BOOLEAN", "BOOL", "LOGICAL"})) t = {VT_BOOL, adBoolean, 2};
    else if (is({"REAL", "SINGLE", "FLOAT4"})) t = {VT_R4, adSingle, 4};
    else if (is({"DOUBLE", "FLOAT", "FLOAT8", "NUMBER"})) t = {VT_R8, adDouble, 8};
    else if (is({"CURRENCY", "MONEY"})) t = {VT_CY, adCurrency, 8};
    else if (is({"DATETIME", "DATE", "TIME", "TIMESTAMP"})) t = {VT_DATE, adDate, 8};
    else if (is({"DECIMAL", "NUMERIC"})) t = {VT_DECIMAL, adNumeric, 19};
    else if (is({"TEXT", "VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "CHARACTER", "STRING", "GUID"}))
        t = {VT_BSTR, adVarWChar, size > 0 ? size : 255};
    else if (is({"MEMO", "LONGTEXT", "NTEXT", "CLOB", "LONGCHAR"})) t = {VT_BSTR, adLongVarWChar, 536870910};
    else if (is({"BLOB", "LONGBINARY", "BINARY", "VARBINARY", "IMAGE", "OLEOBJECT"}))
        t = {static_cast<VARTYPE>(VT_ARRAY | VT_UI1), adLongVarBinary, size > 0 ? size : 1073741823};
    return t;
}

namespace {

// Reads exactly the given number of digits, moving p past each one; on a non-digit it fails with p
// left on it.
bool ParseNumber(const char16_t*& p, int digits, int& out) {
    out = 0;
    for (int i = 0; i < digits; ++i, ++p) {
        if (*p < u'0' || *p > u'9') return false;
        out = out * 10 + (*p - u'0');
    }
    return true;
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS]" (also with "/" or "T"), or a bare "HH:MM:SS".
bool ParseDateText(const char16_t* p, DATE& out) {
    // A date alone means midnight, and a time alone keeps the day at 1899-12-30, DATE day 0, so
    // "06:00:00" gives 0.25. Month, day and hour take one or two digits, and minutes and seconds
    // exactly two; a fraction of a second is skipped. Ranges are checked by
    // SystemTimeToVariantTime, so a month of 13 fails there.
    SYSTEMTIME st;
    int y = 1899, mo = 12, d = 30, h = 0, mi = 0, s = 0;
    while (*p == u' ') ++p;
    const char16_t* start = p;
    if (ParseNumber(p, 4, y) && (*p == u'-' || *p == u'/')) {
        const char16_t sep = *p++;
        int n = 0;
        while (*p >= u'0' && *p <= u'9' && n < 2) mo = (n++ ? mo * 10 : 0) + (*p++ - u'0');
        if (n == 0 || *p++ != sep) return false;
        n = 0;
        while (*p >= u'0' && *p <= u'9' && n < 2) d = (n++ ? d * 10 : 0) + (*p++ - u'0');
        if (n == 0) return false;
        if (*p == u' ' || *p == u'T') ++p;
    } else {
        // No four-digit year followed by a separator: rewind and read the text as a bare time.
        p = start;
        y = 1899;
    }
    // After a date, anything left must be a time; text ending right after the date is accepted.
    if (*p) {
        int n = 0;
        while (*p >= u'0' && *p <= u'9' && n < 2) h = (n++ ? h * 10 : 0) + (*p++ - u'0');
        if (n == 0 || *p++ != u':') return false;
        if (!ParseNumber(p, 2, mi)) return false;
        if (*p == u':') {
            ++p;
            if (!ParseNumber(p, 2, s)) return false;
            if (*p == u'.')
                while (*++p >= u'0' && *p <= u'9') {
                }
        }
        while (*p == u' ') ++p;
        if (*p) return false;
    }
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(mo);
    st.wDay = static_cast<WORD>(d);
    st.wHour = static_cast<WORD>(h);
    st.wMinute = static_cast<WORD>(mi);
    st.wSecond = static_cast<WORD>(s);
    return SystemTimeToVariantTime(&st, &out) != 0;
}

// Column i's text into out. The file keeps UTF-8: well-formed texts are widened here, without
// the engine's converted copy of each value. Anything else is converted by the engine, as
// before, so that every byte sequence reads as it always has.
// (Bytes of a BLOB are read as UTF-16 by the engine: they keep that way. A UTF-16 file's texts
// need no conversion at all.)
void ColumnTextInto(sqlite3_stmt* stmt, int i, bool utf8Text, std::u16string& out) {
    if (utf8Text && sqlite3_column_type(stmt, i) != SQLITE_BLOB) {
        const auto* utf8 = sqlite3_column_text(stmt, i);
        if (utf8 && WidenUtf8(utf8, sqlite3_column_bytes(stmt, i), out)) return;
    }
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt, i));
    const int units = sqlite3_column_bytes16(stmt, i) / 2;
    // A NULL value yields empty text.
    if (text) out.assign(text, static_cast<size_t>(units));
    else out.clear();
}

CString ColumnText(sqlite3_stmt* stmt, int i, bool utf8Text) {
    std::u16string text;
    ColumnTextInto(stmt, i, utf8Text, text);
    return CString(std::move(text));
}

// A text value without a second copy of its text.
_variant_t TextValue(sqlite3_stmt* stmt, int i, bool utf8Text) {
    _variant_t v{CString()};
    v.bstrVal = ColumnText(stmt, i, utf8Text);
    return v;
}

}  // namespace

// A NULL value gives VT_NULL whatever the declared type. Otherwise the declared vt picks the
// conversion. With no declared type (VT_EMPTY) the storage class picks it: a float gives a double,
// text gives text and a blob gives an empty binary. An integer gives VT_I4 when it fits in 32 bits
// and VT_I8 beyond, so 3000000000 comes back as VT_I8.
_variant_t ReadColumn(sqlite3_stmt* stmt, int i, VARTYPE vt, bool utf8Text) {
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL) return _variant_t::Null();
    switch (vt) {
    case VT_I2: return _variant_t(static_cast<short>(sqlite3_column_int(stmt, i)));
    case VT_I4:
    case VT_EMPTY:
        if (vt == VT_EMPTY && storage == SQLITE_FLOAT) return _variant_t(sqlite3_column_double(stmt, i));
        if (vt == VT_EMPTY && storage == SQLITE_TEXT) return TextValue(stmt, i, utf8Text);
        if (vt == VT_EMPTY && storage == SQLITE_BLOB) return _variant_t::Binary();
        {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
            if (v >= INT_MIN && v <= INT_MAX) return _variant_t(static_cast<long>(v));
            return _variant_t(static_cast<long long>(v));
        }
    case VT_I8: return _variant_t(static_cast<long long>(sqlite3_column_int64(stmt, i)));
    case VT_UI1: return _variant_t::Byte(static_cast<BYTE>(sqlite3_column_int(stmt, i)));
    case VT_BOOL: return _variant_t(sqlite3_column_int64(stmt, i) != 0);
    case VT_R4: return _variant_t(static_cast<float>(sqlite3_column_double(stmt, i)));
    case VT_R8: return _variant_t(sqlite3_column_double(stmt, i));
    case VT_CY: {
        CY cy;
        // Scaled by 10,000 and rounded: 12.345 becomes 123450.
        cy.int64 = std::llround(sqlite3_column_double(stmt, i) * 10000.0);
        return _variant_t(cy);
    }
    case VT_DATE: {
        // A numeric value is taken as a DATE as it stands; text is parsed, and text that is no
        // date comes back as text.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return _variant_t::Date(sqlite3_column_double(stmt, i));
        const CString text = ColumnText(stmt, i, utf8Text);
        DATE d = 0;
        if (ParseDateText(text.GetString(), d)) return _variant_t::Date(d);
        return _variant_t(text);
    }
    case VT_DECIMAL: {
        DECIMAL dec;
        // Decimal text keeps its digits exactly; text it cannot parse is read as a double.
        if (DecimalFromText(ColumnText(stmt, i, utf8Text), &dec)) return _variant_t(dec);
        return _variant_t(sqlite3_column_double(stmt, i));
    }
    case VT_BSTR: return TextValue(stmt, i, utf8Text);
    default: return _variant_t::Binary();
    }
}

// Produces text only for NULL (empty), text values and integers within 32 bits; anything else
// returns false with out untouched.
bool ReadColumnText(sqlite3_stmt* stmt, int i, VARTYPE vt, bool utf8Text, std::u16string& out) {
    const int storage = sqlite3_column_type(stmt, i);
    if (storage == SQLITE_NULL) {
        out.clear();
        return true;
    }
    if (vt == VT_BSTR || (vt == VT_EMPTY && storage == SQLITE_TEXT)) {
        ColumnTextInto(stmt, i, utf8Text, out);
        return true;
    }
    if ((vt == VT_I4 || vt == VT_EMPTY) && storage == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, i);
        if (v < INT_MIN || v > INT_MAX) return false;
        char16_t digits[12];
        char16_t* end = digits + 12;
        char16_t* p = end;
        // Digits are written backward into 12 units, enough for -2147483648 (11 units); taking the
        // magnitude unsigned lets INT_MIN be negated.
        unsigned long long u = v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
        do {
            *--p = static_cast<char16_t>(u'0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0) *--p = u'-';
        out.assign(p, end);
        return true;
    }
    return false;
}

bool WidenUtf8(const unsigned char* text, int length, std::u16string& out) {
    // Exactly the units well-formed text needs (one per character, two from a four-byte lead):
    // a text kept for long holds no spare room.
    size_t units = 0;
    // The count holds for well-formed input; for ill-formed bytes it can fall short, and the end
    // checks below then return false.
    for (int k = 0; k < length; ++k) units += ((text[k] & 0xC0) != 0x80) + (text[k] >= 0xF0);
    out.resize(units);
    char16_t* o = out.data();
    char16_t* const end = o + units;
    for (int k = 0; k < length;) {
        char32_t c = text[k];
        if (c < 0x80) {
            if (o == end) return false;
            *o++ = static_cast<char16_t>(c);
            ++k;
            continue;
        }
        int extra;
        char32_t least;
        // Leads C0, C1 and F5..FF never start a valid sequence. Overlong forms (c below least),
        // surrogates, values past 0x10FFFF and U+FFFE and U+FFFF are refused too, which sends the
        // text to the engine's conversion.
        if (c >= 0xC2 && c <= 0xDF) extra = 1, c &= 0x1F, least = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2, c &= 0x0F, least = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3, c &= 0x07, least = 0x10000;
        else return false;
        if (length - k - 1 < extra) return false;
        for (int j = 1; j <= extra; ++j) {
            const unsigned char b = text[k + j];
            if ((b & 0xC0) != 0x80) return false;
            c = (c << 6) | (b & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) return false;
        if (end - o < (c >= 0x10000 ? 2 : 1)) return false;
        // A code point past the basic plane becomes a surrogate pair: U+1F600 gives D83D DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (c >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(c);
        }
        k += extra + 1;
    }
    // Trims to the units written, which for well-formed text is the count made above.
    out.resize(static_cast<size_t>(o - out.data()));
    return true;
}

}  // namespace qv::db
