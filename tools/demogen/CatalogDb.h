// The catalogue database being written: the schema, then rows through cached prepared inserts,
// all in one transaction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace demogen {

using Value = std::variant<std::nullptr_t, long long, double, std::string>;

class CatalogDb {
public:
    // Creates a new file (replacing an old one) and runs the schema script.
    CatalogDb(const std::filesystem::path& file, const std::string& schema);
    ~CatalogDb();
    CatalogDb(const CatalogDb&) = delete;
    CatalogDb& operator=(const CatalogDb&) = delete;

    void Insert(const std::string& table, const std::vector<Value>& values);
    void Exec(const std::string& sql);
    void Commit();
    bool ok() const { return m_ok; }
    std::string error() const { return m_error; }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_inserts;
    bool m_ok = true;
    std::string m_error;
};

}  // namespace demogen
