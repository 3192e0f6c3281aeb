// The update on a desktop: the real program with its live host module, installed in a folder with
// a blank and Chinese characters, on a private X server with a window manager. The user answers
// the offer of a local update server Yes; the program copy that runs from the temporary folder
// shows its progress window and its boxes on the screen, and however the update ends (applied,
// cancelled with the pointer on 取消 or with Esc, not downloaded, damaged) the user ends up in the
// installation's program, with nothing of the copy left running or held.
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
#include <map>
#include <memory>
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


// The files of an installation, as names and digests of their contents, without those the
// program writes as it runs (its settings, the user's rules, the texts it makes).
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name == "Quarvelin.Ini" || name == "UserDb.mdb" || name == "resouce_chs.ini") continue;
        const std::string content = qvtest::ReadFile(e.path());
        out[fs::relative(e.path(), root).string()] =
            std::to_string(content.size()) + ":" + std::to_string(std::hash<std::string>()(content));
    }
    return out;
}

class LiveUpdateTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {kXdotool, kOpenbox})
            if (::access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
        if (!qvtest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        display = std::make_unique<qvtest::XvfbDisplay>();
        ASSERT_TRUE(display->Started());

        install = root / "安装 目录";
        fs::create_directories(install / "Data" / "cn");
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
        environment = {
            "QV_HOST=live",
            "DISPLAY=" + display->Name(),
            "TMPDIR=" + (root / "tmp").string(),
            "XDG_RUNTIME_DIR=" + (root / "run").string(),
            "HOME=" + root.path().string(),
            "XDG_CONFIG_HOME=" + (root / "config").string(),
            "XDG_DATA_HOME=" + (root / "data").string(),
            "XDG_CACHE_HOME=" + (root / "cache").string(),
        };
        const long wm = qv::StartProcess(kOpenbox, {"--sm-disable"}, environment);
        ASSERT_GT(wm, 0);
        reaper.pids.push_back(wm);
        ASSERT_EQ(qvtest::RunTool({QV_XTOOL, "wm"}, nullptr), 0) << "openbox did not start";

        // The update folder: version 2.0 and its package, sent as the case wants it.
        program = qvtest::ReadFile(QV_PACKAGE_PROGRAM);
        server = std::make_unique<qvtest::HttpTestServer>(
            [this](const HttpRequest& r) {
                if (r.target == "/probe") return HttpResponse::Text(200, "online");
                if (r.target == "/cn/upd/Start.txt") return HttpResponse::Text(200, startIni);
                if (r.target == "/cn/upd/Update.zip") return package();
                return HttpResponse::Text(404, "");
            },
            240);
        startIni = Identity("2.0");
        nettest::ZipEntry programEntry{"QuarvelinExe", program};
        programEntry.unixMode = 0755;
        nettest::ZipEntry manual{"资料/说明.txt", "2.0 说明"};
        manual.utf8Name = true;
        nettest::ZipEntry startEntry{"Start.ini", startIni};
        nettest::WriteZip(root / "Update.zip", {programEntry, startEntry, manual});

        // The installation: the program file and its live host module, as built.
        fs::copy_file(qvtest::ProgramDir() / "QuarvelinExe", install / "QuarvelinExe");
        fs::copy_file(qvtest::ProgramDir() / "qvlive.so", install / "qvlive.so");
        qvtest::WriteFile(install / "Start.ini", Identity("1.0"));
        qvtest::WriteFile(install / "Quarvelin.Ini", "[common]\nDbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.db\n");
        CString error;
        ASSERT_TRUE(CreateProductDatabase(CString::FromUtf8((install / "Data" / "cn" / "Catalog.db").string()), &error));
    }

    std::string Identity(const std::string& version) const {
        return "[REGPROV]\nappName=QuarvelinPelloric\nversion=" + version +
               "\ncountry=cn\nlanguage=chs\n[Update]\nUpdateUrl=" + server->Url("/<%Country%>/upd/") + "\n";
    }

    // The package sent slowly, in pieces, for as long as the download may take.
    HttpResponse SlowPackage() const {
        HttpResponse zip = HttpResponse::Text(200, qvtest::ReadFile(root / "Update.zip"));
        zip.pauseAfterBytes = static_cast<long long>(zip.body.size());
        zip.paceMs = 40;
        zip.resume = [] { return true; };
        return zip;
    }

    // Starts the installation's program, answers its offer Yes (the default button) and returns
    // the copy's process once it runs from the temporary folder.
    long AcceptTheOffer() {
        std::vector<std::string> programEnvironment = environment;
        programEnvironment.push_back("QV_PROBE_URL=" + server->Url("/probe"));
        const long first = qv::StartProcess((install / "QuarvelinExe").string(), {}, programEnvironment);
        EXPECT_GT(first, 0);
        reaper.pids.push_back(first);
        const std::string offer = WaitFor([&] {
            const auto w = ShownWindowsOf(first);
            return w.empty() ? std::string() : w.front();
        });
        EXPECT_FALSE(offer.empty()) << "the offer of the new version was not shown";
        if (offer.empty()) return -1;
        PressEnterOn(offer);
        const std::string copyPid = WaitFor([&] { return ProcessRunning(CopyFile()); });
        EXPECT_FALSE(copyPid.empty()) << "the copy did not start; requests: " << Targets(*server);
        if (copyPid.empty()) return -1;
        const long copy = std::stol(copyPid);
        reaper.pids.push_back(copy);
        EXPECT_EQ(ProgramOf(copy), CopyFile().string());
        return copy;
    }

    // The copy's progress window, once shown and painted.
    std::string ProgressOf(long copy) {
        const std::string progress = WaitFor([&] {
            for (const std::string& w : ShownWindowsOf(copy))
                if (X({kXdotool, "getwindowname", w}).rfind("正在下载文件", 0) == 0) return w;
            return std::string();
        });
        EXPECT_FALSE(progress.empty()) << "the copy showed no progress window; requests: " << Targets(*server);
        if (progress.empty()) return {};
        // Painted while the package came in: the window's face is not the empty screen's black.
        EXPECT_FALSE(
            WaitFor([&] { return ClientPixel(progress) != "000000" ? std::string("painted") : std::string(); }, 10)
                .empty());
        return progress;
    }

    // The copy's message box, titled as every box of the program is.
    std::string BoxOf(long copy) {
        const std::string box = WaitFor([&] {
            for (const std::string& w : ShownWindowsOf(copy))
                if (X({kXdotool, "getwindowname", w}) == "QuarvelinExe") return w;
            return std::string();
        });
        EXPECT_FALSE(box.empty()) << "the copy showed no box titled QuarvelinExe; its windows: " << [&] {
            std::string names;
            for (const std::string& w : ShownWindowsOf(copy)) names += "\"" + X({kXdotool, "getwindowname", w}) + "\" ";
            return names;
        }();
        return box;
    }

    // The user is in the installation's program: its main window shows (so no instance holds the
    // lock), the copy has ended and is removed; the program is then closed.
    void ExpectTheInstalledProgramComesUp(long copy) {
        const std::string main = WaitFor([] {
            const auto w = ShownWindowsNamed("^QuarvelinPelloric$");
            return w.empty() ? std::string() : w.front();
        });
        ASSERT_FALSE(main.empty()) << "the installation's program did not come up";
        const long installed = PidOf(main);
        reaper.pids.push_back(installed);
        EXPECT_EQ(ProgramOf(installed), (install / "QuarvelinExe").string());
        EXPECT_FALSE(WaitFor([&] { return Alive(copy) ? std::string() : std::string("ended"); }, 20).empty())
            << "the copy is still running";
        EXPECT_FALSE(fs::exists(CopyFile()));
        X({QV_XTOOL, "close", main});
        EXPECT_FALSE(WaitFor([&] { return Alive(installed) ? std::string() : std::string("ended"); }, 20).empty());
    }

    fs::path CopyFile() const { return root / "tmp" / "QuarvelinExe.exe"; }
    void KeepShot(const std::string& name) const {
        if (const char* keep = std::getenv("QV_KEEP_PNG")) X({QV_XTOOL, "shot", std::string(keep) + "/" + name});
    }

    struct Reaper {
        std::vector<long> pids;
        ~Reaper() {
            for (long pid : pids)
                if (pid > 0) ::kill(static_cast<pid_t>(pid), SIGTERM);
            for (long pid : pids)
                if (pid > 0) ::waitpid(static_cast<pid_t>(pid), nullptr, WNOHANG);
        }
    };

    qvtest::TempDir root;
    std::unique_ptr<qvtest::XvfbDisplay> display;
    fs::path install;
    std::vector<std::string> environment;
    std::string program;
    std::string startIni;
    std::function<HttpResponse()> package;
    std::unique_ptr<qvtest::HttpTestServer> server;
    Reaper reaper;  // ends the processes before the server and the display go
};

