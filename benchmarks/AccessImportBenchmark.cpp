// Opening an Access file the first time: the import into its SQLite copy against mdb-export
// writing every table of the same file as text (to /dev/null), on the Access files of the tests.
// Each side runs in child processes; their peak memory is reported as "child MB", and the
// processor time they take per run as "child CPU ms" (which a busy machine inflates far less
// than the time on the clock).
//
//   build/benchmarks/access_benchmarks --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "platform/db/AccessImport.h"
#include "platform/db/ComError.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"jet3-types.mdb", "jet4-types.mdb", "jet4-with-password.mdb", "ace-types.accdb", "ace-sample.accdb",
                              "ace-bigint.accdb"};

fs::path Source(const char* name) { return fs::path(QV_TESTDATA_DIR) / "access" / name; }

// The processor time of a finished child, user and system, in milliseconds.
double CpuMs(const struct rusage& usage) {
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Runs a command, its output to /dev/null; its peak memory in KiB, -1 when it failed. cpuMs
// grows by its processor time.
long RunQuiet(const std::vector<std::string>& args, double& cpuMs) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr) ::_exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    cpuMs += CpuMs(usage);
    return usage.ru_maxrss;
}

std::vector<std::string> Tables(const fs::path& file) {
    std::vector<std::string> tables;
    const std::string command = "mdb-tables -1 '" + file.string() + "' 2>/dev/null";
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char line[1024];
        while (std::fgets(line, sizeof line, p)) {
            std::string t(line);
            while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
            if (!t.empty()) tables.push_back(t);
        }
        ::pclose(p);
    }
    return tables;
}

void Import(benchmark::State& state, const char* name) {
    const fs::path cache = fs::temp_directory_path() / ("qv-access-bench-" + std::to_string(::getpid()));
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    const CString source = CString::FromUtf8(Source(name).string());
    long peak = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(cache);  // every run is a first opening
        state.ResumeTiming();
        // In a child of its own, so that the peak memory of this file's import can be read.
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                qv::db::ImportAccessFile(source, u"bench");
            } catch (const _com_error&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        struct rusage usage {};
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the import failed");
            break;
        }
        peak = std::max(peak, static_cast<long>(usage.ru_maxrss));
        cpuMs += CpuMs(usage);
    }
    fs::remove_all(cache);
    state.counters["child MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["child CPU ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

void MdbExport(benchmark::State& state, const char* name) {
    const fs::path file = Source(name);
    const std::vector<std::string> tables = Tables(file);
    if (tables.empty()) {
        state.SkipWithError("mdb-tables/mdb-export are not installed (apt-get install mdbtools)");
        return;
    }
    long peak = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        for (const std::string& t : tables) {
            const long kib = RunQuiet({"mdb-export", file.string(), t}, cpuMs);
            if (kib < 0) {
                state.SkipWithError("mdb-export failed");
                return;
            }
            peak = std::max(peak, kib);
        }
    }
    state.counters["child MB"] = static_cast<double>(peak) / 1024.0;
    state.counters["child CPU ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv) {
    for (const char* f : kFiles)
        benchmark::RegisterBenchmark((std::string("Import/") + f).c_str(), Import, f)->Unit(benchmark::kMillisecond);
    for (const char* f : kFiles)
        benchmark::RegisterBenchmark((std::string("MdbExport/") + f).c_str(), MdbExport, f)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
