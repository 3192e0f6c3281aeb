#include "platform/db/AccessImport.h"
#include "platform/db/AdoConnection.h"
#include "platform/db/AdoRecordset.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

// Every test imports into a cache of its own.
class AccessImportTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CACHE_HOME", (cache.path()).c_str(), 1); }
    _ConnectionPtr Open(const fs::path& file, const CString& password = CString()) {
        _ConnectionPtr c;
        c.CreateInstance();
        c->Open(u"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + U(file) + u";Persist Security Info=False;Jet OLEDB:Database Password=" + password,
                u"", u"", 0);
        return c;
    }
    static fs::path Access(const char* name) { return qvtest::RealTestData() / "access" / name; }
    static fs::path More(const char* name) { return qvtest::RealTestData() / "access-more" / name; }
    void TearDown() override { qv::db::SetAccessImportNotice(nullptr); }
    // The copies in this test's cache (file names), to see that a refused file leaves none.
    std::vector<std::string> Cached() const {
        std::vector<std::string> names;
        const fs::path folder = cache.path() / "quarvelin" / "access";
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        return names;
    }
    qvtest::TempDir cache;
};

std::vector<CString> g_notices;
void CaptureNotice(const CString& text) { g_notices.push_back(text); }

CString Text(const _variant_t& v) {
    switch (v.vt) {
    case VT_BSTR: return v.bstrVal;
    case VT_I2: { CString s; s.Format(u"%d", v.iVal); return s; }
    case VT_I4: { CString s; s.Format(u"%d", v.lVal); return s; }
    case VT_I8: { CString s; s.Format(u"i64:%I64d", v.llVal); return s; }
    case VT_UI1: { CString s; s.Format(u"u%d", v.bVal); return s; }
    case VT_R8: { CString s; s.Format(u"%f", v.dblVal); return s; }
    case VT_R4: { CString s; s.Format(u"%f", static_cast<double>(v.fltVal)); return s; }
    case VT_BOOL: return v.boolVal ? u"true" : u"false";
    case VT_CY: { CString s; s.Format(u"cy%d", static_cast<int>(v.cyVal.int64)); return s; }
    case VT_DATE: {
        SYSTEMTIME st;
        VariantTimeToSystemTime(v.date, &st);
        CString s;
        s.Format(u"%04d-%02d-%02d %02d:%02d:%02d", st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
        return s;
    }
    case VT_NULL: return u"NULL";
    default: { CString s; s.Format(u"vt%d", v.vt); return s; }
    }
}

CString Rows(const _ConnectionPtr& c, const CString& sql) try {
    _RecordsetPtr rs = c->Execute(sql, nullptr, adCmdText);
    CString out;
    while (!rs->GetEndOfFile()) {
        for (long i = 0; i < rs->GetFields()->GetCount(); ++i) out += (i ? u"|" : u"") + Text(rs->GetCollect(_variant_t(i)));
        out += u"\n";
        rs->MoveNext();
    }
    return out;
} catch (const _com_error& e) {
    ADD_FAILURE() << sql.ToUtf8() << ": " << e.Description().ToUtf8();
    throw;
}

TEST_F(AccessImportTest, LoadsTheAccessLibraryForTheFirstImportAndReadsThroughIt) {
    if (::dlopen(QV_MDB_LIBRARY, RTLD_LAZY | RTLD_NOLOAD)) GTEST_SKIP() << "an earlier test of this process imported";
    _ConnectionPtr c = Open(Access("jet4-with-password.mdb"));
    EXPECT_NE(::dlopen(QV_MDB_LIBRARY, RTLD_LAZY | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(Rows(c, u"SELECT ID, Data FROM Table1 WHERE ID < 3 ORDER BY ID"), CString(u"1|One\n2|Two\n"));
}

TEST_F(AccessImportTest, JetAndAceFilesKeepTypesAndRows) {
    const char* files[] = {"jet3-types.mdb", "jet4-types.mdb", "ace-types.accdb"};
    for (const char* f : files) {
        _ConnectionPtr c = Open(Access(f));
        const CString rows = Rows(c, u"SELECT * FROM table1");
        // Text, Text, Byte, Integer, Long, Double, DateTime, Currency, Boolean.
        EXPECT_NE(rows.Find(u"abcdefg|hijklmnop|u2|222|333333333|444.555000|1974-09-21 00:00:00|cy35000|true"), -1)
            << f << "\n" << rows.ToUtf8();
        EXPECT_NE(rows.Find(u"a|b|u0|0|0|0.000000|1981-12-12 00:00:00|cy0|false"), -1) << f << "\n" << rows.ToUtf8();
        _RecordsetPtr rs;
        rs.CreateInstance();
        rs->Open(u"Table1", c, adOpenDynamic, adLockReadOnly, adCmdTable);
        EXPECT_EQ(rs->GetFields()->GetItem(_variant_t(0L))->GetDefinedSize(), 50) << f;
        // Text compares without regard to case, as Jet compares it.
        EXPECT_EQ(Rows(c, u"SELECT count(*) FROM TABLE1 WHERE a = 'ABCDEFG' OR A = 'A'"), CString(u"2\n")) << f;
        EXPECT_NE(Rows(c, u"SELECT Name FROM MSysObjects WHERE Type = 1").Find(u"Table4"), -1) << f;
    }
}

TEST_F(AccessImportTest, PasswordFileAndNamesWithBlanks) {
    _ConnectionPtr c = Open(Access("jet4-with-password.mdb"), u"anything");
    EXPECT_EQ(Rows(c, u"SELECT ID, Data FROM Table1 WHERE ID < 3 ORDER BY ID"), CString(u"1|One\n2|Two\n"));
    _ConnectionPtr a = Open(Access("ace-sample.accdb"));
    _RecordsetPtr rs = a->Execute(u"SELECT * FROM [Asset Items]", nullptr, adCmdText);
    EXPECT_EQ(rs->GetFields()->GetCount(), 13);
    bool blank = false;
    for (long i = 0; i < 13; ++i) blank |= rs->GetFields()->GetItem(_variant_t(i))->GetName().Find(u' ') >= 0;
    EXPECT_TRUE(blank);
}

TEST_F(AccessImportTest, CopyIsReusedUntilTheFileChangesAndIsReadOnly) {
    qvtest::TempDir dir;
    fs::copy_file(Access("jet4-with-password.mdb"), dir / "Prod.mdb");
    const CString first = qv::db::ImportAccessFile(U(dir / "Prod.mdb"), u"x");
    const auto stamp = fs::last_write_time(first.ToUtf8());
    EXPECT_EQ(qv::db::ImportAccessFile(U(dir / "Prod.mdb"), u"x"), first);
    EXPECT_EQ(fs::last_write_time(first.ToUtf8()), stamp);
    EXPECT_TRUE(first.Find(U(cache.path())) == 0);

    _ConnectionPtr c = Open(dir / "Prod.mdb");
    const std::string before = qvtest::ReadFile(dir / "Prod.mdb");
    try {
        c->Execute(u"DELETE FROM Table1", nullptr, adCmdText);
        ADD_FAILURE();
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Description(), CString(u"Cannot update. Database or object is read-only."));
    }
    EXPECT_EQ(Rows(c, u"SELECT count(*) FROM Table1"), CString(u"3\n"));
    EXPECT_EQ(qvtest::ReadFile(dir / "Prod.mdb"), before);

    // Another Access file under the same name is imported afresh.
    fs::copy_file(Access("jet3-types.mdb"), dir / "Prod.mdb", fs::copy_options::overwrite_existing);
    _ConnectionPtr d = Open(dir / "Prod.mdb");
    EXPECT_EQ(Rows(d, u"SELECT count(*) FROM Table1"), CString(u"2\n"));
    EXPECT_THROW(d->Execute(u"SELECT Data FROM Table1", nullptr, adCmdText), _com_error);
}

// The copy's keys and indexes, one line per table: "table: pk(cols) [unique ]index(cols) ...".
std::string Keys(const CString& copy) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.ToUtf8().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto texts = [db](const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row += (c ? " " : "") + std::string(t ? t : "");
            }
            out.push_back(row);
        }
        sqlite3_finalize(stmt);
        return out;
    };
    std::string out;
    for (const std::string& table : texts("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        out += table + ":";
        std::string pk;
        for (const std::string& c : texts("SELECT name FROM pragma_table_info('" + table + "') WHERE pk > 0 ORDER BY pk")) pk += (pk.empty() ? "" : ",") + c;
        if (!pk.empty()) out += " pk(" + pk + ")";
        std::vector<std::string> indexes;
        for (const std::string& row : texts("SELECT name, \"unique\", origin FROM pragma_index_list('" + table + "')")) {
            const std::string name = row.substr(0, row.find(' '));
            if (row.substr(row.rfind(' ') + 1) == "pk") continue;  // the key, shown above
            std::string cols;
            for (const std::string& c : texts("SELECT name FROM pragma_index_info('" + name + "') ORDER BY seqno")) cols += (cols.empty() ? "" : ",") + c;
            indexes.push_back((row.find(" 1 ") != std::string::npos ? "unique(" : "index(") + cols + ")");
        }
        std::sort(indexes.begin(), indexes.end());
        for (const std::string& i : indexes) out += " " + i;
        out += "\n";
    }
    sqlite3_close(db);
    return out;
}