TEST_F(LiveUpdateTest, TheCopyShowsItsProgressAndFinishAndTheUpdatedProgramComesUp) {
    // The package held after its first bytes until the test has seen the progress window.
    std::atomic<bool> seenProgress{false};
    package = [&] {
        HttpResponse zip = HttpResponse::Text(200, qvtest::ReadFile(root / "Update.zip"));
        zip.pauseAfterBytes = 200000;
        zip.paceMs = 20;
        zip.resume = [&seenProgress] { return seenProgress.load(); };
        return zip;
    };
    const long copy = AcceptTheOffer();
    ASSERT_GT(copy, 0);
    ASSERT_FALSE(ProgressOf(copy).empty());
    KeepShot("update-progress.png");
    seenProgress = true;

    // Its "Finish!CurVer is:" box, with the update in place.
    const std::string finish = BoxOf(copy);
    ASSERT_FALSE(finish.empty());
    EXPECT_EQ(qvtest::ReadFile(install / "Start.ini"), startIni);
    KeepShot("update-finish.png");
    PressEnterOn(finish);

    ExpectTheInstalledProgramComesUp(copy);
    EXPECT_EQ(qvtest::ReadFile(install / "QuarvelinExe"), program);
    EXPECT_EQ(fs::status(install / "QuarvelinExe").permissions(), static_cast<fs::perms>(0755));
    EXPECT_EQ(qvtest::ReadFile(install / "资料" / "说明.txt"), "2.0 说明");
}

