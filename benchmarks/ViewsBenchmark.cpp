// The lists and the search page at catalogue size, each against a bare baseline of the same run:
// - a wheel notch and a page down, painted, on the search page's results (99,000 results against
//   500, both more than a page holds), a plain icon list and a report list of 100,000 items
//   against the same list of 500 items;
// - each kind of search of the search page on the synthetic catalogue (about 100,000 nodes,
//   50,000 characteristics, 500,000 values), the results' first paint included, against the
//   statements that search ran, run bare through SQLite and read into vectors of strings.
// - a click on a value of the list configurator page, painted (its lists show scroll bars),
//   against the statements of that click run bare.
// The last lines give the ratios.
#include "DemoCatalog.h"
#include "browser/pages/CDlgFindDevice.h"
#include "common/Base64.h"
#include "common/Globals.h"
#include "configurator/CDlgParam.h"
#include "configurator/CListCtrlValueList.h"
#include "configurator/engine/CConfiguratorEngine.h"
#include "data/CADOServer.h"
#include "data/ProductSchema.h"
#include "platform/db/DbSession.h"
#include "platform/host/ScriptedUser.h"
#include "platform/host/HeadlessHost.h"
#include "platform/win/WinApi.h"
#include "res/Resources.h"
#include "res/resource.h"

#include "BenchSupport.h"
#include "SearchPageBench.h"

#include <benchmark/benchmark.h>
#include <iconv.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- lists ----

enum class ListKind { Icons, Report };

struct ListWindow {
    CWnd frame;
    std::unique_ptr<CListCtrl> list;
    CImageList images;
    ListWindow(ListKind kind, int count) {
        LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
        frame.CreateEx(0, cls, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
        list = std::make_unique<CListCtrl>();
        const DWORD view = kind == ListKind::Report ? LVS_REPORT : LVS_ICON;
        list->Create(WS_CHILD | WS_VISIBLE | view | LVS_SINGLESEL | LVS_SHOWSELALWAYS, CRect(0, 0, 800, 600), &frame, 1);
        // The results' cells: 100 x 100 pictures, a few of them shared by all items.
        images.Create(100, 100, ILC_COLOR24 | ILC_MASK, 0, 10);
        images.SetImageCount(4);
        list->SetImageList(&images, kind == ListKind::Report ? LVSIL_SMALL : LVSIL_NORMAL);
        if (kind == ListKind::Report) {
            list->InsertColumn(0, u"名称", LVCFMT_LEFT, 300);
            list->InsertColumn(1, u"说明", LVCFMT_LEFT, 300);
        }
        list->SetRedraw(FALSE);
        for (int i = 0; i < count; ++i) {
            CString name;
            name.Format(u"产品 %d", i + 1);
            list->InsertItem(i, name, i % 4);
            if (kind == ListKind::Report) list->SetItemText(i, 1, u"小型断路器");
        }
        list->SetRedraw(TRUE);
        list->UpdateWindow();
    }
    ~ListWindow() {
        list->DestroyWindow();
        frame.DestroyWindow();
    }
};

struct ListCase {
    const char* name;
    ListKind kind;
};
const ListCase kLists[] = {{"Icons", ListKind::Icons}, {"Report", ListKind::Report}};
// The smaller list scrolls too: more items than a page shows.
const int kSizes[] = {500, 100000};

// One wheel notch (or page) down and, the next time, up again: each step scrolls and is painted.
void ScrollSteps(benchmark::State& state, CListCtrl& list, bool page) {
    bool down = true;
    for (auto _ : state) {
        if (page) list.SendMessage(WM_VSCROLL, down ? SB_PAGEDOWN : SB_PAGEUP, 0);
        else list.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, down ? -WHEEL_DELTA : WHEEL_DELTA), MAKELPARAM(100, 100));
        list.UpdateWindow();
        down = !down;
    }
    state.counters["items"] = static_cast<double>(list.GetItemCount());
}

// A plain list of the case's kind scrolled.
void Scroll(benchmark::State& state, const ListCase* c, bool page) {
    ListWindow w(c->kind, static_cast<int>(state.range(0)));
    CListCtrl& list = *w.list;
    ScrollSteps(state, list, page);
}

// ---- search page ----

using qvbench::SearchCase;
using qvbench::SearchPage;
using qvbench::WaitForWorker;

const fs::path& CatalogPath() {
    static const fs::path path = qvbench::SyntheticCatalogue(fs::path(QV_BENCH_DIR) / "views-catalogue.db");
    return path;
}

// The database g_adoServer has open for the benchmark now.
fs::path& OpenDatabase() {
    static fs::path path;
    return path;
}