TEST_F(AccessImportTest, CopyHasTheFilesKeysAndIndexesAndTheFileStaysAsItWas) {
    struct Case { const char* file; const char* keys; };
    const Case cases[] = {
        {"jet4-types.mdb", "Table1: pk(A) index(B)\n"},
        {"ace-types.accdb", "Table1: pk(A) index(B)\n"},
        {"jet3-types.mdb", "Table1: pk(A) index(B)\n"},
        {"jet4-with-password.mdb", "Table1: pk(ID)\n"},
        {"ace-bigint.accdb", "Table: pk(ID) index(Numeric)\n"},
        {"ace-sample.accdb", "Asset Items: pk(Asset No)\n"},
    };
    for (const Case& c : cases) {
        const std::string before = qvtest::ReadFile(Access(c.file));
        const CString copy = qv::db::ImportAccessFile(U(Access(c.file)), u"x");
        const std::string keys = Keys(copy);
        EXPECT_EQ(keys.substr(0, keys.find('\n') + 1), c.keys) << c.file << "\n" << keys;
        EXPECT_EQ(qvtest::ReadFile(Access(c.file)), before) << c.file;
    }
    // Table2's key column also has an index of its own in the file: one index serves both.
    const std::string keys = Keys(qv::db::ImportAccessFile(U(Access("jet4-types.mdb")), u"x"));
    EXPECT_NE(keys.find("Table2: pk(column1) index(column10) index(column14) index(column75)\n"), std::string::npos) << keys;
    // An integer key is the table's row id: reading by it is a look-up, and the rows are all there.
    _ConnectionPtr c = Open(Access("jet4-with-password.mdb"));
    EXPECT_EQ(Rows(c, u"SELECT Data FROM Table1 WHERE ID = 2"), CString(u"Two\n"));
    EXPECT_EQ(Rows(c, u"SELECT count(*) FROM Table1"), CString(u"3\n"));
}

