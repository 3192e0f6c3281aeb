// The update on a desktop: the real program with its live host module, installed in a folder with
// a blank and Chinese characters, on a private X server with a window manager. The user answers
// the offer of a local update server Yes; the program copy that runs from the temporary folder
// shows its progress window and its "Finish!CurVer is:" box on the screen, and the user ends up
// in the installation's updated program.
#include "data/ProductSchema.h"
#include "platform/base/CString.h"
#include "platform/sys/Process.h"
#include "tests/live/XvfbDisplay.h"
#include "tests/net/ZipFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qvtest::HttpRequest;
using qvtest::HttpResponse;

constexpr const char* kXdotool = "/usr/bin/xdotool";
constexpr const char* kOpenbox = "/usr/bin/openbox";

std::string X(const std::vector<std::string>& argv) {
    std::string out;
    qvtest::RunTool(argv, &out);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

std::vector<std::string> ShownWindowsOf(long pid) {
    return Lines(X({kXdotool, "search", "--onlyvisible", "--pid", std::to_string(pid)}));
}

std::vector<std::string> ShownWindowsNamed(const std::string& pattern) {
    return Lines(X({kXdotool, "search", "--onlyvisible", "--name", pattern}));
}

long PidOf(const std::string& window) {
    const std::string pid = X({kXdotool, "getwindowpid", window});
    return pid.empty() ? -1 : std::stol(pid);
}

std::string ProgramOf(long pid) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    return ec ? std::string() : exe.string();
}

// Polls in real time until the step gives a window (bounded).
std::string WaitFor(const std::function<std::string()>& find, int seconds = 60) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        const std::string found = find();
        if (!found.empty()) return found;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
}

// The user presses Enter on the window: its default button.
void PressEnterOn(const std::string& window) {
    X({kXdotool, "windowactivate", "--sync", window});
    X({kXdotool, "key", "--clearmodifiers", "Return"});
}

std::string Targets(const qvtest::HttpTestServer& server) {
    std::string out;
    for (const HttpRequest& r : server.Requests()) out += r.target + " ";
    return out;
}

// A pixel just inside the window's client area, as RRGGBB.
std::string ClientPixel(const std::string& window) {
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(X({QV_XTOOL, "geometry", window}).c_str(), "%d,%d %dx%d", &x, &y, &w, &h) != 4) return {};
    return X({QV_XTOOL, "pixel", std::to_string(x + 4), std::to_string(y + 4)});
}

// The process running the program file, as its id; empty when none runs it.
std::string ProcessRunning(const fs::path& program) {
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code ec;
        if (fs::read_symlink(e.path() / "exe", ec) == program) return name;
    }
    return {};
}

bool Alive(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0 && !ProgramOf(pid).empty(); }

