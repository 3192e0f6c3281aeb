// The catalogue's hot statements, and whole-table reads of the Folder table at 100,020 and
// 1,000,200 rows, through CADOServer::Query against the same statements through the bare SQLite
// API, on large synthetic catalogues (made on first use in the build folder). The bare side reads
// the same texts into plain vectors of std::string (UTF-8, as SQLite keeps them; no conversion)
// and nothing else; the ratio of the times is the layer's cost, value tables included.
#include "DemoCatalog.h"
#include "ImportedShape.h"
#include "data/CADOServer.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path MakeCatalog(const char* name, long long folders) {
    const fs::path p = fs::path(QV_BENCH_DIR) / name;
    if (!fs::exists(p)) {
        std::string error;
        if (!demogen::WriteSyntheticCatalog(p, error, folders)) std::fprintf(stderr, "synthetic catalogue: %s\n", error.c_str());
    }
    return p;
}

const fs::path& CatalogPath() {
    static const fs::path path = MakeCatalog("synthetic-catalogue.db", 100020);
    return path;
}

const fs::path& LargeCatalogPath() {
    static const fs::path path = MakeCatalog("synthetic-catalogue-1m.db", 1000000);
    return path;
}

// The statement of the navigation tree: every folder.
const char16_t kWholeFolder[] = u"select ID,ParentId,SmallImage,Type,Link,Url,FolderName,NameOrder from Folder  order by ParentId,NameOrder";

using BareTable = std::vector<std::vector<std::string>>;

// The bare side: one statement, its texts (as SQLite gives them, UTF-8) into plain vectors of
// strings, each row's vector reserved for its fields.
long long BareRead(sqlite3* db, const CString& sql, BareTable& rows) {
    sqlite3_stmt* stmt = nullptr;
    const std::string utf8 = sql.ToUtf8();
    sqlite3_prepare_v2(db, utf8.c_str(), static_cast<int>(utf8.size()), &stmt, nullptr);
    const int n = sqlite3_column_count(stmt);
    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) names.emplace_back(sqlite3_column_name(stmt, c));
    rows.push_back(std::move(names));
    long long count = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        row.reserve(static_cast<size_t>(n));
        for (int c = 0; c < n; ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
        }
        rows.push_back(std::move(row));
        ++count;
    }
    sqlite3_finalize(stmt);
    return count;
}

// The statements, each with the ids of its i-th run; the ids walk over the whole catalogue.
struct HotStatement {
    const char* name;
    std::function<CString(long long)> make;
};

CString F(const char16_t* format, long long a, long long b = 0, long long c = 0) {
    CString s;
    s.Format(format, a, b, c);
    return s;
}

long long Product(long long i) { return 1 + (i * 7919) % 5000; }

const HotStatement kStatements[] = {
    {"FolderChildren",
     [](long long i) {
         // the families: every 100th folder id from 2 on holds 99 products
         return F(u"SELECT ID,ParentId,Type,Image,Link,Url,FolderName,IsNew FROM folder WHERE ParentId=%d ORDER BY NameOrder", 2 + (i * 37 % 1000) / 50 * 5001 + (i * 37 % 50) * 100);
     }},
    {"ValueQuery",
     [](long long i) {
         const long long p = Product(i);
         return F(u"SELECT a.characteristicValueId, b.characteristicValueName,b.valueCode, a.valueOrder \t\t\t\t   FROM ItemCsticValue AS a, CharacteristicValue AS b \t\t\t\t   WHERE a.offerItemId=%d And b.characteristicId=%d And a.characteristicValueId=b.characteristicValueId \t\t\t\t   GROUP BY a.characteristicValueId, b.characteristicValueName,b.valueCode, a.valueOrder \t\t\t\t   ORDER BY a.valueOrder",
                  p, p * 100 + i % 10);
     }},
    {"RuleConditions",
     [](long long i) {
         const long long p = Product(i), c = i % 10;
         return F(u"select ID,ParentId \t\t\t\t\tfrom CompositeCharacteristicConstituent \t\t\t\t\twhere OfferItemID = %d and characteristicId=%d and characteristicValueId = %d",
                  p, p * 100 + c, (p * 100 + c) * 100 + i % 2);
     }},
    {"RuleTable",
     [](long long i) {
         const long long p = Product(i), c = i % 10, id = (p - 1) * 20 + c + 1;
         return F(u"SELECT a.characteristicName, a.characteristicId,b.compositeID \t\t\t\t\t\t   FROM Characteristic AS a, CompositeCharacteristicValue AS b, CharacteristicValue AS c \t\t\t\t\t\t   WHERE a.offerItemId=%d And b.characteristicValueId=%d And a.characteristicId=c.characteristicId \t\t\t\t\t\t   and c.characteristicValueId=b.CompositeCharacteristicValueId and b.compositeID = %d \t\t\t\t\t\t   Group by a.characteristicName, a.characteristicId,b.compositeID",
                  p, (p * 100 + c) * 100, id);
     }},
    {"AllowedValues",
     [](long long i) {
         const long long p = Product(i), c = i % 10, id = (p - 1) * 20 + c + 1;
         return F(u"SELECT a.characteristicValueId, a.valueCode, a.characteristicValueName \t\t\t\t\t\tFROM CharacteristicValue AS a, CompositeCharacteristicValue AS b \t\t\t\t\t\tWHERE b.compositeID=%d and a.characteristicId=%d And b.CompositeCharacteristicValueId=a.characteristicValueId \t\t\t\t\t\tGroup by a.characteristicValueId, a.valueCode, a.characteristicValueName",
                  id, p * 100 + (c + 1) % 10);
     }},
    {"CompositeRules",
     [](long long i) { return F(u"select ID from CompositeCharacteristic where OfferItemID = %d group by ID", Product(i)); }},
    {"CompositeRuleRows",
     [](long long i) {
         return F(u"select characteristicId,characteristicValueId from CompositeCharacteristic where id = %d", 1 + i * 13 % 25000);
     }},
};