TEST_F(AccessImportTest, CopyGetsTheSchemasIndexesForTheColumnsItHas) {
    // A schema like the product schema: an index the file's key serves already, one the copy can
    // have, one naming a column the file lacks, and a table the file does not have.
    qv::db::SetProductIndexScript(
        "CREATE TABLE Table1 (ID INTEGER PRIMARY KEY, Data TEXT, Other TEXT);"
        "CREATE INDEX Table1_Data ON Table1 (Data, ID);"
        "CREATE INDEX Table1_Other ON Table1 (Other);"
        "CREATE TABLE Folder (ID INTEGER PRIMARY KEY, ParentId INTEGER);"
        "CREATE INDEX Folder_ParentId ON Folder (ParentId);"
        "CREATE TABLE Table2 (Code TEXT PRIMARY KEY, Column10 TEXT);");
    const CString copy = qv::db::ImportAccessFile(U(Access("jet4-with-password.mdb")), u"x");
    EXPECT_EQ(Keys(copy), "Table1: pk(ID) index(Data,ID)\n");
    // Table2 of another file has no column "Code"; its own indexes stay as they were.
    const std::string keys = Keys(qv::db::ImportAccessFile(U(Access("jet4-types.mdb")), u"x"));
    EXPECT_NE(keys.find("Table2: pk(column1) index(column10) index(column14) index(column75)\n"), std::string::npos) << keys;
    // Another schema makes the copy again.
    qv::db::SetProductIndexScript("");
    const auto copied = fs::last_write_time(copy.ToUtf8());
    EXPECT_EQ(Keys(qv::db::ImportAccessFile(U(Access("jet4-with-password.mdb")), u"x")), "Table1: pk(ID)\n");
    EXPECT_NE(fs::last_write_time(copy.ToUtf8()), copied);
}

// A table the file gives no key gets the schema's integer key as its row id when its rows honour
// it; rows that break it (an empty id, a repeated one, one that is no whole number) keep the
// table as it was, with the key as a plain index. The file's own indexes and every row stay.
TEST_F(AccessImportTest, AKeylessTableGetsTheSchemasIntegerKeyWhenItsRowsHonourIt) {
    qv::db::SetProductIndexScript(
        "CREATE TABLE Folder (ID INTEGER PRIMARY KEY, ParentId INTEGER, FolderName TEXT);"
        "CREATE INDEX Folder_ParentId ON Folder (ParentId);"
        "CREATE TABLE Table3 (a INTEGER PRIMARY KEY, b TEXT);");
    struct Case { const char* ids; const char* keys; const char* rows; };
    const char* const plain = "Folder: index(FolderName) index(ID) index(ParentId)\n";
    const Case cases[] = {
        {"(3), (1), (2)", "Folder: pk(ID) index(FolderName) index(ParentId)\n", "n1=3,n2=1,n3=2"},
        {"(1), (NULL), (2)", plain, "n1=1,n2=null,n3=2"},
        {"(1), (2), (1)", plain, "n1=1,n2=2,n3=1"},
        {"(1), (2.5), (3)", plain, "n1=1,n2=2.5,n3=3"},
        {"(1), ('x'), (3)", plain, "n1=1,n2=x,n3=3"},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        const fs::path file = dir / "copy.sqlite";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        // As the import writes a table of a file without keys: declared types, one index of the file.
        const std::string fill = std::string("CREATE TABLE Folder (ID INTEGER, ParentId INTEGER, FolderName VARCHAR(50) COLLATE NOCASE);"
                                             "CREATE INDEX \"Folder_Name_0\" ON Folder (FolderName);"
                                             "CREATE TEMP TABLE ids (id);"
                                             "INSERT INTO ids VALUES ") + c.ids + ";"
                                 "INSERT INTO Folder SELECT id, 7, 'n' || rowid FROM ids ORDER BY rowid;";
        ASSERT_EQ(sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << c.ids;
        sqlite3_close(db);
        ASSERT_TRUE(qv::db::AddProductIndexesTo(U(file)));
        EXPECT_EQ(Keys(U(file)), c.keys) << c.ids;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        auto first = [db](const char* sql) {
            sqlite3_stmt* stmt = nullptr;
            std::string out;
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                    out += (i ? "|" : "") + std::string(t ? t : "NULL");
                }
            sqlite3_finalize(stmt);
            return out;
        };
        EXPECT_EQ(first("SELECT group_concat(FolderName || '=' || ifnull(ID, 'null'), ',') FROM "
                        "(SELECT * FROM Folder WHERE ParentId = 7 AND FolderName LIKE 'N_' ORDER BY FolderName)"),
                  c.rows) << c.ids;
        EXPECT_EQ(first("SELECT type FROM pragma_table_info('Folder') WHERE name = 'FolderName'"), "VARCHAR(50)");
        if (std::string(c.keys).find("pk(ID)") != std::string::npos) {
            EXPECT_EQ(first("SELECT FolderName FROM Folder WHERE rowid = 3 AND ID = 3"), "n1");  // the key is the row id
        }
        sqlite3_close(db);
    }
    // Through a real file: its Table3 has no key (and no rows), Table1 keeps the key it has.
    const std::string keys = Keys(qv::db::ImportAccessFile(U(Access("jet4-types.mdb")), u"x"));
    EXPECT_EQ(keys.substr(0, keys.find('\n') + 1), "Table1: pk(A) index(B)\n") << keys;
    EXPECT_NE(keys.find("Table3: pk(a)\n"), std::string::npos) << keys;
    qv::db::SetProductIndexScript("");
}

