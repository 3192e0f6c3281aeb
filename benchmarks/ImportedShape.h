// A SQLite catalogue turned into the shape an Access import gives it. We cannot write Access files,
// so the benchmarks start from our own catalogues: every table copied with its columns (declared
// types and collations as the import declares them) and rows, with its primary key (keys = true:
// an Access catalogue's tables have their id as key, which the import recreates) or without (a
// file whose tables have none), and no other index; then, when asked, what the import adds to
// every copy (qv::db::AddProductIndexesTo with the product schema). Made afresh by every run: what
// the import adds changes with the program.
#pragma once

#include "data/ProductSchema.h"
#include "platform/db/AccessImport.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

inline std::filesystem::path MakeImportedShape(const std::filesystem::path& source, const std::string& name, bool keys,
                                               bool withImportIndexes) {
    namespace fs = std::filesystem;
    const fs::path target =
        source.parent_path() / (name + (keys ? ".keys" : ".nokeys") + (withImportIndexes ? ".indexed.db" : ".plain.db"));
    fs::remove(target);
    const fs::path temp = target.string() + ".tmp";
    fs::remove(temp);
    // The copy keeps the source's text encoding (an attached file must share it), so that the two
    // differ in their keys and indexes only.
    std::string encoding = "UTF-8";
    {
        sqlite3* src = nullptr;
        sqlite3_open_v2(source.c_str(), &src, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(src, "PRAGMA encoding", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            encoding = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
        sqlite3_close(src);
    }
    sqlite3* db = nullptr;
    sqlite3_open(temp.c_str(), &db);
    sqlite3_exec(db, ("PRAGMA encoding = '" + encoding + "'").c_str(), nullptr, nullptr, nullptr);
    const std::string attach = "ATTACH DATABASE '" + source.string() + "' AS src";
    sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
    std::vector<std::pair<std::string, std::string>> tables;  // name, CREATE TABLE statement
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, sql FROM src.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [t, create] : tables) {
        // The table as declared, with its key or without it (as the import writes a table the file
        // gives no key), then its rows.
        std::string declared = create;
        if (!keys)
            for (size_t at; (at = declared.find(" PRIMARY KEY")) != std::string::npos;) declared.erase(at, 12);
        sqlite3_exec(db, declared.c_str(), nullptr, nullptr, nullptr);
        const std::string rows = "INSERT INTO main.\"" + t + "\" SELECT * FROM src.\"" + t + "\"";
        sqlite3_exec(db, rows.c_str(), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DETACH DATABASE src", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (withImportIndexes) {
        qv::db::SetProductIndexScript(ProductSchemaText());
        qv::db::AddProductIndexesTo(CString::FromUtf8(temp.string()));
    }
    fs::rename(temp, target);
    return target;
}

}  // namespace bench
