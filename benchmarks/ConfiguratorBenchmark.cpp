// One value click of the list configurator on a large synthetic product (40 characteristics of
// 30 values, 4,710 condition rows, and 1,000 or 10,000 combination rules of two rows each),
// opened headless: the engine's time against the bare SQLite time of the very statements that
// click runs (recorded from the engine, read into plain vectors), and how the click grows when
// the combination rules grow tenfold.
#include "ImportedShape.h"
#include "common/Base64.h"
#include "common/Globals.h"
#include "configurator/CProductDbData.h"
#include "configurator/engine/CConfiguratorEngine.h"
#include "data/CADOServer.h"
#include "data/ProductSchema.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The product's size: 40 characteristics of 30 values each, all under offer item 1, so the value
// lists hold 30 rows.
constexpr int kCstics = 40;
constexpr int kValues = 30;
constexpr int kOffer = 1;
constexpr int kClickedCstic = 20;  // the list the measured clicks go to: no rule narrows it
constexpr int kPresetChoices = 5;  // lists 1..5 hold a choice before the clicks

// Packs a characteristic and a value into one id; it stays distinct while v is below 100. For
// example, ValueId(39, 1) is 3901.
int ValueId(int c, int v) { return c * 100 + v; }

// The synthetic product: every value of every characteristic has a condition (allowing three
// values of the next characteristic, but none of the clicked list; on even characteristics the
// condition sits beneath the condition of the same value one characteristic before), and the
// given number of combination rules, each of two rows: 1,200 conditions + 3,510 allowed values +
// 2 x rules combination rows.
fs::path MakeProduct(int rules, long long* ruleRows) {
    // With scale at 1, the loop over k below runs once, which gives 40 × 30 = 1,200 conditions. It
    // plays no part in the rule count, which is the rules argument.
    const int scale = 1;
    const fs::path path = fs::path(QV_BENCH_DIR) / ("configurator-click-" + std::to_string(rules) + ".db");
    // Each call writes a fresh file. The result is an empty path when the product schema cannot be
    // created.
    fs::remove(path);
    if (!CreateProductDatabase(CString::FromUtf8(path.string()), nullptr)) return {};
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // All inserts go in one transaction, committed after the last rule, rather than one commit per
    // statement.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    auto exec = [db](const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); };
    auto n = [](long long x) { return std::to_string(x); };
    exec("insert into offerItem (offerItemId, name, DimensionRule) values (1, 'Synthetic', 'S<%C1%>-<%C2%>-<%C20%>×<%C40%>')");
    for (int c = 1; c <= kCstics; ++c) {
        // The characteristic's name is stored as the Base64 of "C<c>".
        const std::string name = Base64Encode(CString::FromUtf8("C" + std::to_string(c))).ToUtf8();
        exec("insert into Characteristic values (" + n(c) + ", 1, '" + name + "', " + n(c) + ", 0, 0, 1)");
        for (int v = 1; v <= kValues; ++v) {
            exec("insert into CharacteristicValue (characteristicValueId, characteristicId, characteristicValueName, valueCode) values (" +
                 n(ValueId(c, v)) + ", " + n(c) + ", 'value " + n(v) + "', 'V" + n(v) + "')");
            // Ties each value to offer item 1, with v as its order in the list.
            exec("insert into ItemCsticValue values (1, " + n(ValueId(c, v)) + ", " + n(v) + ")");
        }
    }
    long long rows = 0, id = 0;
    // For example, conditionId(1, 2, 5) is (1 × 40 + 2) × 100 + 5 = 4205.
    auto conditionId = [](int s, int c, int v) { return (static_cast<long long>(s) * kCstics + c) * 100 + v; };
    for (int k = 1; k <= scale; ++k)
        for (int c = 1; c <= kCstics; ++c)
            for (int v = 1; v <= kValues; ++v) {
                const long long cid = conditionId(k, c, v);
                // Only even characteristics get a parent, the same value's condition one
                // characteristic before. For c = 2 and v = 5, the parent is conditionId(1, 1, 5) =
                // 4105; odd characteristics get 0.
                const long long parent = (k == 1 && c % 2 == 0) ? conditionId(1, c - 1, v) : 0;
                exec("insert into CompositeCharacteristicConstituent values (" + n(cid) + ", " + n(parent) + ", 1, " + n(c) + ", " +
                     n(ValueId(c, v)) + ", " + n(c) + ")");
                ++rows;
                // With k = 1, this is the next characteristic, and 40 wraps to 1. At c = 19 the
                // target is 20, the clicked list, so those 30 conditions get no allowed values; 39
                // × 30 × 3 = 3,510 allowed rows remain.
                const int target = (c + k - 1) % kCstics + 1;
                if (target == kClickedCstic) continue;  // keep the clicked list whole
                for (int a = 0; a < 3; ++a) {
                    // Allows v, v + 7 and v + 14, wrapped into 1..30. For example, v = 20 allows
                    // values 20, 27 and 4.
                    exec("insert into CompositeCharacteristicValue values (" + n(cid) + ", " + n(ValueId(c, v)) + ", " +
                         n(ValueId(target, (v + a * 7 - 1) % kValues + 1)) + ")");
                    ++rows;
                }
            }
    // Each rule id gets two rows paired with characteristic 39, value r % 30 + 1. The first row is
    // characteristic r % 10 + 1 with that same value; the second is that characteristic plus 10,
    // with value 1. For example, r = 9 gives C10/1010 and C20/2001, each with 3910.
    for (int r = 1; r <= rules; ++r) {
        ++id;
        const int c = r % 10 + 1;
        exec("insert into CompositeCharacteristic values (" + n(id) + ", 1, " + n(c) + ", " + n(ValueId(c, r % kValues + 1)) + ", 39, " +
             n(ValueId(39, r % kValues + 1)) + ")");
        exec("insert into CompositeCharacteristic values (" + n(id) + ", 1, " + n(c + 10) + ", " + n(ValueId(c + 10, 1)) + ", 39, " +
             n(ValueId(39, r % kValues + 1)) + ")");
        rows += 2;
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    *ruleRows = rows;
    return path;
}

// A value list without a window.
class BenchList : public IValueList {
public:
    CWnd* GetControl() override { return nullptr; }
    int GetRowCount() override { return static_cast<int>(m_rows.size()); }
    void DeleteAllRows() override { m_rows.clear(); }
    int AddRow(const CString& text, CParamValueItem* value) override {
        m_rows.push_back({text, value, false, false});
        return GetRowCount() - 1;
    }
    CString GetRowText(int row) override { return m_rows[row].text; }
    CParamValueItem* GetRowValue(int row) override { return m_rows[row].value; }
    int GetFirstSelectedRow() override {
        for (int i = 0; i < GetRowCount(); ++i)
            if (m_rows[i].selected) return i;
        return -1;
    }
    void SelectRow(int row) override {
        for (Row& r : m_rows) r.selected = false;
        // A row outside the list leaves every row deselected.
        if (row >= 0 && row < GetRowCount()) m_rows[row].selected = true;
    }
    void DeselectRow(int row) override { m_rows[row].selected = false; }
    BOOL HasCheckBoxes() override { return FALSE; }
    BOOL GetCheck(int row) override { return m_rows[row].checked; }
    void SetCheck(int row, BOOL checked) override { m_rows[row].checked = checked != FALSE; }
    void Enable(BOOL) override {}

private:
    // value points to the item the engine passed to AddRow; the list does not delete it.
    struct Row {
        CString text;
        CParamValueItem* value;
        bool selected;
        bool checked;
    };
    std::vector<Row> m_rows;
};

// Every call does nothing or returns a fixed answer: no window, no main window, and FALSE from
// RunDimSetting. The engine can then run with no user interface.
class BenchView : public IConfiguratorView {
public:
    HWND GetViewWindow() override { return nullptr; }
    BOOL ExchangeData(BOOL) override { return TRUE; }
    void SetControlText(int, const CString&) override {}
    CString GetControlText(int) override { return {}; }
    void ShowControl(int, BOOL) override {}
    void SetProductPicture(const CString&, int) override {}
    void SetPictureToolTip(const CString&) override {}
    void OpenHtmlViewer(const CString&, const CString&) override {}
    void OpenPictureViewer(const CString&, const CString&) override {}
    BOOL HasMainWindow() override { return FALSE; }
    void OpenLink(const CLinkTarget&) override {}
    void NavigateBack() override {}
    BOOL RunDimSetting(CDimSettingRequest&) override { return FALSE; }
};

// The page opened on the product, with the preset choices made.
struct Page {
    // The globals are set before the engine exists: the directory, the user ini file, and the
    // shared g_adoServer. g_adoServer is closed and reopened on this product, so a newer Page
    // takes the connection over from any older one.
    explicit Page(const fs::path& db) {
        g_strAppDir = CString::FromUtf8(fs::path(QV_BENCH_DIR).string()) + u"/";
        g_strUserIni = g_strAppDir + u"configurator-benchmark.ini";
        g_adoServer.Close();
        g_adoServer.OpenAccessDb(CString::FromUtf8(db.string()), u"");
        engine = std::make_unique<CConfiguratorEngine>(&view, &data, kOffer);
        // One BenchList per characteristic; the Page owns the lists, and the engine is handed raw
        // pointers to them.
        CArray<CParamItem*> items = engine->ReadCharacteristics();
        for (int i = 0; i < items.GetSize(); ++i) {
            lists.push_back(std::make_unique<BenchList>());
            engine->CreateParamList(items[i], lists.back().get());
        }
        // Before any measured click, lists 1 to 5 select rows 2, 4, 6, 8 and 10 (zero-based).
        for (int c = 1; c <= kPresetChoices; ++c) Click(c, 2 * c);
    }
    void Click(int cstic, int row) {
        // Selecting the row and then calling OnParamListClick mirrors a click on the list.
        IValueList* list = engine->FindListByCharacteristic(cstic);
        list->SelectRow(row);
        engine->OnParamListClick(list);
    }
    CProductDbData data;  // g_adoServer
    BenchView view;
    std::unique_ptr<CConfiguratorEngine> engine;
    std::vector<std::unique_ptr<BenchList>> lists;
};

struct Scale {
    fs::path db;
    long long ruleRows = 0;
    long long rules = 0;
    // The statements of the two alternating clicks.
    std::vector<CString> statements[2];
};

std::map<int, Scale>& Scales() {
    // A function-local static, so each product and its recorded statements outlast a single
    // benchmark. PrintRatios later reads ruleRows from it.
    static std::map<int, Scale> scales;
    return scales;
}

// Builds the product for a rule count once; an empty db path marks one not yet made. On a page of
// its own, it then records the statements of clicks on rows 0 and 1 of the clicked list. The
// observer is cleared after each click, so each log holds only that click's statements.
Scale& Prepare(int scale) {
    Scale& s = Scales()[scale];
    if (s.db.empty()) {
        s.db = MakeProduct(scale, &s.ruleRows);
        s.rules = scale;
        Page page(s.db);
        for (int i = 0; i < 2; ++i) {
            std::vector<CString>& log = s.statements[i];
            page.engine->SetStatementObserver([&log](const CString& sql) { log.push_back(sql); });
            page.Click(kClickedCstic, i);
            page.engine->SetStatementObserver({});
        }
    }
    return s;
}

void Click(benchmark::State& state) {
    Scale& s = Prepare(static_cast<int>(state.range(0)));
    Page page(s.db);
    int i = 0;
    // Alternates rows 0 and 1, the two clicks Prepare recorded, so the Statements benchmark
    // replays the same work.
    for (auto _ : state) page.Click(kClickedCstic, i++ % 2);
    state.counters["rule rows"] = static_cast<double>(s.ruleRows);
    state.counters["rules"] = static_cast<double>(s.rules);
    // The mean statement count of the two clicks.
    state.counters["statements"] = static_cast<double>(s.statements[0].size() + s.statements[1].size()) / 2;
}

// The same click on the same product in the shape of an Access import (ImportedShape.h): with the
// file's keys and the indexes the import adds, and with those indexes but no keys in the file.
void ClickImportedShape(benchmark::State& state, bool keys) {
    Scale& s = Prepare(static_cast<int>(state.range(0)));
    const std::string name = s.db.stem().string() + "-imported";
    fs::remove(s.db.parent_path() / (name + (keys ? ".keys" : ".nokeys") + ".indexed.db"));  // the product is made afresh too
    // The two trailing arguments are the keys flag and true; for the 10,000-rule product, the file
    // is configurator-click-10000-imported with .keys or .nokeys and then .indexed.db.
    const fs::path imported = bench::MakeImportedShape(s.db, name, keys, true);
    Page page(imported);
    int i = 0;
    for (auto _ : state) page.Click(kClickedCstic, i++ % 2);
}

void ClickImported(benchmark::State& state) { ClickImportedShape(state, true); }
void ClickImportedWithoutKeys(benchmark::State& state) { ClickImportedShape(state, false); }

// The same statements straight through SQLite, each read into plain vectors of texts.
void Statements(benchmark::State& state) {
    Scale& s = Prepare(static_cast<int>(state.range(0)));
    sqlite3* db = nullptr;
    sqlite3_open_v2(s.db.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    int i = 0;
    for (auto _ : state) {
        for (const CString& sql : s.statements[i++ % 2]) {
            sqlite3_stmt* stmt = nullptr;
            // The length is given in bytes: two per UTF-16 unit of the CString.
            sqlite3_prepare16_v2(db, sql.GetString(), sql.GetLength() * 2, &stmt, nullptr);
            const int n = sqlite3_column_count(stmt);
            std::vector<std::vector<std::u16string>> table;
            std::vector<std::u16string> names;
            // The first row of the table holds the column names, as in BareRead of the Db
            // benchmark.
            for (int c = 0; c < n; ++c) names.emplace_back(static_cast<const char16_t*>(sqlite3_column_name16(stmt, c)));
            table.push_back(std::move(names));
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                std::vector<std::u16string> row;
                row.reserve(static_cast<size_t>(n));
                for (int c = 0; c < n; ++c) {
                    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(stmt, c));
                    // sqlite3_column_bytes16 counts bytes, so halving it gives UTF-16 units. A
                    // NULL value yields a null pointer and becomes empty text.
                    row.emplace_back(text ? text : u"", static_cast<size_t>(sqlite3_column_bytes16(stmt, c)) / 2);
                }
                table.push_back(std::move(row));
            }
            sqlite3_finalize(stmt);
            benchmark::DoNotOptimize(table);
        }
    }
    sqlite3_close(db);
}

