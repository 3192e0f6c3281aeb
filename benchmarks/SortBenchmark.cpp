// A header sort of 100,000 grid rows: the grid's sort (qv::StableSortBounded over row numbers)
// with the natural compare of the table page, against std::stable_sort with a plain
// allocation-free compare that gives the same order on these texts (checked before timing).
// The last line gives the ratio.
#include "common/StringHelpers.h"
#include "platform/base/StableSort.h"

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

void GridSort(benchmark::State& state) {
    const auto& cells = Cells();
    for (auto _ : state) {
        std::vector<int> order = Order();
        qv::StableSortBounded(order.begin(), order.end(), [&](int a, int b) {
            return CompareNatural(cells[static_cast<size_t>(a)], cells[static_cast<size_t>(b)], FALSE) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}

void PlainStableSort(benchmark::State& state) {
    const auto& cells = Cells();
    for (auto _ : state) {
        std::vector<int> order = Order();
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return PlainNatural(cells[static_cast<size_t>(a)], cells[static_cast<size_t>(b)]) < 0;
        });
        benchmark::DoNotOptimize(order.data());
    }
}

// The grid's sort with the plain compare: what the sort itself costs against the library's.
void BoundedPlainSort(benchmark::State& state) {
    const auto& cells = Cells();
    for (auto _ : state) {
        std::vector<int> order = Order();
        qv::StableSortBounded(order.begin(), order.end(), [&](int a, int b) {
            return PlainNatural(cells[static_cast<size_t>(a)], cells[static_cast<size_t>(b)]) < 0;
        });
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
    const std::string g = "HeaderSort100k/Natural", p = "HeaderSort100k/PlainStableSort";
    if (times.Has(g) && times.Has(p) && times.Wall(p) > 0)
        std::printf("\nheader sort / plain stable sort: %.2f (cpu %.2f)\n", times.Wall(g) / times.Wall(p), times.Cpu(g) / times.Cpu(p));
}
}  // namespace

int main(int argc, char** argv) {
    if (!SameOrder()) {
        std::fprintf(stderr, "the baseline's order differs from the natural compare's\n");
        return 1;
    }
    benchmark::RegisterBenchmark("HeaderSort100k/Natural", GridSort)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("HeaderSort100k/PlainStableSort", PlainStableSort)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("HeaderSort100k/BoundedSortPlainCompare", BoundedPlainSort)->Unit(benchmark::kMillisecond);
    return qvbench::RunAndPrintRatios(argc, argv, PrintRatio);
}
