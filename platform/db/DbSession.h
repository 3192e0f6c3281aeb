// The open database behind a Connection, shared by the connection and every recordset it made so
// that a recordset stays readable after its connection object is released. Internal to platform/db.
#pragma once

#include "platform/base/CString.h"
#include "platform/db/ComVariant.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class Recordset;

namespace qv::db {

class StatementCache;

// One prepared statement; finalised when the holder goes, or handed back to the session's cache
// when it came from there.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    Statement(sqlite3_stmt* stmt, std::weak_ptr<StatementCache> cache, CString key)
        : m_stmt(stmt), m_cache(std::move(cache)), m_key(std::move(key)) {}
    ~Statement();
    Statement(Statement&& o) noexcept
        : m_stmt(o.m_stmt), m_cache(std::move(o.m_cache)), m_key(std::move(o.m_key)) { o.m_stmt = nullptr; }
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    void reset();
    // Gives up the statement without finalising it.
    sqlite3_stmt* release() {
        sqlite3_stmt* s = m_stmt;
        m_stmt = nullptr;
        m_cache.reset();
        return s;
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    std::weak_ptr<StatementCache> m_cache;
    CString m_key;  // the statement text it was prepared from
};

// Prepared statements not in use, by the text they were prepared from, the least recently used
// dropped first. Preparing costs more than many a statement's run: a configurator click repeats
// the same few dozen statements, and so does every redisplay of a page.
class StatementCache {
public:
    static constexpr size_t kCapacity = 128;
    ~StatementCache();
    // An idle statement prepared from text, reset and unbound; null when there is none.
    sqlite3_stmt* Take(const CString& text);
    // Keeps a statement that is done with for the next use of the same text.
    void Give(const CString& text, sqlite3_stmt* stmt);
    void Clear();
    size_t Size() const { return m_idle.size(); }

private:
    struct Entry {
        size_t hash;  // of the text: most look-ups miss, among texts that differ only at their end
        CString text;
        sqlite3_stmt* stmt;
    };
    static size_t HashOf(const CString& text);
    std::vector<Entry> m_idle;  // most recently used last
};

// How a column's values come back: the variant type and ADO type of its declared type.
struct ColumnType {
    VARTYPE vt = VT_EMPTY;  // VT_EMPTY: no declared type, follow the stored value
    int adoType = 0;
    long definedSize = 0;
};
ColumnType ColumnTypeOfDeclared(const char* declared);

// Reads column i of the current row of stmt as a variant of the given type. utf8Text: the
// database keeps its text as UTF-8 (ASCII texts are then widened here, without the engine's copy).
_variant_t ReadColumn(sqlite3_stmt* stmt, int i, VARTYPE vt, bool utf8Text = false);
// The same column's text read straight into out's own storage, for the values most rows hold:
// a text value (the string ReadColumn's variant would hold), an integer that ReadColumn gives as
// a 32-bit integer (its decimal digits) and NULL (empty). Anything else (other numbers, dates,
// bytes) is left to ReadColumn: false, out untouched. Reading row after row into the same
// strings then allocates nothing for texts that fit.
bool ReadColumnText(sqlite3_stmt* stmt, int i, VARTYPE vt, bool utf8Text, std::u16string& out);
// UTF-8 to UTF-16 into out, for well-formed text only: false at the first sequence that the
// engine's own conversion reads otherwise (malformed, overlong, a surrogate, U+FFFE, U+FFFF,
// beyond U+10FFFF); out is unspecified then.
bool WidenUtf8(const unsigned char* text, int length, std::u16string& out);

struct Session {
    ~Session();
    sqlite3* db = nullptr;
    bool readOnly = false;
    bool utf8Text = false;  // the file's text encoding is UTF-8 (PRAGMA encoding)
    CString path;    // the file named by the connection string
    CString source;  // the provider named by the connection string, the errors' source

    // Rewrites the Jet statement and prepares it; raises _com_error when the engine refuses it,
    // when text follows the statement, or when it would write to a read-only database. A statement
    // prepared before from the same text and not in use is taken from the cache instead.
    Statement Prepare(const CString& jetText) const;
    // Statements prepared or taken from the cache since the database was opened: tests count a
    // user action's statements with it.
    mutable long statementsRun = 0;
    std::shared_ptr<StatementCache> cache = std::make_shared<StatementCache>();

    // Read batches: the reads of one user action share one read transaction, so the engine takes
    // its read lock once rather than once per statement. Batches nest; the outermost pair counts.
    // A write, or a transaction of the program's own, ends the read transaction first; the rest of
    // the batch then reads as usual.
    void BeginReadBatch();
    void EndReadBatch();
    int readBatchDepth = 0;
    mutable bool readTransactionOpen = false;
    void EndReadTransaction() const;
    // Steps a statement that returns no rows to its end.
    void Run(const Statement& stmt) const;
    [[noreturn]] void Fail(HRESULT hr, const CString& description) const;
    [[noreturn]] void FailFromEngine() const;

    // The text functions in place (Connection::CreateTextFunction), by name: registering one
    // again would expire every prepared statement of the connection.
    std::vector<std::pair<std::string, void*>> textFunctions;

    // Recordsets still reading from the engine. A statement that changes the schema cannot run
    // while one does, so before such a retry they read their remaining rows into memory.
    std::vector<Recordset*> readers;
    void ReleaseReaders() const;
};

}  // namespace qv::db
