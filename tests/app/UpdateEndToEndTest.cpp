// The update as a user meets it: the program itself runs as a process on an installation, a local
// server offers a higher version and its package, the user answers the daily check Yes, and the
// program copy it starts puts the package in place and hands over to the installation's updated
// program. Failures are told and leave the installation as it was.
#include "data/ProductSchema.h"
#include "platform/base/CString.h"
#include "platform/sys/Process.h"
#include "tests/net/ZipFixture.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qvtest::HttpRequest;
using qvtest::HttpResponse;
using qvtest::HttpTestServer;

constexpr const char* kAppName = "QuarvelinPelloric";
constexpr const char* kNews = "[Update]\nNewInfText1=2.0\n";

std::string StartIni(const std::string& version, const std::string& updateUrl) {
    return std::string("[REGPROV]\nappName=") + kAppName + "\nversion=" + version +
           "\ncountry=cn\nlanguage=chs\n[Update]\nUpdateUrl=" + updateUrl + "\n";
}

// What the processes of one session recorded (see ScriptedProgram.cpp).
struct ProcessRecord {
    std::string program;
    std::vector<std::string> arguments;
    std::vector<std::string> boxes;
    bool ended = false;
    int code = -1;
};

std::vector<ProcessRecord> ReadSession(const fs::path& log) {
    std::vector<ProcessRecord> out;
    std::map<std::string, size_t> byPid;
    std::istringstream in(fs::exists(log) ? qvtest::ReadFile(log) : std::string());
    for (std::string line; std::getline(in, line);) {
        const size_t blank = line.find(' ');
        const std::string pid = line.substr(0, blank);
        const std::string rest = line.substr(blank + 1);
        if (rest.rfind("start ", 0) == 0) {
            byPid[pid] = out.size();
            ProcessRecord r;
            std::istringstream fields(rest.substr(6));
            std::getline(fields, r.program, '|');
            for (std::string argument; std::getline(fields, argument, '|');) r.arguments.push_back(argument);
            out.push_back(r);
            continue;
        }
        auto it = byPid.find(pid);
        if (it == byPid.end()) continue;
        if (rest.rfind("box ", 0) == 0) out[it->second].boxes.push_back(rest.substr(4));
        if (rest.rfind("end ", 0) == 0) {
            out[it->second].ended = true;
            out[it->second].code = std::stoi(rest.substr(4));
        }
    }
    return out;
}

// Every file under the folder with its mode, size and a hash of its content; not the user's own
// files, which the installation's program writes as it runs.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name == "Quarvelin.Ini" || name == "UserDb.mdb" || name == "resouce_chs.ini") continue;
        const std::string content = qvtest::ReadFile(e.path());
        out[fs::relative(e.path(), folder).string()] = std::to_string(static_cast<unsigned>(e.status().permissions())) +
                                                       ":" + std::to_string(content.size()) + ":" +
                                                       std::to_string(std::hash<std::string>()(content));
    }
    return out;
}

class UpdateEndToEndTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        m_server = std::make_unique<HttpTestServer>(
            [this](const HttpRequest& r) {
                std::lock_guard lock(m_lock);
                auto it = m_files.find(r.target);
                return it == m_files.end() ? HttpResponse::Text(404, "") : it->second;
            },
            180);
        m_program = qvtest::ReadFile(QV_SCRIPTED_PROGRAM);
        install = m_root / GetParam();
        fs::create_directories(install / "Data" / "cn");
        fs::create_directories(m_root / "tmp");
        fs::create_directories(m_root / "run");
        fs::permissions(m_root / "run", fs::perms::owner_all, fs::perm_options::replace);

        // The installation: the program, its identity, its settings and an empty catalogue.
        qvtest::WriteFile(install / "QuarvelinExe", m_program);
        fs::permissions(install / "QuarvelinExe", static_cast<fs::perms>(0755));
        qvtest::WriteFile(install / "Start.ini", StartIni("1.0", UpdateFolder()));
        // The news of the daily check, as the update folder has them.
        qvtest::WriteFile(install / "net.ini", kNews);
        qvtest::WriteFile(install / "Quarvelin.Ini", "[common]\nDbConnect=<%InstallPath%>Data\\<%Country%>\\Catalog.db\n");
        CString error;
        ASSERT_TRUE(CreateProductDatabase(CString::FromUtf8((install / "Data" / "cn" / "Catalog.db").string()), &error))
            << error.ToUtf8();

        // The update folder: a higher version and its package. The package's program file is
        // the same program with a few bytes of its own, so that the installed one can be told.
        m_newProgram = m_program + "\n2.0\n";
        m_newStartIni = StartIni("2.0", UpdateFolder());
        Put("/probe", HttpResponse::Text(200, "online"));
        Put("/cn/upd/net.txt", HttpResponse::Text(200, kNews));
        Put("/cn/upd/Start.txt", HttpResponse::Text(200, m_newStartIni));
        nettest::ZipEntry program{"QuarvelinExe", m_newProgram};
        program.unixMode = 0755;
        nettest::ZipEntry startIni{"Start.ini", m_newStartIni};
        startIni.unixMode = 0644;
        nettest::ZipEntry nested{"Help/pages/readme.txt", "nested"};
        nested.unixMode = 0644;
        nettest::ZipEntry chinese{"资料/说明.txt", "中文名"};
        chinese.utf8Name = true;
        nettest::WriteZip(m_root / "Update.zip", {program, startIni, {"Help/", ""}, nested, chinese});
        Put("/cn/upd/Update.zip", HttpResponse::Text(200, qvtest::ReadFile(m_root / "Update.zip")));
    }

    std::string UpdateFolder() const { return m_server->Url("/<%Country%>/upd/"); }
    std::string PackageUrl() const { return m_server->Url("/cn/upd/Update.zip"); }
    void Put(const std::string& target, HttpResponse r) {
        std::lock_guard lock(m_lock);
        m_files[target] = std::move(r);
    }

    // Starts the installation's program as a user does (no command line) and waits until the
    // processes of the session have ended: the program, the copy it started, and the program the
    // copy ends in. Bounded in real time. extra: more of the environment.
    // addressSpace: the most memory the program may map (0: no limit of the test's own).
    std::vector<ProcessRecord> RunSession(const std::vector<std::string>& extra = {}, std::uintmax_t addressSpace = 0) {
        std::vector<std::string> environment = {
            "QV_HOST=headless",
            "TMPDIR=" + (m_root / "tmp").string(),
            "XDG_RUNTIME_DIR=" + (m_root / "run").string(),
            "HOME=" + m_root.path().string(),
            "XDG_CONFIG_HOME=" + (m_root / "config").string(),
            "XDG_DATA_HOME=" + (m_root / "data").string(),
            "XDG_CACHE_HOME=" + (m_root / "cache").string(),
            "QV_PROBE_URL=" + m_server->Url("/probe"),
            "QV_TEST_SESSION_LOG=" + Log().string(),
        };
        environment.insert(environment.end(), extra.begin(), extra.end());
        const std::string program = (install / "QuarvelinExe").string();
        const long pid = addressSpace == 0
                             ? qv::StartProcess(program, {}, environment)
                             : qv::StartProcess("/bin/sh", {"-c", "ulimit -v " + std::to_string(addressSpace >> 10) + " && exec \"$0\"", program},
                                                environment);
        EXPECT_GT(pid, 0);
        if (pid <= 0) return {};
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        int status = 0;
        while (::waitpid(static_cast<pid_t>(pid), &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The later processes are not our children: their start and end are in the session's
        // record. A Yes to the offer starts the copy, and the copy, whatever became of the update,
        // the installation's program.
        for (;;) {
            std::vector<ProcessRecord> session = ReadSession(Log());
            size_t expected = 1;
            bool running = false;
            for (const ProcessRecord& r : session) {
                running = running || !r.ended;
                for (const std::string& box : r.boxes)
                    if (box.rfind("Found New Version:", 0) == 0) expected += 2;
            }
            if ((!running && session.size() >= expected) || std::chrono::steady_clock::now() > until) return session;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The user ends in the installation's own program, which starts as usual (no second instance).
    void ExpectTheInstalledProgramRan(const ProcessRecord& r, const char* what) {
        EXPECT_EQ(r.program, (install / "QuarvelinExe").string()) << what;
        EXPECT_TRUE(r.arguments.empty()) << what;
        EXPECT_TRUE(r.boxes.empty()) << what << ": " << r.boxes.front();
        EXPECT_TRUE(r.ended) << what;
        EXPECT_EQ(r.code, 0) << what;
    }
    fs::path Log() const { return m_root / "session.log"; }
    fs::path Copy() const { return m_root / "tmp" / "QuarvelinExe.exe"; }

    qvtest::TempDir m_root;
    fs::path install;
    std::string m_program;
    std::string m_newProgram;
    std::string m_newStartIni;
    std::mutex m_lock;
    std::map<std::string, HttpResponse> m_files;
    std::unique_ptr<HttpTestServer> m_server;
};

TEST_P(UpdateEndToEndTest, AnAcceptedUpdateIsAppliedAndTheUpdatedProgramStarts) {
    const std::vector<ProcessRecord> session = RunSession();
    ASSERT_EQ(session.size(), 3u) << qvtest::ReadFile(Log());

    // The installation's program asks, the user says Yes, it starts its copy with its folder.
    EXPECT_EQ(session[0].program, (install / "QuarvelinExe").string());
    EXPECT_TRUE(session[0].arguments.empty());
    EXPECT_EQ(session[0].boxes, std::vector<std::string>{"Found New Version:2.0.Update Now?"});
    EXPECT_EQ(session[0].code, 0);

    // The copy runs from the temporary folder and reports the new version.
    EXPECT_EQ(session[1].program, Copy().string());
    ASSERT_EQ(session[1].arguments.size(), 1u);
    EXPECT_EQ(session[1].arguments[0], install.string() + "/") << "the installation folder as it is on disk";
    EXPECT_EQ(session[1].boxes, std::vector<std::string>{"Finish!CurVer is:2.0"});

    // The updated program starts from the installation: no message, its main window ran on the
    // installation's settings (it wrote its place there when it closed).
    EXPECT_EQ(session[2].program, (install / "QuarvelinExe").string());
    EXPECT_TRUE(session[2].arguments.empty());
    EXPECT_TRUE(session[2].boxes.empty()) << session[2].boxes.front();
    EXPECT_TRUE(session[2].ended);
    EXPECT_EQ(session[2].code, 0);
    EXPECT_NE(qvtest::ReadFile(install / "Quarvelin.Ini").find(std::string("[") + kAppName + "]"), std::string::npos);

    // The installation holds the package's files, with their modes.
    EXPECT_EQ(qvtest::ReadFile(install / "QuarvelinExe"), m_newProgram);
    EXPECT_EQ(fs::status(install / "QuarvelinExe").permissions(), static_cast<fs::perms>(0755));
    EXPECT_EQ(qvtest::ReadFile(install / "Start.ini"), m_newStartIni);
    EXPECT_EQ(qvtest::ReadFile(install / "Help" / "pages" / "readme.txt"), "nested");
    EXPECT_EQ(qvtest::ReadFile(install / "资料" / "说明.txt"), "中文名");
    EXPECT_EQ(fs::status(install / "资料" / "说明.txt").permissions(), static_cast<fs::perms>(0644));
    EXPECT_FALSE(fs::exists(install / "Update.zip"));
    EXPECT_FALSE(fs::exists(Copy())) << "the program copy is removed";
}

TEST_P(UpdateEndToEndTest, AFailedDownloadOrADamagedPackageIsToldAndChangesNothing) {
    std::string damaged = qvtest::ReadFile(m_root / "Update.zip");
    damaged[damaged.find("nested")] = 'N';
    // Two entries that read the same bytes: a package that unpacks past what it holds.
    nettest::WriteZip(m_root / "overlap.zip", {{"Start.ini", m_newStartIni}, {"Help1.txt", "same"}, {"Help2.txt", "same"}});
    nettest::ShareEntryData(m_root / "overlap.zip", "Help2.txt", "Help1.txt");
    // Packages whose program entry does not hold what it declares: a kilobyte declaring 100 MB
    // with a checksum of nothing, and the new program declaring only its first kilobyte.
    nettest::ZipEntry program{"QuarvelinExe", std::string(1024, 'p')};
    program.unixMode = 0755;
    program.deflated = true;
    nettest::ZipEntry startIni{"Start.ini", m_newStartIni};
    startIni.deflated = true;
    nettest::WriteZip(m_root / "short.zip", {program, startIni});
    nettest::DeclareEntrySize(m_root / "short.zip", "QuarvelinExe", 100u << 20);
    nettest::DeclareEntryCrc(m_root / "short.zip", "QuarvelinExe", 0x12345678u);
    program.content = m_newProgram;
    nettest::WriteZip(m_root / "long.zip", {program, startIni});
    nettest::DeclareEntrySize(m_root / "long.zip", "QuarvelinExe", 1024);
    nettest::DeclareEntryCrc(m_root / "long.zip", "QuarvelinExe",
                             static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(m_newProgram.data()), 1024)));
    struct Case {
        const char* what;
        HttpResponse package;
        std::string told;
    } cases[] = {
        {"missing", HttpResponse::Text(404, ""), "下载文件失败!\\n" + PackageUrl()},
        {"not a zip", HttpResponse::Text(200, "<html>busy</html>"), "更新包已损坏!\\n" + PackageUrl()},
        {"damaged entry", HttpResponse::Text(200, damaged), "更新包已损坏!\\n" + PackageUrl()},
        {"overlapping entries", HttpResponse::Text(200, qvtest::ReadFile(m_root / "overlap.zip")),
         "更新包已损坏!\\n" + PackageUrl() + "\\n条目<Help2.txt>与其他条目重叠"},
        {"an entry short of its size", HttpResponse::Text(200, qvtest::ReadFile(m_root / "short.zip")),
         "更新包已损坏!\\n" + PackageUrl()},
        {"an entry past its size", HttpResponse::Text(200, qvtest::ReadFile(m_root / "long.zip")),
         "更新包已损坏!\\n" + PackageUrl()},
    };
    const std::map<std::string, std::string> before = Snapshot(install);
    for (const Case& c : cases) {
        fs::remove(Log());
        fs::remove(m_root / "tmp" / "Start.ini");  // the day's check is asked again
        Put("/cn/upd/Update.zip", c.package);
        const std::vector<ProcessRecord> session = RunSession();
        ASSERT_EQ(session.size(), 3u) << c.what << "\n" << qvtest::ReadFile(Log());
        EXPECT_EQ(session[1].program, Copy().string()) << c.what;
        EXPECT_EQ(session[1].boxes, std::vector<std::string>{c.told}) << c.what;
        EXPECT_TRUE(session[1].ended) << c.what;
        ExpectTheInstalledProgramRan(session[2], c.what);
        EXPECT_EQ(Snapshot(install), before) << c.what;
        EXPECT_FALSE(fs::exists(Copy())) << c.what;
    }
}

// The user presses 取消 while a slow server sends the package: the download stops, nothing of it
// stays, and the user goes on in the installation as it was.
TEST_P(UpdateEndToEndTest, CancellingTheDownloadStopsItAndGoesOnInTheInstalledProgram) {
    HttpResponse slow = HttpResponse::Text(200, qvtest::ReadFile(m_root / "Update.zip"));
    slow.pauseAfterBytes = static_cast<long long>(slow.body.size());
    slow.paceMs = 10;
    Put("/cn/upd/Update.zip", slow);
    const std::map<std::string, std::string> before = Snapshot(install);
    const std::vector<ProcessRecord> session = RunSession({"QV_TEST_CANCEL_UPDATE=1"});
    ASSERT_EQ(session.size(), 3u) << qvtest::ReadFile(Log());
    EXPECT_EQ(session[1].program, Copy().string());
    EXPECT_EQ(session[1].boxes, std::vector<std::string>{"更新已取消,程序保持原版本。"});
    EXPECT_NE(qvtest::ReadFile(Log()).find(" cancel\n"), std::string::npos) << "the user pressed 取消";
    ExpectTheInstalledProgramRan(session[2], "cancelled");
    EXPECT_EQ(Snapshot(install), before);
    EXPECT_FALSE(fs::exists(Copy()));
}

// A package that fails part-way: one message names its problem, "Finish!" is not shown, and the
// installation keeps its version, so that the next day's check offers the update again.
TEST_P(UpdateEndToEndTest, APackageThatFailsPartWayIsNotRecordedAsDone) {
    fs::create_directories(install / "Help");
    nettest::ZipEntry program{"QuarvelinExe", m_newProgram};
    program.unixMode = 0755;
    std::vector<nettest::ZipEntry> entries = {program, {"Start.ini", m_newStartIni}, {"Help", "a file where a folder is"}};
    for (int i = 0; i < 30; ++i) entries.push_back({"../outside" + std::to_string(i) + ".txt", "x"});
    nettest::WriteZip(m_root / "partway.zip", entries);
    Put("/cn/upd/Update.zip", HttpResponse::Text(200, qvtest::ReadFile(m_root / "partway.zip")));
    const std::string installedStartIni = qvtest::ReadFile(install / "Start.ini");

    const std::vector<ProcessRecord> session = RunSession();
    ASSERT_EQ(session.size(), 3u) << qvtest::ReadFile(Log());
    ASSERT_EQ(session[1].boxes.size(), 1u) << qvtest::ReadFile(Log());
    EXPECT_EQ(session[1].boxes[0], "更新包有误,未能完整安装!\\n" + install.string() + "/Update.zip\\n条目<Help>无法写入\\n共31个条目未安装");
    EXPECT_EQ(qvtest::ReadFile(install / "Start.ini"), installedStartIni);
    EXPECT_FALSE(fs::exists(install / "Update.zip"));
    ExpectTheInstalledProgramRan(session[2], "part-way");
    EXPECT_FALSE(fs::exists(Copy()));
}

// The update folder's "Start.txt" past 1 MiB, from a hostile or broken server: the start says so
// and goes on into the main window as it was; nothing of the reply is kept.
TEST_P(UpdateEndToEndTest, AnOversizedStartTxtIsRefusedAndTheStartGoesOn) {
    Put("/cn/upd/Start.txt", HttpResponse::Text(200, m_newStartIni + std::string(2u << 20, '\n')));
    const std::map<std::string, std::string> before = Snapshot(install);
    const std::vector<ProcessRecord> session = RunSession();
    ASSERT_EQ(session.size(), 1u) << qvtest::ReadFile(Log());
    EXPECT_EQ(session[0].boxes, std::vector<std::string>{"下载文件过大!\\n" + m_server->Url("/cn/upd/Start.txt")});
    EXPECT_TRUE(session[0].ended);
    EXPECT_EQ(session[0].code, 0);
    EXPECT_NE(qvtest::ReadFile(install / "Quarvelin.Ini").find(std::string("[") + kAppName + "]"), std::string::npos)
        << "the main window ran";
    EXPECT_EQ(Snapshot(install), before);
    EXPECT_FALSE(fs::exists(m_root / "tmp" / "Start.ini"));
}

// Memory that runs out on the way in (here a settings file larger than the memory the program may
// take) is told in a message; the program ends instead of aborting.
TEST_P(UpdateEndToEndTest, MemoryThatRunsOutAtTheStartIsTold) {
    fs::resize_file(install / "Start.ini", std::uintmax_t{8} << 30);  // sparse: no disk taken
    const std::vector<ProcessRecord> session = RunSession({}, std::uintmax_t{4} << 30);
    ASSERT_EQ(session.size(), 1u) << qvtest::ReadFile(Log());
    EXPECT_EQ(session[0].boxes, std::vector<std::string>{"内存不足,程序无法继续运行!"});
    EXPECT_TRUE(session[0].ended) << "the program aborted";
    EXPECT_EQ(session[0].code, 0);
}

INSTANTIATE_TEST_SUITE_P(Installations, UpdateEndToEndTest, ::testing::Values("install", "安装 目录"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("PlainFolder") : std::string("BlankAndChinese");
                         });

}  // namespace