// The Access file with one table's rows laid out again in the given order, a row coming more
// than once where the order repeats it, as a file whose rows break its key has them. Each data
// page of the table (whose definition is at page table) keeps its rows from the page's end down,
// each row ending where the one before it begins; the definition keeps the row count.
std::string WithRowsAgain(std::string file, std::uint32_t table, const std::vector<int>& order) {
    constexpr std::size_t kPage = 4096;  // Jet 4 and ACE
    const auto get = [&file](std::size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int b = bytes - 1; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(file[at + static_cast<std::size_t>(b)]);
        return v;
    };
    const auto put = [](std::string& to, std::size_t at, int bytes, std::size_t v) {
        for (int b = 0; b < bytes; ++b) to[at + static_cast<std::size_t>(b)] = static_cast<char>((v >> (8 * b)) & 0xFF);
    };
    std::size_t total = 0;
    for (std::size_t page = 0; page + kPage <= file.size(); page += kPage) {
        if (file[page] != 0x01 || get(page + 4, 4) != table) continue;
        std::vector<std::string> rows;
        std::size_t end = kPage;
        for (std::uint32_t i = 0; i < get(page + 12, 2); ++i) {
            const std::size_t start = get(page + 14 + 2 * i, 2) & 0x1FFF;
            rows.push_back(file.substr(page + start, end - start));
            end = start;
        }
        std::string fresh(kPage, '\0');
        fresh.replace(0, 12, file, page, 12);
        std::size_t at = kPage;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const std::string& row = rows.at(static_cast<std::size_t>(order[k]));
            at -= row.size();
            fresh.replace(at, row.size(), row);
            put(fresh, 14 + 2 * k, 2, at);
        }
        put(fresh, 12, 2, order.size());
        put(fresh, 2, 2, at - 14 - 2 * order.size());  // the page's free space
        file.replace(page, kPage, fresh);
        total += order.size();
    }
    put(file, table * kPage + 16, 4, total);
    return file;
}

// A value as both readers may write it: flags as Access keeps them, numbers by their value.
std::string Plain(std::string v) {
    if (v == "TRUE") return "-1";
    if (v == "FALSE") return "0";
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    if (!v.empty() && end && *end == '\0') {
        char out[64];
        std::snprintf(out, sizeof out, "%.15g", d);
        return out;
    }
    return v;
}