TEST(LiveUpdate, TheCopyShowsItsProgressAndFinishAndTheUpdatedProgramComesUp) {
    for (const char* tool : {kXdotool, kOpenbox})
        if (::access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
    if (!qvtest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
    qvtest::XvfbDisplay display;
    ASSERT_TRUE(display.Started());

    qvtest::TempDir root;
    const fs::path install = root / "安装 目录";
    fs::create_directories(install / "Data" / "cn");
    fs::create_directories(root / "tmp");
    fs::create_directories(root / "run");
    fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
    const std::vector<std::string> environment = {
        "QV_HOST=live",
        "DISPLAY=" + display.Name(),
        "TMPDIR=" + (root / "tmp").string(),
        "XDG_RUNTIME_DIR=" + (root / "run").string(),
        "HOME=" + root.path().string(),
        "XDG_CONFIG_HOME=" + (root / "config").string(),
        "XDG_DATA_HOME=" + (root / "data").string(),
        "XDG_CACHE_HOME=" + (root / "cache").string(),
    };

    const long wm = qv::StartProcess(kOpenbox, {"--sm-disable"}, environment);
    ASSERT_GT(wm, 0);
    struct Reaper {
        std::vector<long> pids;
        ~Reaper() {
            for (long pid : pids)
                if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
            for (long pid : pids)
                if (pid > 0) ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
        }
    } reaper;
    reaper.pids.push_back(wm);
    ASSERT_EQ(qvtest::RunTool({QV_XTOOL, "wm"}, nullptr), 0) << "openbox did not start";

    // The update folder: version 2.0, its package held after its first bytes until the test has
    // seen the progress window.
    std::atomic<bool> seenProgress{false};
    const std::string program = qvtest::ReadFile(QV_PACKAGE_PROGRAM);
    nettest::ZipEntry programEntry{"QuarvelinExe", program};
    programEntry.unixMode = 0755;
    nettest::ZipEntry manual{"资料/说明.txt", "2.0 说明"};
    manual.utf8Name = true;
    std::string startIni;
    qvtest::HttpTestServer server(
        [&](const HttpRequest& r) {
            if (r.target == "/probe") return HttpResponse::Text(200, "online");
            if (r.target == "/cn/upd/Start.txt") return HttpResponse::Text(200, startIni);
            if (r.target == "/cn/upd/Update.zip") {
                HttpResponse zip = HttpResponse::Text(200, qvtest::ReadFile(root / "Update.zip"));
                zip.pauseAfterBytes = 200000;
                zip.paceMs = 20;
                zip.resume = [&seenProgress] { return seenProgress.load(); };
                return zip;
            }
            return HttpResponse::Text(404, "");
        },
        240);
    auto identity = [&](const std::string& version) {
        return "[REGPROV]\nappName=QuarvelinPelloric\nversion=" + version +
               "\ncountry=cn\nlanguage=chs\n[Update]\nUpdateUrl=" + server.Url("/<%Country%>/upd/") + "\n";
    };
    startIni = identity("2.0");
    nettest::ZipEntry startEntry{"Start.ini", startIni};
    nettest::WriteZip(root / "Update.zip", {programEntry, startEntry, manual});

    // The installation: the program file and its live host module, as built.
    fs::copy_file(qvtest::ProgramDir() / "QuarvelinExe", install / "QuarvelinExe");
    fs::copy_file(qvtest::ProgramDir() / "qvlive.so", install / "qvlive.so");
    qvtest::WriteFile(install / "Start.ini", identity("1.0"));
    qvtest::WriteFile(install / "Quarvelin.Ini", "[common]\nDbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.db\n");
    CString error;
    ASSERT_TRUE(CreateProductDatabase(CString::FromUtf8((install / "Data" / "cn" / "Catalog.db").string()), &error));

    std::vector<std::string> programEnvironment = environment;
    programEnvironment.push_back("QV_PROBE_URL=" + server.Url("/probe"));
    const long first = qv::StartProcess((install / "QuarvelinExe").string(), {}, programEnvironment);
    ASSERT_GT(first, 0);
    reaper.pids.push_back(first);

    // The offer, answered Yes (the default button).
    const std::string offer = WaitFor([&] {
        const auto w = ShownWindowsOf(first);
        return w.empty() ? std::string() : w.front();
    });
    ASSERT_FALSE(offer.empty()) << "the offer of the new version was not shown";
    PressEnterOn(offer);

    // The copy from the temporary folder shows its progress window on the screen.
    const fs::path copyFile = root / "tmp" / "QuarvelinExe.exe";
    const std::string copyPid = WaitFor([&] { return ProcessRunning(copyFile); });
    ASSERT_FALSE(copyPid.empty()) << "the copy did not start; requests: " << Targets(server);
    const long copy = std::stol(copyPid);
    const std::string progress = WaitFor([&] {
        const auto w = ShownWindowsOf(copy);
        return w.empty() ? std::string() : w.front();
    });
    ASSERT_FALSE(progress.empty()) << "the copy showed no progress window; requests: " << Targets(server);
    EXPECT_EQ(X({kXdotool, "getwindowname", progress}).rfind("正在下载文件", 0), 0u);
    // Painted while the package came in: the window's face is not the empty screen's black.
    EXPECT_FALSE(WaitFor([&] { return ClientPixel(progress) != "000000" ? std::string("painted") : std::string(); }, 10)
                     .empty());
    reaper.pids.push_back(copy);
    EXPECT_EQ(ProgramOf(copy), (root / "tmp" / "QuarvelinExe.exe").string());
    if (const char* keep = std::getenv("QV_KEEP_PNG")) X({QV_XTOOL, "shot", std::string(keep) + "/update-progress.png"});
    seenProgress = true;

    // Its "Finish!CurVer is:" box, with the update in place.
    const std::string finish = WaitFor([&] {
        for (const std::string& w : ShownWindowsOf(copy))
            if (X({kXdotool, "getwindowname", w}) == "QuarvelinExe") return w;
        return std::string();
    });
    ASSERT_FALSE(finish.empty()) << "the copy showed no \"Finish!CurVer is:\" box";
    EXPECT_EQ(qvtest::ReadFile(install / "Start.ini"), startIni);
    if (const char* keep = std::getenv("QV_KEEP_PNG")) X({QV_XTOOL, "shot", std::string(keep) + "/update-finish.png"});
    PressEnterOn(finish);

    // The user is in the installation's updated program.
    const std::string main = WaitFor([] {
        const auto w = ShownWindowsNamed("^QuarvelinPelloric$");
        return w.empty() ? std::string() : w.front();
    });
    ASSERT_FALSE(main.empty()) << "the updated program's main window did not come up";
    const long updated = PidOf(main);
    reaper.pids.push_back(updated);
    EXPECT_EQ(ProgramOf(updated), (install / "QuarvelinExe").string());
    EXPECT_EQ(qvtest::ReadFile(install / "QuarvelinExe"), program);
    EXPECT_EQ(fs::status(install / "QuarvelinExe").permissions(), static_cast<fs::perms>(0755));
    EXPECT_EQ(qvtest::ReadFile(install / "资料" / "说明.txt"), "2.0 说明");
    EXPECT_FALSE(Alive(copy));

    X({QV_XTOOL, "close", main});
    EXPECT_FALSE(WaitFor([&] { return Alive(updated) ? std::string() : std::string("ended"); }, 20).empty());
}

}  // namespace