bool OpenCatalogue() {
    if (g_adoServer.Connected && OpenDatabase() == CatalogPath()) return true;
    g_adoServer.Close();
    OpenDatabase() = CatalogPath();
    InstallResources();
    const fs::path dir = fs::path(QV_BENCH_DIR) / "views-program";
    fs::create_directories(dir / "image");
    g_strAppDir = CString::FromUtf8(dir.string()) + u"/";
    return g_adoServer.OpenAccessDb(CString::FromUtf8(CatalogPath().string()), u"") != 0;
}

// A search that finds nothing measures nothing the user waits for.
bool Finds(SearchPage& p, const char16_t* text) {
    p.page.SetDlgItemText(IDC_FIND_TEXT, text);
    p.page.OnSearch();
    p.page.UpdateWindow();
    p.page.m_list.UpdateWindow();
    const bool found = p.page.m_results.GetSize() > 0 && p.page.m_list.GetItemCount() > 0;
    WaitForWorker();
    qv::PumpMessages();
    return found;
}

// The catalogue open, then the page made and its search run once; a benchmark that cannot have
// both is skipped with the reason.
std::unique_ptr<SearchPage> ReadyToSearch(benchmark::State& state, const char16_t* text) {
    if (!OpenCatalogue()) {
        state.SkipWithError("cannot open the catalogue");
        return nullptr;
    }
    auto p = std::make_unique<SearchPage>();
    if (!Finds(*p, text)) {
        state.SkipWithError("the search found nothing");
        return nullptr;
    }
    return p;
}

// The searches whose results are scrolled: a few hundred results, and every product.
struct ResultsCase {
    const char* name;
    const char16_t* text;
};
const ResultsCase kResults[] = {{"500", u"432"}, {"99000", u"产品"}};

// One wheel notch (or page) down and, the next time, up again on the search's results list.
void ScrollResults(benchmark::State& state, const ResultsCase* c, bool page) {
    const std::unique_ptr<SearchPage> ready = ReadyToSearch(state, c->text);
    if (!ready) return;
    SearchPage& p = *ready;
    CListCtrl& list = p.page.m_list;
    const int before = list.GetScrollPos(SB_VERT);
    list.SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    list.UpdateWindow();
    if (list.GetScrollPos(SB_VERT) == before) {
        state.SkipWithError("the results do not scroll");
        return;
    }
    list.SendMessage(WM_VSCROLL, SB_PAGEUP, 0);
    ScrollSteps(state, list, page);
}

// The search as the user runs it, up to the results on the screen.
void Search(benchmark::State& state, const SearchCase* c) {
    const std::unique_ptr<SearchPage> ready = ReadyToSearch(state, c->text);
    if (!ready) return;
    SearchPage& p = *ready;
    long long results = 0, runs = 0, statements = 0;
    _ConnectionPtr connection = g_adoServer.GetConnection();
    for (auto _ : state) {
        const long before = connection->StatementsRun();
        p.page.SetDlgItemText(IDC_FIND_TEXT, c->text);
        p.page.OnSearch();
        p.page.UpdateWindow();
        p.page.m_list.UpdateWindow();
        statements += connection->StatementsRun() - before;
        results += p.page.m_results.GetSize();
        ++runs;
        state.PauseTiming();
        WaitForWorker();
        qv::PumpMessages();
        state.ResumeTiming();
    }
    state.counters["results"] = static_cast<double>(results) / static_cast<double>(runs ? runs : 1);
    state.counters["statements"] = static_cast<double>(statements) / static_cast<double>(runs ? runs : 1);
}

// The stored characteristic names' decoding done bare: Base64 to bytes, GBK to UTF-8 by iconv.
void Base64Text(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* text = reinterpret_cast<const unsigned char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_null(ctx);
        return;
    }
    static const auto symbols = [] {
        std::array<signed char, 256> v{};
        v.fill(-1);
        const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
        return v;
    }();
    char gbk[512], utf8[1024];
    size_t n = 0;
    unsigned bits = 0;
    int held = 0;
    for (const unsigned char* p = text; *p && n < sizeof gbk; ++p) {
        const int v = symbols[*p];
        if (v < 0) continue;
        bits = (bits << 6) | static_cast<unsigned>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            gbk[n++] = static_cast<char>((bits >> held) & 0xFF);
        }
    }
    static iconv_t fromGbk = iconv_open("UTF-8", "GBK");
    char* in = gbk;
    char* out = utf8;
    size_t inLeft = n, outLeft = sizeof utf8;
    iconv(fromGbk, nullptr, nullptr, nullptr, nullptr);
    iconv(fromGbk, &in, &inLeft, &out, &outLeft);
    sqlite3_result_text(ctx, utf8, static_cast<int>(sizeof utf8 - outLeft), SQLITE_TRANSIENT);
}