// A table's rows as mdb-export reads them from the Access file, in order, values joined by "|".
std::vector<std::string> ExportedRows(const fs::path& file, const char* table) {
    std::vector<std::string> rows;
    const std::string command =
        "mdb-export -H -Q -B -d '|' -T '%Y-%m-%d %H:%M:%S' '" + file.string() + "' '" + table + "' 2>/dev/null";
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return rows;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        std::string text(line), row;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        for (std::size_t from = 0;;) {
            const std::size_t bar = text.find('|', from);
            row += (from ? "|" : "") + Plain(text.substr(from, bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        rows.push_back(row);
    }
    ::pclose(p);
    return rows;
}

// The same table's rows in the copy, in the order they were written.
std::vector<std::string> CopiedRows(const CString& copy, const char* table) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.ToUtf8().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("SELECT * FROM \"") + table + "\"";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row += (c ? "|" : "") + Plain(t ? t : "");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

std::vector<std::string> Sorted(std::vector<std::string> rows) {
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Rows that repeat the file's key (Table1's, on column A): the table is copied again without the
// key, every row there, its key kept as a plain index beside the file's other index; the other
// tables keep their keys, and the file is only read.
TEST_F(AccessImportTest, RowsThatBreakTheFilesKeyAreAllCopiedWithoutIt) {
    constexpr std::uint32_t kTable1 = 24;  // the page of Table1's definition in jet4-types.mdb
    const std::string real = qvtest::ReadFile(Access("jet4-types.mdb"));
    ASSERT_EQ(real.at(kTable1 * 4096), 0x02);
    qvtest::TempDir dir;
    const fs::path file = dir / "twice.mdb";
    qvtest::WriteFile(file, WithRowsAgain(real, kTable1, {0, 1, 0, 1}));
    const std::string before = qvtest::ReadFile(file);
    const std::vector<std::string> exported = ExportedRows(file, "Table1");
    ASSERT_EQ(exported.size(), 4u) << "mdb-export (mdbtools) reads every row";

    const CString copy = qv::db::ImportAccessFile(U(file), u"x");
    const std::string keys = Keys(copy);
    EXPECT_EQ(keys.substr(0, keys.find('\n') + 1), "Table1: index(A) index(B)\n") << keys;
    EXPECT_NE(keys.find("Table2: pk(column1) index(column10) index(column14) index(column75)\n"), std::string::npos) << keys;
    EXPECT_EQ(CopiedRows(copy, "Table1"), exported);
    EXPECT_EQ(CopiedRows(copy, "Table2"), ExportedRows(file, "Table2"));
    EXPECT_EQ(qvtest::ReadFile(file), before);
}

// A table the file gives no key, which the schema gives an integer key: ids repeated at the second
// row or at the last leave every row in the table under its own name, the schema's key a plain
// index, as is a unique index of the file that they break; ids that do not repeat make the key.
TEST_F(AccessImportTest, AKeylessTableWhoseIdsRepeatKeepsEveryRow) {
    qv::db::SetProductIndexScript("CREATE TABLE Table1 (ID INTEGER PRIMARY KEY, Data TEXT);");
    // Table1 of jet4-with-password.mdb: its definition's page, and in it the kind of its index
    // "PrimaryKey" (1 makes it the key) and that index's flags (1 makes it unique).
    constexpr std::uint32_t kTable1 = 46;
    constexpr std::size_t kKeyKind = 188632, kIndexFlags = 188603;
    std::string keyless = qvtest::ReadFile(Access("jet4-with-password.mdb"));
    ASSERT_EQ(keyless.at(kTable1 * 4096), 0x02);
    ASSERT_EQ(keyless.at(kKeyKind), 0x01);
    ASSERT_EQ(keyless.at(kIndexFlags) & 0x01, 0x01);
    keyless[kKeyKind] = 0x00;
    struct Case { std::vector<int> order; bool unique; const char* keys; };
    const Case cases[] = {
        {{0, 0, 1, 2}, false, "Table1: index(ID)\n"},
        {{0, 1, 2, 0}, false, "Table1: index(ID)\n"},
        {{0, 1, 2, 0}, true, "Table1: index(ID)\n"},
        {{2, 0, 1}, false, "Table1: pk(ID) index(ID)\n"},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        const fs::path file = dir / "keyless.mdb";
        std::string bytes = WithRowsAgain(keyless, kTable1, c.order);
        if (!c.unique) bytes[kIndexFlags] = static_cast<char>(bytes[kIndexFlags] & ~0x01);
        qvtest::WriteFile(file, bytes);
        const std::vector<std::string> exported = ExportedRows(file, "Table1");
        ASSERT_EQ(exported.size(), c.order.size());
        const CString copy = qv::db::ImportAccessFile(U(file), u"x");
        const auto which = "case " + std::to_string(&c - cases);
        EXPECT_EQ(Keys(copy), c.keys) << which;
        EXPECT_EQ(Sorted(CopiedRows(copy, "Table1")), Sorted(exported)) << which;
        EXPECT_EQ(qvtest::ReadFile(file), bytes);
    }
    qv::db::SetProductIndexScript("");
}

// A file whose catalogue names two tables alike but for case (Table2 renamed "TABLE1"): SQLite
// names are alike then too, the second table cannot be copied, and the message names it.
TEST_F(AccessImportTest, ATableTheCopyCannotTakeIsNamedInTheMessage) {
    constexpr std::size_t kTable2Name = 59791;  // Table2's name in the catalogue of jet4-types.mdb (UTF-16)
    std::string bytes = qvtest::ReadFile(Access("jet4-types.mdb"));
    const std::u16string name = u"Table2", renamed = u"TABLE1";
    ASSERT_EQ(bytes.substr(kTable2Name, 12), std::string(reinterpret_cast<const char*>(name.data()), 12));
    bytes.replace(kTable2Name, 12, reinterpret_cast<const char*>(renamed.data()), 12);
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "alike.mdb", bytes);
    try {
        qv::db::ImportAccessFile(U(dir / "alike.mdb"), u"x");
        ADD_FAILURE() << "a table that was not copied must fail the import";
    } catch (const _com_error& e) {
        EXPECT_GE(e.Description().Find(u"table \"TABLE1\" could not be copied"), 0) << e.Description().ToUtf8();
    }
    EXPECT_EQ(qvtest::ReadFile(dir / "alike.mdb"), bytes);
}

TEST_F(AccessImportTest, DamagedAccessFilesFailCleanly) {
    qvtest::TempDir dir;
    const std::string real = qvtest::ReadFile(Access("jet4-types.mdb"));
    // The header of a Jet file over pages of noise; and a file cut off after two pages.
    std::string noise = real.substr(0, 4096);
    for (int i = 0; i < 16 * 4096; ++i) noise += static_cast<char>((i * 7919) % 251);
    qvtest::WriteFile(dir / "noise.mdb", noise);
    qvtest::WriteFile(dir / "cut.mdb", real.substr(0, 8192));
    qvtest::WriteFile(dir / "header.mdb", real.substr(0, 64));
    for (const char* name : {"noise.mdb", "cut.mdb", "header.mdb"}) {
        try {
            _ConnectionPtr c = Open(dir / name);
            // libmdb may read what is left; what it reads must then answer queries.
            _RecordsetPtr rs = c->OpenSchema(adSchemaTables);
            (void)rs;
        } catch (const _com_error& e) {
            EXPECT_FALSE(e.Description().IsEmpty()) << name;
        }
        EXPECT_EQ(qvtest::ReadFile(dir / name).size(), std::string(name) == "noise.mdb" ? noise.size()
                                                        : std::string(name) == "cut.mdb" ? 8192u : 64u);
    }
}

TEST_F(AccessImportTest, LargeNumbersAreReadAndColumnsOfUnreadableTypesAreNamedAndLeftEmpty) {
    // Access's 64-bit "Large Number" comes through with its value.
    _ConnectionPtr c = Open(Access("ace-bigint.accdb"));
    EXPECT_EQ(Rows(c, u"SELECT Numeric FROM [Table]"), CString(u"i64:42\n"));
    EXPECT_EQ(Rows(c, u"SELECT count(*) FROM [Table] WHERE Numeric = 42"), CString(u"1\n"));

    // The same file with that column's type changed to one no reader knows: the rest of the table
    // is copied, the column is empty rather than any value, and one message names it.
    std::string bytes = qvtest::ReadFile(Access("ace-bigint.accdb"));
    constexpr std::size_t kColumnType = 335984;  // the type byte of column "Numeric" in the table definition
    ASSERT_EQ(static_cast<unsigned char>(bytes.at(kColumnType)), 0x13u);
    bytes[kColumnType] = 0x17;
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "unknown.accdb", bytes);
    g_notices.clear();
    qv::db::SetAccessImportNotice(CaptureNotice);
    _ConnectionPtr u = Open(dir / "unknown.accdb");
    EXPECT_EQ(Rows(u, u"SELECT ID, Numeric FROM [Table]"), CString(u"1|NULL\n"));
    ASSERT_EQ(g_notices.size(), 1u);
    for (const char16_t* part : {u"unknown.accdb", u"table \"Table\", column \"Numeric\"", u"0x17"})
        EXPECT_GE(g_notices[0].Find(part), 0) << g_notices[0].ToUtf8();
    // Told at the import that makes the copy, not at every open.
    Open(dir / "unknown.accdb");
    EXPECT_EQ(g_notices.size(), 1u);
}

