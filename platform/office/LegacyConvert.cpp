/*
 * Finds the LibreOffice converter and runs one conversion. The source is copied into a fresh
 * private temp folder under a plain name, and a profile with the given locale is written there.
 * soffice is then spawned in its own process group, with HOME redirected and its output logged,
 * and polled until it exits or the time limit passes, after which its group is killed. The output
 * is copied beside the target as ".part" and renamed into place, and the private folder is removed
 * on every return.
 */
#include "platform/office/LegacyConvert.h"

#include "platform/office/OfficeXml.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace qv::office {

namespace fs = std::filesystem;

namespace {

// A directory with search permission would pass access X_OK, so directories are excluded
// separately.
bool Executable(const std::string& path) { return !path.empty() && ::access(path.c_str(), X_OK) == 0 && !fs::is_directory(path); }

}  // namespace

// Only the file name is looked at, so a dot in a folder name is ignored: "a.tar.gz" gives "gz",
// and a name without a dot gives an empty string.
std::string ExtensionOf(const std::string& nativePath) {
    const std::string name = fs::path(nativePath).filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::string ConverterProgram() {
    // A set QV_SOFFICE wins even when it is unusable: the result is then empty and PATH is not
    // searched.
    if (const char* env = std::getenv("QV_SOFFICE")) return Executable(env) ? env : std::string();
    if (const char* path = std::getenv("PATH")) {
        std::string p(path);
        std::size_t start = 0;
        // The test start <= size lets an empty last PATH entry be visited; empty entries are
        // skipped rather than meaning the current folder.
        while (start <= p.size()) {
            std::size_t e = p.find(':', start);
            if (e == std::string::npos) e = p.size();
            const std::string dir = p.substr(start, e - start);
            if (!dir.empty() && Executable(dir + "/soffice")) return dir + "/soffice";
            start = e + 1;
        }
    }
    for (const char* c : {"/usr/lib/libreoffice/program/soffice", "/opt/libreoffice/program/soffice"})
        if (Executable(c)) return c;
    return {};
}

bool ConverterAvailable() { return !ConverterProgram().empty(); }

int ConversionTimeLimit() {
    if (const char* env = std::getenv("QV_OFFICE_CONVERT_SECONDS")) {
        // Anything atoi reads outside 1..3600, including a non-number (read as 0), falls back to
        // 90.
        const int v = std::atoi(env);
        if (v >= 1 && v <= 3600) return v;
    }
    return 90;
}

bool ConvertFile(const std::string& source, const std::string& convertTo, const std::string& outputExtension,
                 const std::string& target, std::string& error, const std::string& locale) {
    const std::string program = ConverterProgram();
    if (program.empty()) {
        error = "LibreOffice (soffice) is not installed: legacy Office files cannot be converted";
        return false;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/qv-office-XXXXXX";
    // mkdtemp replaces the six X's in place, so the pattern needs a writable, NUL-terminated
    // buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) {
        error = "cannot make a folder for the conversion";
        return false;
    }
    const fs::path work(buf.data());
    // Removes the private folder, with the copied source, profile, log and output, on every return
    // from here on.
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{work};
    std::error_code ec;
    // The source under a plain name of ours: names with spaces, Chinese or a leading "-" reach
    // the converter only as our own.
    const std::string ext = ExtensionOf(source);
    // A source with no extension goes in as input.bin.
    const fs::path input = work / ("input." + (ext.empty() ? std::string("bin") : ext));
    fs::copy_file(source, input, ec);
    if (ec) {
        error = "cannot read " + source;
        return false;
    }
    fs::create_directories(work / "out", ec);
    // The profile's locale is fixed whatever the machine's, so the legacy formats' built-in,
    // locale-dependent dates come out as the same formats everywhere and can be taken back as
    // the built-in ids they were (see Styles::TakeBackBuiltinFormats). US English: in the Chinese
    // locale the converter also swaps the workbook's default font for its own Chinese one, which
    // widens every column.
    fs::create_directories(work / "profile" / "user", ec);
    {
        std::FILE* f = std::fopen((work / "profile" / "user" / "registrymodifications.xcu").c_str(), "w");
        // A profile file that cannot be written is not an error: the conversion goes on without
        // the fixed locale.
        if (f) {
            std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                       "<item oor:path=\"/org.openoffice.Setup/L10N\"><prop oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\"><value>",
                       f);
            // The locale is escaped because it goes inside XML text.
            std::fputs(XmlEscape(locale).c_str(), f);
            std::fputs("</value></prop></item>\n</oor:items>\n", f);
            std::fclose(f);
        }
    }
    const std::string profile = "-env:UserInstallation=file://" + (work / "profile").string();
    std::vector<std::string> args{program, profile, "--headless", "--invisible", "--nologo", "--norestore", "--nolockcheck",
                                  "--convert-to", convertTo, "--outdir", (work / "out").string(), input.string()};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay alive until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The converter reads from /dev/null, and its stdout and stderr both go to log.txt inside the
    // private folder.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = (work / "log.txt").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A process group of its own, so the converter and everything it starts can be ended together.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    // Group id 0 makes the child's pid its group id, which is what kill(-pid) targets below.
    posix_spawnattr_setpgroup(&attr, 0);
    // The profile folder and HOME point into the private folder: nothing of the user's own
    // LibreOffice settings is touched, and nothing is left behind.
    std::vector<std::string> envStore;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "HOME=", 5) != 0) envStore.emplace_back(*e);
    envStore.push_back("HOME=" + work.string());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    // rc is posix_spawn's own error number; errno is not consulted.
    const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        error = "cannot start the converter " + program;
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ConversionTimeLimit());
    int status = 0;
    bool finished = false;
    for (;;) {
        // Polled every 20 ms without blocking; a return of 0 means the child is still running.
        const pid_t w = ::waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            finished = true;
            break;
        }
        if (w < 0) break;
        if (std::chrono::steady_clock::now() >= deadline) break;
        struct timespec pause{0, 20 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
    // Whatever the converter left running in its group ends with it.
    ::kill(-pid, SIGKILL);
    // The killed child is reaped here before returning, so no zombie is left.
    if (!finished) {
        ::waitpid(pid, &status, 0);
        error = "the conversion of " + source + " did not finish within " + std::to_string(ConversionTimeLimit()) + " seconds";
        return false;
    }
    // The converter names its output after the input, hence input.<outputExtension>.
    const fs::path output = work / "out" / ("input." + outputExtension);
    // A zero exit is not enough on its own: the output must also exist and be non-empty.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(output) || fs::file_size(output, ec) == 0) {
        error = "the converter could not convert " + source;
        return false;
    }
    fs::path temp = fs::path(target);
    temp += ".part";
    // The copy goes to target.part first and is then renamed, so the target appears complete or
    // not at all; overwrite_existing replaces a stale .part.
    fs::copy_file(output, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, target, ec);
    if (ec) {
        // A failed copy or rename leaves no .part behind.
        fs::remove(temp, ec);
        error = "cannot write " + target;
        return false;
    }
    return true;
}

}  // namespace qv::office