// Runs each statement straight through SQLite, each row read into strings; gives the rows read.
long long RunBare(sqlite3* db, const std::vector<std::string>& statements) {
    long long rows = 0;
    for (const std::string& sql : statements) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) continue;
        const int n = sqlite3_column_count(stmt);
        std::vector<std::vector<std::string>> table;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            row.reserve(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, k));
                row.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, k)));
            }
            table.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        rows += static_cast<long long>(table.size());
        benchmark::DoNotOptimize(table);
    }
    return rows;
}

// The same search's statements straight through SQLite, each row read into strings.
void Bare(benchmark::State& state, const SearchCase* c) {
    if (!OpenCatalogue()) {
        state.SkipWithError("cannot open the catalogue");
        return;
    }
    std::vector<std::string> statements;
    for (const CString& sql : StatementsOfSearch(*c, nullptr)) statements.push_back(sql.ToUtf8());
    sqlite3* db = nullptr;
    sqlite3_open_v2(CatalogPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_create_function(db, "Base64Text", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &Base64Text, nullptr, nullptr);
    // The bare statements find what the page finds: the last statement of a search reads the
    // rows of its results.
    long long rows = RunBare(db, statements);
    if (rows == 0) {
        sqlite3_close(db);
        state.SkipWithError("the statements found nothing");
        return;
    }
    for (auto _ : state) {
        rows = RunBare(db, statements);
    }
    sqlite3_close(db);
    state.counters["statements"] = static_cast<double>(statements.size());
    state.counters["rows"] = static_cast<double>(rows);
}

// ---- a click on a value ----

constexpr int kCstics = 12;
constexpr int kValues = 30;
constexpr int kClicked = 6;  // no condition narrows its list

// One offer item of 12 characteristics of 30 values; each value allows three values of the next
// characteristic (the clicked list excepted).
fs::path ProductPath() {
    static const fs::path path = [] {
        const fs::path p = fs::path(QV_BENCH_DIR) / "views-click.db";
        fs::remove(p);
        CreateProductDatabase(CString::FromUtf8(p.string()), nullptr);
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        auto exec = [db](const std::string& sql) { sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); };
        auto n = [](long long x) { return std::to_string(x); };
        exec("BEGIN");
        exec("insert into offerItem (offerItemId, name, DimensionRule) values (1, 'Synthetic', 'S<%C1%>-<%C2%>-<%C6%>')");
        for (int c = 1; c <= kCstics; ++c) {
            const std::string name = Base64Encode(CString::FromUtf8("C" + std::to_string(c))).ToUtf8();
            exec("insert into Characteristic values (" + n(c) + ", 1, '" + name + "', " + n(c) + ", 0, 0, 1)");
            for (int v = 1; v <= kValues; ++v) {
                exec("insert into CharacteristicValue (characteristicValueId, characteristicId, characteristicValueName, valueCode) values (" +
                     n(c * 100 + v) + ", " + n(c) + ", 'value " + n(v) + "', 'V" + n(v) + "')");
                exec("insert into ItemCsticValue values (1, " + n(c * 100 + v) + ", " + n(v) + ")");
                const long long condition = c * 100 + v;
                exec("insert into CompositeCharacteristicConstituent values (" + n(condition) + ", 0, 1, " + n(c) + ", " + n(c * 100 + v) +
                     ", " + n(c) + ")");
                const int target = c % kCstics + 1;
                if (target == kClicked) continue;
                for (int a = 0; a < 3; ++a)
                    exec("insert into CompositeCharacteristicValue values (" + n(condition) + ", " + n(c * 100 + v) + ", " +
                         n(target * 100 + (v + a * 7 - 1) % kValues + 1) + ")");
            }
        }
        exec("COMMIT");
        sqlite3_close(db);
        return p;
    }();
    return path;
}

bool OpenProduct() {
    if (g_adoServer.Connected && OpenDatabase() == ProductPath()) return true;
    g_adoServer.Close();
    OpenDatabase() = ProductPath();
    InstallResources();
    // The page's texts file goes to the benchmark's program directory, not the working one.
    const fs::path dir = fs::path(QV_BENCH_DIR) / "views-program";
    fs::create_directories(dir / "image");
    g_strAppDir = CString::FromUtf8(dir.string()) + u"/";
    return g_adoServer.OpenAccessDb(CString::FromUtf8(ProductPath().string()), u"") != 0;
}

