/*
 * Wraps one SQLite connection that writes a new catalogue file inside a single transaction. The
 * constructor replaces the file, turns journaling and syncing off, runs the schema and opens the
 * transaction; Insert and Exec add to it, and Commit ends it. The first failure clears m_ok, and
 * every later call then returns at once, so callers need to check ok() only at the end.
 */
#include "CatalogDb.h"

#include <sqlite3.h>

namespace demogen {

CatalogDb::CatalogDb(const std::filesystem::path& file, const std::string& schema) {
    std::error_code ec;
    // Errors land in ec and are ignored, so a missing old file or an existing directory is not a
    // failure; only a failed open is.
    std::filesystem::remove(file, ec);
    std::filesystem::create_directories(file.parent_path(), ec);
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        m_ok = false;
        m_error = sqlite3_errmsg(m_db);
        return;
    }
    Exec("PRAGMA journal_mode=OFF");
    Exec("PRAGMA synchronous=OFF");
    Exec(schema);
    Exec("BEGIN");
}

CatalogDb::~CatalogDb() {
    // Cached statements are finalized first, because sqlite3_close refuses to close a connection
    // while any remain.
    for (auto& [name, stmt] : m_inserts) sqlite3_finalize(stmt);
    sqlite3_close(m_db);
}

void CatalogDb::Exec(const std::string& sql) {
    if (!m_ok) return;
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        m_ok = false;
        m_error = message ? message : "error";
    }
    sqlite3_free(message);
}

void CatalogDb::Insert(const std::string& table, const std::vector<Value>& values) {
    if (!m_ok) return;
    const std::string key = table + "/" + std::to_string(values.size());
    // Statements are cached per table and column count, e.g. "Folder/10". The reference lets a
    // statement prepared below land in the map.
    sqlite3_stmt*& stmt = m_inserts[key];
    if (!stmt) {
        std::string sql = "INSERT INTO " + table + " VALUES (";
        for (size_t i = 0; i < values.size(); ++i) sql += i ? ",?" : "?";
        sql += ")";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            m_ok = false;
            m_error = table + ": " + sqlite3_errmsg(m_db);
            return;
        }
    }
    for (size_t i = 0; i < values.size(); ++i) {
        const int at = static_cast<int>(i + 1);
        const Value& v = values[i];
        if (std::holds_alternative<long long>(v)) sqlite3_bind_int64(stmt, at, std::get<long long>(v));
        else if (std::holds_alternative<double>(v)) sqlite3_bind_double(stmt, at, std::get<double>(v));
        else if (std::holds_alternative<std::string>(v)) sqlite3_bind_text(stmt, at, std::get<std::string>(v).c_str(), -1, SQLITE_TRANSIENT);
        else sqlite3_bind_null(stmt, at);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        m_ok = false;
        m_error = table + ": " + sqlite3_errmsg(m_db);
    }
    // Reset makes the cached statement reusable; the next call with the same key rebinds every
    // parameter.
    sqlite3_reset(stmt);
}

void CatalogDb::Commit() {
    Exec("COMMIT");
    // After an earlier failure both statements are skipped, so nothing is committed.
    Exec("ANALYZE");
}

}  // namespace demogen
