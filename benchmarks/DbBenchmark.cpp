// The catalogue's hot statements through CADOServer::Query against the same statements through the
// bare SQLite API, on a large synthetic catalogue (made on first use in the build folder). Both
// sides produce the same value table of texts; the ratio of their times is the layer's cost.
#include "DemoCatalog.h"
#include "data/CADOServer.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& CatalogPath() {
    static const fs::path path = [] {
        const fs::path p = fs::path(QV_BENCH_DIR) / "synthetic-catalogue.db";
        if (!fs::exists(p)) {
            std::string error;
            if (!demogen::WriteSyntheticCatalog(p, error)) std::fprintf(stderr, "synthetic catalogue: %s\n", error.c_str());
        }
        return p;
    }();
    return path;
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

void Bare(benchmark::State& state, const HotStatement* s) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(CatalogPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the catalogue");
        sqlite3_close(db);
        return;
    }
    long long i = 0, rows = 0;
    for (auto _ : state) {
        const CString sql = s->make(i++);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare16_v2(db, sql.GetString(), sql.GetLength() * 2, &stmt, nullptr);
        const int n = sqlite3_column_count(stmt);
        CUIIValueTable table;
        CStringArray names;
        for (int c = 0; c < n; ++c) names.Add(static_cast<const char16_t*>(sqlite3_column_name16(stmt, c)));
        table.SetFieldNames(names);
        CStringArray row;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            row.RemoveAll();
            for (int c = 0; c < n; ++c) {
                const void* text = sqlite3_column_text16(stmt, c);
                row.Add(CString(static_cast<const char16_t*>(text), sqlite3_column_bytes16(stmt, c) / 2));
            }
            table.AddNonEmptyRow(row);
            ++rows;
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(table);
    }
    sqlite3_close(db);
    state.counters["rows/query"] = static_cast<double>(rows) / static_cast<double>(i ? i : 1);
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

// Keeps each benchmark's time (the median when repeated) to print the layer's cost at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            if (run.run_type == Run::RT_Iteration && m_medians.count(name)) continue;
            m_times[name] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate) m_medians[name] = true;
        }
    }
    void PrintRatios() const {
        std::printf("\nCADOServer::Query time / bare SQLite time:\n");
        for (const HotStatement& s : kStatements) {
            const auto layer = m_times.find(std::string(s.name) + "/CADOServer");
            const auto bare = m_times.find(std::string(s.name) + "/BareSQLite");
            if (layer == m_times.end() || bare == m_times.end() || bare->second <= 0) continue;
            std::printf("  %-18s %.2f\n", s.name, layer->second / bare->second);
        }
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, bool> m_medians;
};

}  // namespace

int main(int argc, char** argv) {
    CatalogPath();
    PrintPlans();
    for (const HotStatement& s : kStatements) {
        benchmark::RegisterBenchmark((std::string(s.name) + "/CADOServer").c_str(), Layer, &s);
        benchmark::RegisterBenchmark((std::string(s.name) + "/BareSQLite").c_str(), Bare, &s);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
