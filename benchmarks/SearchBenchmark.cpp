// The search page on the large synthetic catalogue (about 100,000 nodes, 50,000 characteristics,
// 500,000 values): a whole search as the user waits for it (the five routes, the records, the
// thumbnails, the worker started, the results list painted) against the statements it ran,
// replayed alone through the same database object. The last lines give each search's ratio; the drawing-file worker's walk is
// measured apart, as it runs beside the user-interface thread.
#include "DemoCatalog.h"
#include "browser/pages/CDlgFindDevice.h"
#include "common/Base64.h"
#include "common/Globals.h"
#include "data/CADOServer.h"
#include "data/CUIIValueTable.h"
#include "platform/host/HeadlessHost.h"
#include "platform/win/WinApi.h"
#include "res/Resources.h"
#include "res/resource.h"

#include "BenchSupport.h"
#include "SearchPageBench.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& CatalogPath() {
    static const fs::path path = [] {
        return qvbench::SyntheticCatalogue(fs::path(QV_BENCH_DIR) / "synthetic-catalogue.db");
    }();
    return path;
}

using qvbench::SearchCase;
using qvbench::WaitForWorker;
using Page = qvbench::SearchPage;

// The program directory of the page: the picture of nodes without one.
fs::path ProgramDir() {
    const fs::path dir = fs::path(QV_BENCH_DIR) / "search-program";
    fs::create_directories(dir / "image");
    return dir;
}

bool OpenCatalogue() {
    if (g_adoServer.Connected) return true;
    InstallResources();
    g_strAppDir = CString::FromUtf8(ProgramDir().string()) + u"/";
    return g_adoServer.OpenAccessDb(CString::FromUtf8(CatalogPath().string()), u"") != 0;
}

// One search as the user waits for it: the search, the results list filled and painted.
void SearchAndShow(Page& p, const SearchCase* c) {
    p.page.SetDlgItemText(IDC_FIND_TEXT, c->text);
    p.page.OnSearch();
    ::UpdateWindow(p.page.m_list.GetSafeHwnd());
}

void WholeSearch(benchmark::State& state, const SearchCase* c) {
    if (!OpenCatalogue()) {
        state.SkipWithError("cannot open the catalogue");
        return;
    }
    Page p;
    // A search that finds nothing measures nothing the user waits for.
    SearchAndShow(p, c);
    const bool found = p.page.m_results.GetSize() > 0 && p.page.m_list.GetItemCount() > 0;
    WaitForWorker();
    qv::PumpMessages();
    if (!found) {
        state.SkipWithError("the search found nothing");
        return;
    }
    long long results = 0, items = 0, runs = 0;
    for (auto _ : state) {
        SearchAndShow(p, c);
        results += p.page.m_results.GetSize();
        items += p.page.m_list.GetItemCount();
        ++runs;
        state.PauseTiming();
        WaitForWorker();
        qv::PumpMessages();
        state.ResumeTiming();
    }
    state.counters["results"] = static_cast<double>(results) / static_cast<double>(runs ? runs : 1);
    state.counters["items"] = static_cast<double>(items) / static_cast<double>(runs ? runs : 1);
}

// The statements of one search, as the search ran them, through the same database object: rows
// read into value tables, nothing else.
void StatementsAlone(benchmark::State& state, const SearchCase* c) {
    if (!OpenCatalogue()) {
        state.SkipWithError("cannot open the catalogue");
        return;
    }
    int found = 0;
    const std::vector<CString> statements = StatementsOfSearch(*c, &found);
    if (found == 0) {
        state.SkipWithError("the search found nothing");
        return;
    }
    for (auto _ : state) {
        long long rows = 0;
        for (const CString& sql : statements) {
            CUIIValueTable table;
            rows += g_adoServer.Query(sql, table);
            benchmark::DoNotOptimize(table);
        }
        benchmark::DoNotOptimize(rows);
    }
    state.counters["statements"] = static_cast<double>(statements.size());
}

// The worker's walk of drawing folders: 40 folders of 5 levels with 50 files each, one drawing
// found in each folder at its deepest level.
void DrawingWalk(benchmark::State& state) {
    const fs::path root = fs::path(QV_BENCH_DIR) / "search-drawings";
    CStringArray folders;
    for (int f = 0; f < 40; ++f) {
        fs::path folder = root / ("图纸" + std::to_string(f));
        folders.Add(CString::FromUtf8(folder.string()));
        fs::path level = folder;
        for (int depth = 0; depth < 5; ++depth) {
            level /= "层" + std::to_string(depth);
            for (int i = 0; i < 10; ++i) {
                const fs::path file = level / ("QV" + std::to_string(f) + "-" + std::to_string(depth * 10 + i) + (depth == 4 && i == 9 ? " 目标.DWG" : ".dwg"));
                if (!fs::exists(file)) {
                    fs::create_directories(level);
                    std::ofstream(file) << "AC1015";
                }
            }
        }
    }
    long long found = 0;
    {
        CStringArray out;
        FindDrawingFiles(folders, u"目标", u"", &out);
        if (out.GetSize() != 40) {
            state.SkipWithError("the walk did not find one drawing in each folder");
            return;
        }
    }
    for (auto _ : state) {
        CStringArray out;
        FindDrawingFiles(folders, u"目标", u"", &out);
        found = out.GetSize();
    }
    state.counters["found"] = static_cast<double>(found);
}

void PrintRatios(const qvbench::TimesReporter& times) {
    // On a busy machine the wall time waits for the processor; the CPU time does not (it leaves
    // out the drawing-file worker, which runs beside the user-interface thread).
    std::printf("\nWhole search time / time of its statements alone (at most 2 wanted):\n");
    std::printf("  %-20s %6s %6s\n", "", "wall", "cpu");
    for (const SearchCase& c : qvbench::kSearchCases) {
        const std::string whole = std::string("Search/") + c.name + "/Page", alone = std::string("Search/") + c.name + "/Statements";
        if (!times.Has(whole) || !times.Has(alone) || times.Wall(alone) <= 0 || times.Cpu(alone) <= 0) continue;
        std::printf("  %-20s %6.2f %6.2f\n", c.name, times.Wall(whole) / times.Wall(alone), times.Cpu(whole) / times.Cpu(alone));
    }
}
}  // namespace

int main(int argc, char** argv) {
    CatalogPath();
    for (const SearchCase& c : qvbench::kSearchCases) {
        benchmark::RegisterBenchmark((std::string("Search/") + c.name + "/Page").c_str(), WholeSearch, &c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("Search/") + c.name + "/Statements").c_str(), StatementsAlone, &c)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("DrawingWorker/Walk200Folders2000Files", DrawingWalk)->Unit(benchmark::kMillisecond)->UseRealTime();
    return qvbench::RunAndPrintRatios(argc, argv, PrintRatios);
}
