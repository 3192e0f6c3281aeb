// What the benchmark programs share: each keeps the time of every benchmark of its run and prints,
// at the end, the ratios of times measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace qvbench {

// Keeps each benchmark's wall and CPU time (the median when repeated) under its registered name
// with its arguments, without the options the library appends (real_time, iterations, min_time).
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (run.run_type == Run::RT_Iteration && m_medians.count(name)) continue;
            m_wall[name] = run.GetAdjustedRealTime();
            m_cpu[name] = run.GetAdjustedCPUTime();
            if (run.run_type == Run::RT_Aggregate) m_medians[name] = true;
        }
    }
    bool Has(const std::string& name) const { return m_wall.count(name) != 0; }
    // The times of a benchmark, 0 when it did not run.
    double Wall(const std::string& name) const { return Find(m_wall, name); }
    double Cpu(const std::string& name) const { return Find(m_cpu, name); }

private:
    static double Find(const std::map<std::string, double>& times, const std::string& name) {
        const auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> m_wall, m_cpu;
    std::map<std::string, bool> m_medians;
};

// Runs the benchmarks the command line picks, then prints what printRatios makes of their times.
template <class PrintRatios>
int RunAndPrintRatios(int argc, char** argv, PrintRatios printRatios) {
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(static_cast<const TimesReporter&>(reporter));
    benchmark::Shutdown();
    return 0;
}

}  // namespace qvbench