// The user cancels the download in the progress window, with the pointer on 取消 or with Esc: the
// download stops, nothing of it stays, the copy says so and the installation's program, as it
// was, comes up.
TEST_F(LiveUpdateTest, ACancelledDownloadEndsInTheInstalledProgramAsItWas) {
    for (const bool withEsc : {false, true}) {
        SCOPED_TRACE(withEsc ? "Esc" : "取消");
        fs::remove(root / "tmp" / "Start.ini");  // the day's check is asked again
        const std::map<std::string, std::string> before = Snapshot(install);
        package = [this] { return SlowPackage(); };
        const long copy = AcceptTheOffer();
        ASSERT_GT(copy, 0);
        const std::string progress = ProgressOf(copy);
        ASSERT_FALSE(progress.empty());
        if (withEsc) {
            X({kXdotool, "windowactivate", "--sync", progress});
            X({kXdotool, "key", "--clearmodifiers", "Escape"});
        } else {
            // 取消 sits at the right of the bar, a margin of 10 pixels from the window's edges.
            int x = 0, y = 0, w = 0, h = 0;
            ASSERT_EQ(std::sscanf(X({QV_XTOOL, "geometry", progress}).c_str(), "%d,%d %dx%d", &x, &y, &w, &h), 4);
            X({kXdotool, "mousemove", std::to_string(x + w - 30), std::to_string(y + h - 20)});
            X({kXdotool, "click", "1"});
        }
        const std::string box = BoxOf(copy);
        ASSERT_FALSE(box.empty()) << "no \"更新已取消\" box after the cancel";
        EXPECT_TRUE(WaitFor([&] { return ShownWindowsOf(copy).size() == 1 ? std::string("one") : std::string(); }, 10)
                        .size())
            << "the progress window stayed with the box";
        KeepShot(withEsc ? "update-cancelled-esc.png" : "update-cancelled.png");
        PressEnterOn(box);
        ExpectTheInstalledProgramComesUp(copy);
        EXPECT_EQ(Snapshot(install), before) << "the installation stays as it was, no partial package";
    }
}

// A package that does not come, or comes damaged: the copy's box, then the installation's
// program as it was.
TEST_F(LiveUpdateTest, AFailedOrDamagedPackageEndsInTheInstalledProgramAsItWas) {
    const std::map<std::string, std::string> before = Snapshot(install);
    struct Case {
        const char* what;
        HttpResponse reply;
    } cases[] = {
        {"missing", HttpResponse::Text(404, "")},
        {"damaged", HttpResponse::Text(200, "<html>busy</html>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(root / "tmp" / "Start.ini");
        package = [&c] { return c.reply; };
        const long copy = AcceptTheOffer();
        ASSERT_GT(copy, 0);
        const std::string box = BoxOf(copy);
        ASSERT_FALSE(box.empty());
        PressEnterOn(box);
        ExpectTheInstalledProgramComesUp(copy);
        EXPECT_EQ(Snapshot(install), before);
    }
}

}  // namespace
