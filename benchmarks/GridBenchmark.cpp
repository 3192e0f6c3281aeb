// The grid on a sheet of 10,000 rows by 200 columns against the same grid on 100 rows, both in one
// run: a whole repaint, Ctrl+End and back, a page down and up, a wheel notch down and up, each with
// the paints it causes, as the user waits for them. A grid whose costs follow the view shows a ratio
// near 1; the last lines give each ratio and the cells painted per run.
#include "platform/controls/CGridCtrl.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 201;  // with the fixed column
const int kRows[] = {101, 10001};  // with the fixed row

// A sheet as the table page shows it: numbers, a merged block every 50 rows, in a view of
// 1000 x 700 pixels.
struct Sheet {
    CWnd frame;
    CGridCtrl grid;
    qv::ScriptedUser user;
    explicit Sheet(int rows) {
        LPCTSTR cls = AfxRegisterWndClass(0, nullptr, nullptr);
        frame.CreateEx(0, cls, u"frame", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1040, 740), nullptr, 0);
        grid.SetColumnCount(kColumns);
        grid.SetRowCount(rows);
        grid.SetFixedRowCount(1);
        grid.SetFixedColumnCount(1);
        grid.Create(CRect(0, 0, 1000, 700), &frame, 1000, WS_CHILD | WS_VISIBLE);
        CString t;
        for (int r = 1; r < rows; ++r)
            for (int c = 1; c < kColumns; ++c) {
                t.Format(u"%d", r * c);
                grid.SetItemText(r, c, t);
            }
        for (int r = 1; r + 1 < rows; r += 50) grid.MergeCells(r, 1, r + 1, 2);
        grid.Refresh();
        qv::PumpMessages();
    }
    ~Sheet() {
        grid.DestroyWindow();
        frame.DestroyWindow();
    }
};

// One sheet of each size for the whole run (filling 2,000,000 cells is not what is measured), the
// one asked for alone on the screen, with the focus and under the pointer.
Sheet& SheetOf(int rows) {
    static std::map<int, std::unique_ptr<Sheet>> sheets;
    auto& s = sheets[rows];
    if (!s) s = std::make_unique<Sheet>(rows);
    for (auto& [n, other] : sheets)
        if (other && other != s) other->frame.ShowWindow(SW_HIDE);
    s->frame.ShowWindow(SW_SHOW);
    s->user.Click(&s->grid, CPoint(150, 50));
    return *s;
}

struct Operation {
    const char* name;
    void (*run)(Sheet&);
};

const Operation kOperations[] = {
    {"Repaint",
     [](Sheet& s) {
         s.grid.Invalidate();
         ::UpdateWindow(s.grid.GetSafeHwnd());
     }},
    {"CtrlEndAndBack",
     [](Sheet& s) {
         s.user.PressKey(VK_END, {VK_CONTROL});
         s.user.PressKey(VK_HOME, {VK_CONTROL});
     }},
    {"PageDownAndUp",
     [](Sheet& s) {
         s.user.PressKey(VK_NEXT);
         s.user.PressKey(VK_PRIOR);
     }},
    {"WheelDownAndUp",
     [](Sheet& s) {
         s.user.Wheel(s.grid.GetSafeHwnd(), CPoint(300, 300), -WHEEL_DELTA);
         s.user.Wheel(s.grid.GetSafeHwnd(), CPoint(300, 300), WHEEL_DELTA);
     }},
};

void Run(benchmark::State& state, const Operation* op, int rows) {
    Sheet& s = SheetOf(rows);
    const long long before = s.grid.GetPaintedCellCount();
    op->run(s);
    // Every operation draws: one that drew nothing measured nothing the user sees.
    if (s.grid.GetPaintedCellCount() == before) {
        state.SkipWithError("nothing was painted");
        return;
    }
    long long runs = 0;
    const long long start = s.grid.GetPaintedCellCount();
    for (auto _ : state) {
        op->run(s);
        ++runs;
    }
    state.counters["cells"] = static_cast<double>(s.grid.GetPaintedCellCount() - start) / static_cast<double>(runs ? runs : 1);
}

std::string Name(const Operation& op, int rows) { return std::string("Grid/") + op.name + "/" + std::to_string(rows - 1) + "rows"; }

void PrintRatios(const qvbench::TimesReporter& times) {
    // On a busy machine the wall time waits for the processor; the CPU time does not.
    std::printf("\n10,000 rows / 100 rows, same operation, same run (about 1 wanted):\n");
    std::printf("  %-16s %6s %6s\n", "", "wall", "cpu");
    for (const Operation& op : kOperations) {
        const std::string big = Name(op, kRows[1]), small = Name(op, kRows[0]);
        if (!times.Has(big) || !times.Has(small) || times.Wall(small) <= 0 || times.Cpu(small) <= 0) continue;
        std::printf("  %-16s %6.2f %6.2f\n", op.name, times.Wall(big) / times.Wall(small), times.Cpu(big) / times.Cpu(small));
    }
}
}  // namespace

int main(int argc, char** argv) {
    qv::Headless();
    for (const Operation& op : kOperations)
        for (int rows : kRows)
            benchmark::RegisterBenchmark(Name(op, rows).c_str(), Run, &op, rows)->Unit(benchmark::kMicrosecond)->UseRealTime();
    return qvbench::RunAndPrintRatios(argc, argv, PrintRatios);
}