void Layer(benchmark::State& state, const HotStatement* s) {
    CADOServer db;
    if (!db.OpenAccessDb(CString::FromUtf8(CatalogPath().string()), u"")) {
        state.SkipWithError("cannot open the catalogue");
        return;
    }
    long long i = 0, rows = 0;
    for (auto _ : state) {
        CUIIValueTable table;
        rows += db.Query(s->make(i++), table);
        benchmark::DoNotOptimize(table);
    }
    state.counters["rows/query"] = static_cast<double>(rows) / static_cast<double>(i ? i : 1);
}

// The node statements on the same catalogue in the shape of an Access import (ImportedShape.h):
// keys and the indexes the import adds; no keys but those indexes; and (for the record, the copies
// as they were made before) neither.
const fs::path& ImportedPath() {
    static const fs::path path = bench::MakeImportedShape(CatalogPath(), "synthetic-catalogue-imported", true, true);
    return path;
}

const fs::path& NoKeysImportPath() {
    static const fs::path path = bench::MakeImportedShape(CatalogPath(), "synthetic-catalogue-imported", false, true);
    return path;
}

const fs::path& PlainImportPath() {
    static const fs::path path = bench::MakeImportedShape(CatalogPath(), "synthetic-catalogue-imported", false, false);
    return path;
}

struct OnCatalogue {
    const HotStatement* statement;
    const fs::path& (*catalogue)();
};

void LayerOn(benchmark::State& state, OnCatalogue on) {
    CADOServer db;
    if (!db.OpenAccessDb(CString::FromUtf8(on.catalogue().string()), u"")) {
        state.SkipWithError("cannot open the catalogue");
        return;
    }
    long long i = 0, rows = 0;
    for (auto _ : state) {
        CUIIValueTable table;
        rows += db.Query(on.statement->make(i++), table);
        benchmark::DoNotOptimize(table);
    }
    state.counters["rows/query"] = static_cast<double>(rows) / static_cast<double>(i ? i : 1);
}

// Opening a node (its own row) and its children list, as the pages read them.
const HotStatement kNodeStatements[] = {
    {"NodeOpen",
     [](long long i) {
         return F(u"SELECT ID,ParentId, Type, Image,Link,Url,FolderName,IsNew FROM folder WHERE ID = %d", 1 + (i * 7919) % 100000);
     }},
    {"NodeChildren",
     [](long long i) {
         return F(u"SELECT ID,ParentId,Type,Image,Link,Url,FolderName,IsNew FROM folder WHERE ParentId=%d ORDER BY NameOrder",
                  2 + (i * 37 % 1000) / 50 * 5001 + (i * 37 % 50) * 100);
     }},
};

void Bare(benchmark::State& state, const HotStatement* s) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(CatalogPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the catalogue");
        sqlite3_close(db);
        return;
    }
    long long i = 0, rows = 0;
    for (auto _ : state) {
        BareTable table;
        rows += BareRead(db, s->make(i++), table);
        benchmark::DoNotOptimize(table);
    }
    sqlite3_close(db);
    state.counters["rows/query"] = static_cast<double>(rows) / static_cast<double>(i ? i : 1);
}