// The values each real file holds, read through the copy as the program reads them.
TEST_F(AccessImportTest, RealFilesReadAsAccessStoresThem) {
    g_notices.clear();
    qv::db::SetAccessImportNotice(CaptureNotice);
    struct Case { const char* file; const char16_t* sql; const char16_t* rows; };
    const Case cases[] = {
        // Jet 3 text in the code page 1252 its header declares ("£" is 0xA3 there).
        {"test2V1997.mdb", u"SELECT PROJ_OPT_CURRENCY_SYMBOL, PROJ_CREATION_DATE_EX, PROJ_INFO_STATUS_DATE FROM MSP_PROJECTS",
         u"£|2006-02-03 22:11:05|NULL\n"},
        // Dates before 1899-12-30.
        {"oldDatesV2007.accdb", u"SELECT ID, DateField FROM Table1 ORDER BY ID",
         u"1|1582-10-15 00:00:00\n2|1582-10-14 00:00:00\n3|1492-01-10 00:00:00\n4|1392-01-10 00:00:00\n"},
        {"oldDatesV2007.accdb", u"SELECT ID FROM Table1 WHERE DateField < '1500-01-01' ORDER BY ID", u"3\n4\n"},
        // Calculated columns: the values Access stored, in their result types (text, long,
        // currency, yes/no, memo, single).
        {"calcFieldTestV2010.accdb", u"SELECT LastFirst, LastFirstLen, MonthlySalary, IsRich, AllNames, BoolTest, FloatTest FROM Table1 ORDER BY ID",
         u"Wayne, Bruce|12|cy833333333|true|Wayne, Bruce=Wayne, Bruce|true|2583.209229\n"
         u"Simpson, Bart|13|cy-833|false|Simpson, Bart=Simpson, Bart|true|0.003589\n"
         u"Doe, John|9|cy0|false|Doe, John=Doe, John|true|0.000000\n"
         u"User, Test|10|cy83333|false|User, Test=User, Test|true|0.000000\n"},
        // Calculated decimals, each value with its own scale.
        {"calcFieldTestV2010.accdb", u"SELECT WeeklySalary & '', DecimalTest & '', SalaryTest & '' FROM Table1 WHERE ID = 2",
         u"-0.0192307692307692|-36.2222|-1\n"},
        // Complex columns hold nothing; the rest of the table is there.
        {"complexDataTestV2007.accdb", u"SELECT * FROM Table1 ORDER BY id",
         u"row1|NULL|NULL|NULL|NULL|NULL\nrow2|NULL|row2-memo|row2-memo|NULL|NULL\n"
         u"row3|NULL|row3-memo|row3-memo-again|NULL|NULL\nrow4|NULL|row4-memo|row4-memo|NULL|NULL\n"},
    };
    for (const Case& c : cases) {
        _ConnectionPtr con = Open(More(c.file));
        EXPECT_EQ(Rows(con, c.sql), CString(c.rows)) << c.file;
    }
    // The dates are dates, as every other date of a file.
    _RecordsetPtr rs = Open(More("oldDatesV2007.accdb"))->Execute(u"SELECT DateField FROM Table1", nullptr, adCmdText);
    for (; !rs->GetEndOfFile(); rs->MoveNext()) EXPECT_EQ(rs->GetCollect(_variant_t(0L)).vt, VT_DATE);
    // One message, at the first import, for the one file with columns left empty.
    ASSERT_EQ(g_notices.size(), 1u);
    for (const char16_t* part : {u"complexDataTestV2007.accdb", u"column \"attach-data\": an attachment, multi-value",
                                 u"column \"multi-value-data\"", u"column \"VersionHistory_F5F8918F-0A3F-4DA9-AE71-184EE5012880\"",
                                 u"(type 0x12)"})
        EXPECT_GE(g_notices[0].Find(part), 0) << g_notices[0].ToUtf8();
}