// The registered names are the function name followed by the argument, such as "Click/10000".
// These are the keys that PrintRatios looks up.
BENCHMARK(Click)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(Statements)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// The imported shapes are measured at 10,000 rules only, the one size PrintRatios compares them
// at.
BENCHMARK(ClickImported)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(ClickImportedWithoutKeys)->Arg(10000)->Unit(benchmark::kMillisecond);

// The ratios of the times, the median when repeated.
void PrintRatios(const qvbench::TimesReporter& times) {
    // Wall time is the median when the run is repeated, and 0 for a benchmark that did not run. A
    // ratio is printed only when both of its times are positive. For example, Click/10000 at 12 ms
    // against Statements/10000 at 4 ms prints 3.00.
    auto time = [&times](const std::string& name) { return times.Wall(name); };
    for (int rules : {1000, 10000}) {
        const double click = time("Click/" + std::to_string(rules)), bare = time("Statements/" + std::to_string(rules));
        if (click > 0 && bare > 0)
            std::printf("%d combination rules (%lld rule rows): click / its statements in bare SQLite = %.2f\n", rules,
                        Scales()[rules].ruleRows, click / bare);
    }
    const double imported = time("ClickImported/10000"), sqlite = time("Click/10000");
    if (imported > 0 && sqlite > 0)
        std::printf("10000 combination rules: click on the imported catalogue / on the SQLite catalogue = %.2f\n", imported / sqlite);
    const double nokeys = time("ClickImportedWithoutKeys/10000");
    if (nokeys > 0 && sqlite > 0)
        std::printf("  the same from an Access file without keys: %.2f\n", nokeys / sqlite);
    const double one = time("Click/1000"), ten = time("Click/10000");
    if (one > 0 && ten > 0) std::printf("click time at 10k rules / at 1k rules: %.2f x\n", ten / one);
    const double s1 = time("Statements/1000"), s2 = time("Statements/10000");
    if (s1 > 0 && s2 > 0) std::printf("statement time at 10k rules / at 1k rules: %.2f x\n", s2 / s1);
}
}  // namespace

// The benchmarks run first, and the ratios are printed from their collected times.
int main(int argc, char** argv) {
    return qvbench::RunAndPrintRatios(argc, argv, PrintRatios);
}