// The whole Folder table of a catalogue, through the layer and bare.
// Both sides start from a trimmed heap: what an earlier benchmark left freed in it would
// otherwise decide much of the time of the next one's allocations.
void WholeLayer(benchmark::State& state, const fs::path& (*catalogueOf)()) {
    const fs::path* catalogue = &catalogueOf();
    ::malloc_trim(0);
    CADOServer db;
    if (!db.OpenAccessDb(CString::FromUtf8(catalogue->string()), u"")) {
        state.SkipWithError("cannot open the catalogue");
        return;
    }
    long long rows = 0;
    for (auto _ : state) {
        CUIIValueTable table;
        rows = db.Query(kWholeFolder, table);
        benchmark::DoNotOptimize(table);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void WholeBare(benchmark::State& state, const fs::path& (*catalogueOf)()) {
    const fs::path* catalogue = &catalogueOf();
    ::malloc_trim(0);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(catalogue->c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the catalogue");
        sqlite3_close(db);
        return;
    }
    long long rows = 0;
    for (auto _ : state) {
        BareTable table;
        rows = BareRead(db, kWholeFolder, table);
        benchmark::DoNotOptimize(table);
    }
    sqlite3_close(db);
    state.counters["rows"] = static_cast<double>(rows);
}

// Prints each statement's query plan once, so that a run shows that none reads a whole table.
void PrintPlans() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(CatalogPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const HotStatement& s : kStatements) {
        const std::string sql = "EXPLAIN QUERY PLAN " + s.make(3).ToUtf8();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        std::printf("%s:", s.name);
        while (sqlite3_step(stmt) == SQLITE_ROW) std::printf(" [%s]", reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
        std::printf("\n");
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
}

// The layer's cost: its time over the bare time, the median when repeated.
void PrintRatios(const qvbench::TimesReporter& times) {
    std::printf("\nCADOServer::Query time / bare SQLite time:\n");
    std::vector<std::string> names;
    for (const HotStatement& s : kStatements) names.push_back(s.name);
    for (const HotStatement& s : kNodeStatements) {
        const std::string sqlite = std::string(s.name) + "/SQLiteCatalogue", imported = std::string(s.name) + "/ImportedCatalogue";
        const std::string plain = std::string(s.name) + "/ImportedWithoutIndexes", nokeys = std::string(s.name) + "/ImportedWithoutKeys";
        if (!times.Has(sqlite) || !times.Has(imported) || times.Wall(sqlite) <= 0) continue;
        std::printf("  %-18s imported / SQLite catalogue %.2f", s.name, times.Wall(imported) / times.Wall(sqlite));
        if (times.Has(nokeys)) std::printf(", file without keys %.2f", times.Wall(nokeys) / times.Wall(sqlite));
        if (times.Has(plain)) std::printf(", without the import's indexes %.1f", times.Wall(plain) / times.Wall(sqlite));
        std::printf("\n");
    }
    names.push_back("WholeFolder/100k");
    names.push_back("WholeFolder/1M");
    for (const std::string& name : names) {
        const std::string layer = name + "/CADOServer", bare = name + "/BareSQLite";
        if (!times.Has(layer) || !times.Has(bare) || times.Wall(bare) <= 0) continue;
        std::printf("  %-18s %.2f\n", name.c_str(), times.Wall(layer) / times.Wall(bare));
    }
    const std::string l1 = "WholeFolder/100k/CADOServer", l2 = "WholeFolder/1M/CADOServer";
    if (times.Has(l1) && times.Has(l2) && times.Wall(l1) > 0)
        std::printf("  whole table, 10x the rows: %.1f x the time through the layer\n", times.Wall(l2) / times.Wall(l1));
}
}  // namespace

int main(int argc, char** argv) {
    CatalogPath();
    PrintPlans();
    for (const HotStatement& s : kStatements) {
        benchmark::RegisterBenchmark((std::string(s.name) + "/CADOServer").c_str(), Layer, &s);
        benchmark::RegisterBenchmark((std::string(s.name) + "/BareSQLite").c_str(), Bare, &s);
    }
    for (const HotStatement& s : kNodeStatements) {
        benchmark::RegisterBenchmark((std::string(s.name) + "/SQLiteCatalogue").c_str(), LayerOn, OnCatalogue{&s, &CatalogPath});
        benchmark::RegisterBenchmark((std::string(s.name) + "/ImportedCatalogue").c_str(), LayerOn, OnCatalogue{&s, &ImportedPath});
        benchmark::RegisterBenchmark((std::string(s.name) + "/ImportedWithoutKeys").c_str(), LayerOn, OnCatalogue{&s, &NoKeysImportPath});
        benchmark::RegisterBenchmark((std::string(s.name) + "/ImportedWithoutIndexes").c_str(), LayerOn, OnCatalogue{&s, &PlainImportPath});
    }
    // Whole tables: few iterations, a run reads 100k or 1M rows. The 1M catalogue is made on the
    // first run of its benchmarks.
    benchmark::RegisterBenchmark("WholeFolder/100k/CADOServer", WholeLayer, &CatalogPath)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("WholeFolder/100k/BareSQLite", WholeBare, &CatalogPath)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("WholeFolder/1M/CADOServer", WholeLayer, &LargeCatalogPath)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("WholeFolder/1M/BareSQLite", WholeBare, &LargeCatalogPath)->Unit(benchmark::kMillisecond)->Iterations(2);
    return qvbench::RunAndPrintRatios(argc, argv, PrintRatios);
}