// Characters beyond U+FFFF (a surrogate pair in UTF-16): every row of the file holds "a", the
// character its key names, and "a" again, and is found by that text.
TEST_F(AccessImportTest, CharactersBeyondTheBasicPlaneStayWhole) {
    _ConnectionPtr c = Open(More("testEmoticonsV2010.accdb"));
    _RecordsetPtr rs = c->Execute(u"SELECT key, data FROM data ORDER BY key", nullptr, adCmdText);
    int rows = 0;
    for (; !rs->GetEndOfFile(); rs->MoveNext(), ++rows) {
        const long key = rs->GetCollect(_variant_t(0L)).lVal;
        const char32_t cp = static_cast<char32_t>(key);
        ASSERT_GE(cp, 0x10000u);
        const char16_t pair[] = {u'a', static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                                 static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)), u'a', 0};
        EXPECT_EQ(rs->GetCollect(_variant_t(1L)).bstrVal, CString(pair)) << key;
    }
    EXPECT_EQ(rows, 80);
    EXPECT_EQ(Rows(c, u"SELECT key FROM data WHERE data = 'a\U0001F600a'"), CString(u"128512\n"));
    EXPECT_EQ(Rows(c, u"SELECT count(*) FROM data WHERE data LIKE '%\U0001F64F%'"), CString(u"1\n"));
}

// A Jet 3 file as Chinese Windows writes it: its header declares code page 936 (and Chinese as
// its language), its text is GBK. Made from the Western file by changing those bytes: the header
// is enciphered with a fixed key stream, so a change of the plain value is the same change of
// the stored bytes.
std::string ChineseJet3(const std::string& western, const std::string& gbk7) {
    std::string bytes = western;
    const auto flip = [&bytes](std::size_t at, unsigned from, unsigned to) {
        bytes[at] = static_cast<char>(bytes[at] ^ ((from ^ to) & 0xFF));
        bytes[at + 1] = static_cast<char>(bytes[at + 1] ^ (((from ^ to) >> 8) & 0xFF));
    };
    flip(0x3A, 1033, 2052);  // language
    flip(0x3C, 1252, 936);   // code page
    const std::size_t text = bytes.find("abcdefg");
    bytes.replace(text, 7, gbk7);
    return bytes;
}

TEST_F(AccessImportTest, Jet3TextReadsInTheCodePageItsHeaderDeclares) {
    qvtest::TempDir dir;
    const std::string western = qvtest::ReadFile(Access("jet3-types.mdb"));
    ASSERT_EQ(western.find("abcdefg"), western.rfind("abcdefg")) << "the text is in one data page only";
    // "电缆型1" in GBK; the same bytes in the Western file read as code page 1252 does.
    const std::string gbk("\xB5\xE7\xC0\xC2\xD0\xCD" "1", 7);
    qvtest::WriteFile(dir / "cn.mdb", ChineseJet3(western, gbk));
    std::string westernGbk = western;
    westernGbk.replace(western.find("abcdefg"), 7, gbk);
    qvtest::WriteFile(dir / "west.mdb", westernGbk);
    EXPECT_EQ(Rows(Open(dir / "cn.mdb"), u"SELECT A, B FROM Table1 WHERE A = '电缆型1'"), CString(u"电缆型1|hijklmnop\n"));
    EXPECT_EQ(Rows(Open(dir / "west.mdb"), u"SELECT A FROM Table1 WHERE B = 'hijklmnop'"), CString(u"µçÀÂÐÍ1\n"));
}

