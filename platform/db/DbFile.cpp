#include "platform/db/DbFile.h"

#include "platform/sys/PathResolve.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace qv::db {

namespace fs = std::filesystem;

DbFileKind DetectDbFile(const CString& path) {
    std::error_code ec;
    const fs::path p(path.ToUtf8());
    if (!fs::is_regular_file(p, ec)) return DbFileKind::Missing;
    char header[32] = {};
    std::ifstream in(p, std::ios::binary);
    in.read(header, sizeof header);
    if (in.gcount() < static_cast<std::streamsize>(sizeof header)) return DbFileKind::Unknown;
    if (std::memcmp(header, "SQLite format 3", 16) == 0) return DbFileKind::SQLite;
    // Jet 3 and Jet 4 files say "Standard Jet DB", ACE files "Standard ACE DB", at offset 4.
    if (std::memcmp(header + 4, "Standard Jet DB", 16) == 0 || std::memcmp(header + 4, "Standard ACE DB", 16) == 0)
        return DbFileKind::Access;
    return DbFileKind::Unknown;
}

CString ResolveDbPath(const CString& path) { return CString::FromUtf8(qv::ResolvePath(path)); }

}  // namespace qv::db

#include <sqlite3.h>

namespace qv::db {

bool CreateDatabaseFile(const CString& path) {
    std::error_code ec;
    const std::string utf8 = path.ToUtf8();
    if (fs::exists(fs::path(utf8), ec)) return false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(utf8.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Writing the header now makes the file recognisable as a database before it has tables.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (rc != SQLITE_OK) fs::remove(fs::path(utf8), ec);
    return rc == SQLITE_OK;
}

}  // namespace qv::db
