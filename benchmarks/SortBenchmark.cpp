// A header click on the table page's grid of 100,000 rows by 20 columns, as the user waits for
// it (the click, the sort of its rows by the natural compare of the table page, the paint),
// against std::stable_sort of the same texts with a plain allocation-free compare that gives the
// same order on them (checked before timing). Each click sorts the other way, as a second click
// on the same header does; so does the baseline. The last line gives the ratio.
#include "common/StringHelpers.h"
#include "platform/base/StableSort.h"
#include "platform/controls/CGridCtrl.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "ui/GridTextSort.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 100000;

// Cell texts as a table page shows them: a few words and a number, in either case.
const std::vector<CString>& Cells() {
    static const std::vector<CString> cells = [] {
        const char16_t* words[] = {u"产品", u"Relay", u"relay", u"断路器", u"MOTOR", u"Motor-", u"型号"};
        std::mt19937 rng(11);
        std::vector<CString> out;
        out.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            CString s;
            s.Format(u"%s %u", words[rng() % 7], static_cast<unsigned>(rng() % 50000));
            out.push_back(s);
        }
        return out;
    }();
    return cells;
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }
bool Digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The baseline: text case-folded character by character, digit runs by value (no leading zeros
// in these texts, so by length and then digit by digit). Nothing is copied.
int PlainNatural(const CString& x, const CString& y) {
    const char16_t *a = x.GetString(), *ae = a + x.GetLength();
    const char16_t *b = y.GetString(), *be = b + y.GetLength();
    while (a < ae && b < be) {
        if (Digit(*a) && Digit(*b)) {
            const char16_t *ra = a, *rb = b;
            while (ra < ae && Digit(*ra)) ++ra;
            while (rb < be && Digit(*rb)) ++rb;
            if (ra - a != rb - b) return ra - a < rb - b ? -1 : 1;
            for (; a < ra; ++a, ++b)
                if (*a != *b) return *a < *b ? -1 : 1;
            continue;
        }
        const char16_t ca = Upper(*a), cb = Upper(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        ++a;
        ++b;
    }
    if (a < ae) return 1;
    if (b < be) return -1;
    return 0;
}

std::vector<int> Order() {
    std::vector<int> order(kRows);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

constexpr int kColumns = 20;

// The table page's grid: a fixed row of column names and a fixed column of row numbers, the
// sorted column holding the texts above, the others numbers; a view of 1000 x 700 pixels.
struct Table {
    CWnd frame;
    CGridCtrl grid{kRows + 1, kColumns + 1, 1, 1};
    qv::ScriptedUser user;
    Table() {
        LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
        frame.CreateEx(0, cls, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1040, 740), nullptr, 0);
        grid.SetCompareFunction(CompareCellTextNatural);
        grid.Create(CRect(0, 0, 1000, 700), &frame, 1000, WS_CHILD | WS_VISIBLE);
        const auto& cells = Cells();
        CString t;
        for (int r = 1; r <= kRows; ++r) {
            t.Format(u"%d", r);
            grid.SetItemText(r, 0, t);
            grid.SetItemText(r, 1, cells[static_cast<size_t>(r - 1)]);
            for (int c = 2; c <= kColumns; ++c) {
                t.Format(u"%d", (r * 7919 + c * 104729) % 100000);
                grid.SetItemText(r, c, t);
            }
        }
        for (int c = 1; c <= kColumns; ++c) {
            t.Format(u"%c", static_cast<char16_t>(u'A' + c - 1));
            grid.SetItemText(0, c, t);
        }
        grid.Refresh();
        qv::PumpMessages();
    }
    ~Table() {
        grid.DestroyWindow();
        frame.DestroyWindow();
    }
    // The header of the sorted column, in the grid's client area.
    CPoint Header() const { return CPoint(grid.GetColumnWidth(0) + grid.GetColumnWidth(1) / 2, grid.GetRowHeight(0) / 2); }
};

Table& TheTable() {
    static Table table;
    return table;
}

void GridHeaderClick(benchmark::State& state) {
    Table& t = TheTable();
    const long long painted = t.grid.GetPaintedCellCount();
    t.user.Click(&t.grid, t.Header());
    if (t.grid.GetPaintedCellCount() == painted || t.grid.GetSortColumn() != 1) {
        state.SkipWithError("the click did not sort and paint");
        return;
    }
    for (auto _ : state) t.user.Click(&t.grid, t.Header());
}

// The same texts, kept in one vector, their order sorted the other way at each run.
void PlainStableSort(benchmark::State& state) {
    const auto& cells = Cells();
    std::vector<int> order = Order();
    bool ascending = true;
    for (auto _ : state) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int c = PlainNatural(cells[static_cast<size_t>(a)], cells[static_cast<size_t>(b)]);
            return ascending ? c < 0 : c > 0;
        });
        ascending = !ascending;
        benchmark::DoNotOptimize(order.data());
    }
}

bool SameOrder() {
    const auto& cells = Cells();
    std::vector<int> a = Order(), b = Order();
    qv::StableSortBounded(a.begin(), a.end(), [&](int x, int y) { return CompareNatural(cells[static_cast<size_t>(x)], cells[static_cast<size_t>(y)], FALSE) < 0; });
    std::stable_sort(b.begin(), b.end(), [&](int x, int y) { return PlainNatural(cells[static_cast<size_t>(x)], cells[static_cast<size_t>(y)]) < 0; });
    return a == b;
}

void PrintRatio(const qvbench::TimesReporter& times) {
    const std::string g = "HeaderSort100k/GridHeaderClick", p = "HeaderSort100k/PlainStableSort";
    if (times.Has(g) && times.Has(p) && times.Wall(p) > 0)
        std::printf("\nheader click / plain stable sort: %.2f (cpu %.2f; at most 3 wanted)\n", times.Wall(g) / times.Wall(p),
                    times.Cpu(g) / times.Cpu(p));
}
}  // namespace

int main(int argc, char** argv) {
    if (!SameOrder()) {
        std::fprintf(stderr, "the baseline's order differs from the natural compare's\n");
        return 1;
    }
    qv::Headless();
    benchmark::RegisterBenchmark("HeaderSort100k/GridHeaderClick", GridHeaderClick)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("HeaderSort100k/PlainStableSort", PlainStableSort)->Unit(benchmark::kMillisecond)->UseRealTime();
    return qvbench::RunAndPrintRatios(argc, argv, PrintRatio);
}