struct ParamPage {
    CWnd frame;
    CDlgParam page;
    qv::ScriptedUser user;
    ParamPage() {
        LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
        frame.CreateEx(0, cls, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1000, 800), nullptr, 0);
        page.m_nOfferItemId = 1;
        page.Create(IDD_PARAM, &frame);
        page.MoveWindow(0, 0, 1000, 800);
        page.ShowWindow(SW_SHOW);
        qv::PumpMessages();
    }
    ~ParamPage() {
        page.DestroyWindow();
        frame.DestroyWindow();
        qv::PumpMessages();
    }
    // The user clicks a row of the clicked list; the page answers and paints.
    void Click(int row) {
        auto* list = static_cast<CListCtrlValueList*>(page.Engine().FindListByCharacteristic(kClicked))->GetListCtrl();
        CRect r;
        list->GetItemRect(row, &r, LVIR_LABEL);
        user.Click(list, r.CenterPoint());
        qv::PumpMessages();
    }
};

// The statements of the two alternating clicks, as the engine ran them.
std::vector<std::string>* g_traced = nullptr;
int TraceStatement(unsigned, void*, void* stmt, void*) {
    if (g_traced)
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))) g_traced->push_back(sql);
    return 0;
}

std::vector<std::string> (&ClickStatements())[2] {
    static std::vector<std::string> statements[2];
    return statements;
}

void ClickValue(benchmark::State& state) {
    if (!OpenProduct()) {
        state.SkipWithError("cannot open the product");
        return;
    }
    ParamPage p;
    p.Click(3);
    sqlite3* db = g_adoServer.GetConnection()->Session()->db;
    for (int i = 0; i < 2; ++i) {
        ClickStatements()[i].clear();
        g_traced = &ClickStatements()[i];
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &TraceStatement, nullptr);
        p.Click(i);
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        g_traced = nullptr;
    }
    int i = 0;
    for (auto _ : state) p.Click(i++ % 2);
    state.counters["statements"] = static_cast<double>(ClickStatements()[0].size() + ClickStatements()[1].size()) / 2;
}

void ClickStatementsBare(benchmark::State& state) {
    if (ClickStatements()[0].empty()) {
        state.SkipWithError("run Click/Page first");
        return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(ProductPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_create_function(db, "Base64Text", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &Base64Text, nullptr, nullptr);
    int i = 0;
    for (auto _ : state) {
        RunBare(db, ClickStatements()[i++ % 2]);
    }
    sqlite3_close(db);
}

// ---- ratios ----

// a's time over b's, where both ran.
void PrintRatio(const qvbench::TimesReporter& times, const std::string& label, const std::string& a, const std::string& b) {
    if (!times.Has(a) || !times.Has(b) || times.Wall(b) <= 0) return;
    std::printf("  %-22s %.2f\n", label.c_str(), times.Wall(a) / times.Wall(b));
}

void PrintRatios(const qvbench::TimesReporter& times) {
    std::printf("\nA step with 100,000 items (99,000 results) / the same with 500 (at most 3 wanted):\n");
    for (const ListCase& c : kLists)
        for (const char* step : {"Wheel", "Page"}) {
            const std::string base = std::string("List/") + c.name + "/" + step + "/";
            PrintRatio(times, std::string(c.name) + " " + step, base + "100000", base + "500");
        }
    for (const char* step : {"Wheel", "Page"}) {
        const std::string base = std::string("Results/") + step + "/";
        PrintRatio(times, std::string("Results ") + step, base + kResults[1].name, base + kResults[0].name);
    }
    std::printf("\nA search with its first paint / its statements bare (at most 2 wanted):\n");
    for (const SearchCase& c : qvbench::kSearchCases)
        PrintRatio(times, c.name, std::string("Search/") + c.name + "/Page", std::string("Search/") + c.name + "/Bare");
    std::printf("\nA click on a value, painted / its statements bare (at most 3 wanted):\n");
    PrintRatio(times, "Click", "Click/Page", "Click/Bare");
}
}  // namespace

int main(int argc, char** argv) {
    for (const ListCase& c : kLists)
        for (bool page : {false, true}) {
            auto* b = benchmark::RegisterBenchmark((std::string("List/") + c.name + (page ? "/Page" : "/Wheel")).c_str(),
                                                   [&c, page](benchmark::State& s) { Scroll(s, &c, page); });
            for (int n : kSizes) b->Arg(n);
            b->Unit(benchmark::kMicrosecond)->UseRealTime();
        }
    for (const ResultsCase& c : kResults)
        for (bool page : {false, true})
            benchmark::RegisterBenchmark((std::string("Results/") + (page ? "Page/" : "Wheel/") + c.name).c_str(),
                                         [&c, page](benchmark::State& s) { ScrollResults(s, &c, page); })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
    for (const SearchCase& c : qvbench::kSearchCases) {
        benchmark::RegisterBenchmark((std::string("Search/") + c.name + "/Page").c_str(), Search, &c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Search/") + c.name + "/Bare").c_str(), Bare, &c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Click/Page", ClickValue)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("Click/Bare", ClickStatementsBare)->Unit(benchmark::kMillisecond)->UseRealTime();
    return qvbench::RunAndPrintRatios(argc, argv, PrintRatios);
}