// A replication id reads as Windows writes a GUID. No file at hand holds one in a row: Table1 of
// the Jet 3 file has its Double column F, and the DateTime G after it, declared as one replication
// id of 16 bytes, which reads the two values' bytes.
TEST_F(AccessImportTest, AReplicationIdReadsAsWindowsWritesIt) {
    std::string bytes = qvtest::ReadFile(Access("jet3-types.mdb"));
    constexpr std::size_t kColumnF = 59541;  // F's entry in Table1's definition: type, ..., size at 16
    ASSERT_EQ(bytes.substr(kColumnF, 18), std::string("\x07\x05\x00\x02\x00\x05\x00\x01\x00\x09\x04\xe4\x04\x03\x07\x00\x08\x00", 18));
    bytes[kColumnF] = 0x0F;
    bytes[kColumnF + 16] = 16;
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "guid.mdb", bytes);
    EXPECT_EQ(Rows(Open(dir / "guid.mdb"), u"SELECT F FROM Table1 ORDER BY A"),
              CString(u"{00000000-0000-0000-0000-0000003BDD40}\n{47AE147B-C8E1-407B-0000-000040A7DA40}\n"));
}

// A Jet 3 date before day 0 keeps its time of day as the fraction's size: -1.1 is 1899-12-29 2:24.
TEST_F(AccessImportTest, AJet3DateBeforeDayZeroReadsAsTheDateItIs) {
    std::string bytes = qvtest::ReadFile(Access("jet3-types.mdb"));
    const std::string stored("\x00\x00\x00\x00\x40\xa7\xda\x40", 8);  // 1974-09-21 in Table1's first row
    ASSERT_EQ(bytes.find(stored), bytes.rfind(stored));
    const double days = -1.1;
    bytes.replace(bytes.find(stored), 8, reinterpret_cast<const char*>(&days), 8);
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "old.mdb", bytes);
    EXPECT_EQ(Rows(Open(dir / "old.mdb"), u"SELECT G FROM Table1 WHERE A = 'abcdefg'"), CString(u"1899-12-29 02:24:00\n"));
}

// Damaged pages of a real file (its table "Asset Items" holds 65 rows): the reader skips what it
// cannot read, so the file is refused with the table and the rows lost named, and nothing is
// cached, not even the copy of the file as it was before.
TEST_F(AccessImportTest, AFileWithDamagedPagesIsRefusedAndNothingIsCached) {
    const std::string sound = qvtest::ReadFile(Access("ace-sample.accdb"));
    constexpr std::size_t kPage = 4096;
    constexpr std::uint32_t kAssetItems = 42;  // the page of the table's definition
    std::vector<std::size_t> pages;  // the table's data pages
    for (std::size_t at = 0; at + kPage <= sound.size(); at += kPage)
        if (sound[at] == 0x01 && static_cast<std::uint32_t>(static_cast<unsigned char>(sound[at + 4])) == kAssetItems &&
            sound[at + 5] == 0 && sound[at + 6] == 0 && sound[at + 7] == 0)
            pages.push_back(at);
    ASSERT_EQ(pages.size(), 3u);
    struct Case { const char* damage; std::size_t offset; unsigned char bits; bool everyPage; const char16_t* lost; };
    const Case cases[] = {
        {"the first page's type", 0, 0xFF, false, u"29 of its 65 rows"},
        {"every page's second row's flags", 15, 0xC0, true, u"3 of its 65 rows"},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        const fs::path file = dir / "Prod.accdb";
        qvtest::WriteFile(file, sound);
        EXPECT_EQ(Rows(Open(file), u"SELECT count(*) FROM [Asset Items]"), CString(u"65\n")) << c.damage;
        ASSERT_FALSE(Cached().empty());
        std::string damaged = sound;
        for (std::size_t k = 0; k < (c.everyPage ? pages.size() : 1); ++k)
            damaged[pages[k] + c.offset] = static_cast<char>(damaged[pages[k] + c.offset] ^ c.bits);
        qvtest::WriteFile(file, damaged);
        try {
            Open(file);
            ADD_FAILURE() << c.damage << ": a file that lost rows must not import";
        } catch (const _com_error& e) {
            const CString why = e.Description();
            EXPECT_GE(why.Find(u"table \"Asset Items\" is damaged"), 0) << why.ToUtf8();
            EXPECT_GE(why.Find(c.lost), 0) << why.ToUtf8();
        }
        EXPECT_EQ(Cached(), std::vector<std::string>()) << c.damage;
        EXPECT_EQ(qvtest::ReadFile(file), damaged);
    }
}

}  // namespace
