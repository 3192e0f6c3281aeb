// The daily update check and the update-apply mode against a local update folder.
#include "app/UpdateCheck.h"
#include "common/CIniFile.h"
#include "platform/base/CTime.h"
#include "platform/sys/Mutex.h"
#include "platform/sys/PathResolve.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/UpdateTestMain.h"
#include "tests/net/ZipFixture.h"
#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

namespace {

// A port nothing listens on any more: connections to it are refused.
int RefusedHttpsPort() {
    // The handler is never called. Only the port number outlives the server, which closes when
    // this function returns.
    qvtest::HttpTestServer gone([](const qvtest::HttpRequest&) { return qvtest::HttpResponse(); });
    return gone.Port();
}

namespace fs = std::filesystem;
using nettest::ProgramFixture;
using nettest::PromptRecorder;
using qvtest::HttpRequest;
using qvtest::HttpResponse;
using qvtest::HttpTestServer;

// Both overloads turn UTF-8 text into a CString, so paths and URLs can be compared with the values
// the code under test produces.
CString U(const std::string& s) { return CString::FromUtf8(s); }
CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

// Per the cases, only the leading decimal number counts: "1.10" reads as 1.1, so an offered 1.9 is
// newer; "1.2.3" and "1.2" both read as 1.2, so neither is newer; text with no leading number
// reads as 0.
TEST(VersionNumber, ComparesTheLeadingDecimalNumbers) {
    struct Case {
        const char16_t* offered;
        const char16_t* installed;
        bool newer;
    } cases[] = {
        {u"1.9", u"1.10", true},   // 1.9 against 1.1
        {u"2.00", u"2.0", false},
        {u"2.0", u"2.00", false},
        {u"1.2.3", u"1.2", false},  // the leading number only: 1.2
        {u"10", u"9.99", true},
        {u"1", u"", true},          // an empty installed version counts as 0
        {u"v2", u"1", false},       // no leading number: 0
        {u" 3.5", u"3.4abc", true},
    };
    // The message gives both strings in UTF-8, so a failing case can be told apart from the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(VersionNumber(c.offered) > VersionNumber(c.installed), c.newer)
            << CString(c.offered).ToUtf8() << " / " << CString(c.installed).ToUtf8();
}

// An update folder on a local server: "/<country>/upd/" with net.txt, Start.txt and Update.zip.
class UpdateFolder {
public:
    // Requests are answered by exact target path. An unknown path gets an empty 404. The handler
    // runs while tests may call Put, so every access to the map takes m_lock.
    UpdateFolder()
        : m_server([this](const HttpRequest& r) {
              std::lock_guard lock(m_lock);
              auto it = m_files.find(r.target);
              return it == m_files.end() ? HttpResponse::Text(404, "") : it->second;
          }) {}
    // A later Put for the same path replaces the earlier response, so a test can change what a
    // file returns between two checks.
    void Put(const std::string& path, HttpResponse r) {
        std::lock_guard lock(m_lock);
        m_files[path] = std::move(r);
    }
    void Put(const std::string& path, const std::string& body) { Put(path, HttpResponse::Text(200, body)); }
    // The "<%Country%>" placeholder is kept as text in the address. With g_strCountry set to "cn",
    // the tests expect requests under "/cn/upd/".
    std::string Base() const { return m_server.Url("/<%Country%>/upd/"); }
    std::string Url(const std::string& path) const { return m_server.Url(path); }
    // Every request received so far is listed in order, repeats included, so tests can count
    // fetches as well as name them.
    std::vector<std::string> Targets() const {
        std::vector<std::string> out;
        for (const HttpRequest& r : m_server.Requests()) out.push_back(r.target);
        return out;
    }

private:
    std::mutex m_lock;
    std::map<std::string, HttpResponse> m_files;
    // The server is declared last, so it is built after the map and the mutex and destroyed before
    // them; its handler never outlives the data it reads.
    HttpTestServer m_server;
};

class DailyCheckTest : public ::testing::Test {
protected:
    // The wall clock is pinned so "today" and "the next day" are under the test's control. The
    // installed version is 1.10 and the offered one is 1.9, which counts as newer because 1.9 >
    // 1.1.
    void SetUp() override {
        m_now = std::time(nullptr);
        qv::SetWallClockOverride(m_now);
        g_strAppName = u"Quarvelin";
        g_strCountry = u"cn";
        WriteStartIni(folder.Base());
        folder.Put("/cn/upd/net.txt", "[Update]\nNewInfText1=news\n");
        OfferVersion("1.9", folder.Base());
    }
    // The override set in SetUp is cleared with 0 after every test.
    void TearDown() override { qv::SetWallClockOverride(0); }

    // The installed Start.ini the check reads: version 1.10, country cn, and the given update
    // address.
    void WriteStartIni(const std::string& updateUrl) {
        qvtest::WriteFile(program.ProgramDir() / "Start.ini",
                          "[REGPROV]\nappName=Quarvelin\nversion=1.10\ncountry=cn\n[Update]\nUpdateUrl=" + updateUrl + "\n");
    }
    // Start.txt is the file the check compares with the installed Start.ini; only its version and
    // address change between calls.
    void OfferVersion(const std::string& version, const std::string& updateUrl) {
        folder.Put("/cn/upd/Start.txt",
                   "[REGPROV]\nappName=Quarvelin\nversion=" + version + "\n[Update]\nUpdateUrl=" + updateUrl + "\n");
    }
    // Per the tests, this copy of the day's Start.txt marks a check as done: its presence and its
    // write time decide whether the check runs again.
    fs::path TempCopy() const { return program.TempFolder() / "Start.ini"; }
    CString StartIniValue(const char16_t* section, const char16_t* key) const {
        return CIniFile::GetString(section, key, u"", U(program.ProgramDir() / "Start.ini"));
    }
    // The time_t is taken through system_clock into file_clock, because last_write_time works in
    // file_clock.
    void SetWritten(const fs::path& p, std::time_t t) {
        fs::last_write_time(p, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)));
    }

    ProgramFixture program;
    UpdateFolder folder;
    std::time_t m_now = 0;
};

// The recorder is built with FALSE, the answer the test's name calls No. The check still returns
// TRUE, and the program starts normally.
TEST_F(DailyCheckTest, NoStartsNormallyAndTheDaysCheckIsNotRepeated) {
    PromptRecorder prompts(FALSE);
    EXPECT_TRUE(RunDailyUpdateCheck());
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, CString(u"Found New Version:1.9.Update Now?"));
    EXPECT_EQ(prompts.Prompts()[0].caption, CString());
    EXPECT_EQ(prompts.Prompts()[0].style, PromptStyle::YesNo);
    // net.txt is fetched before Start.txt and saved byte for byte as net.ini.
    EXPECT_EQ(folder.Targets(), (std::vector<std::string>{"/cn/upd/net.txt", "/cn/upd/Start.txt"}));
    EXPECT_EQ(qvtest::ReadFile(program.ProgramDir() / "net.ini"), "[Update]\nNewInfText1=news\n");
    EXPECT_TRUE(fs::exists(TempCopy()));

    // The same day: the temporary copy is today's, nothing is fetched or asked.
    EXPECT_TRUE(RunDailyUpdateCheck());
    // There are still two requests in all, so nothing was fetched on the second run.
    EXPECT_EQ(folder.Targets().size(), 2u);
    EXPECT_EQ(prompts.Prompts().size(), 1u);

    // The next day the copy is stale: it is deleted and the check runs again.
    qv::SetWallClockOverride(m_now + 86400);
    // Both files are fetched again, which makes four requests in all. The stale copy is deleted,
    // and no new one takes its place because Start.txt now answers 404.
    folder.Put("/cn/upd/Start.txt", HttpResponse::Text(404, ""));
    EXPECT_TRUE(RunDailyUpdateCheck());
    EXPECT_EQ(folder.Targets().size(), 4u);
    EXPECT_FALSE(fs::exists(TempCopy()));
}

// Settings files from the update folder are read at every start: one past 1 MiB is refused with
// a message, with or without a declared length, and the start goes on; the file it would have
// replaced stays as it was. A kept copy past that size (from before) goes unread.
TEST_F(DailyCheckTest, ASettingsFileFromTheUpdateFolderPastOneMegabyteIsRefused) {
    // The padding brings the file to exactly one byte over 1 MiB: offer.size() + (1048576 -
    // offer.size() + 1) = 1048577.
    const std::string offer = "[REGPROV]\nappName=Quarvelin\nversion=1.9\n[Update]\nUpdateUrl=" + folder.Base() + "\n";
    const std::string oversized = offer + std::string((1u << 20) - offer.size() + 1, '\n');
    HttpResponse undeclared = HttpResponse::Text(200, oversized);
    // With no declared length, the server just sends the body, so the limit has to hold while the
    // body is read, not only against a header.
    undeclared.contentLength = false;
    struct Case {
        const char* what;
        const char* file;
        HttpResponse reply;
    } cases[] = {
        {"Start.txt with its length", "/cn/upd/Start.txt", HttpResponse::Text(200, oversized)},
        {"Start.txt without a length", "/cn/upd/Start.txt", undeclared},
        {"net.txt", "/cn/upd/net.txt", HttpResponse::Text(200, oversized)},
    };
    // Each round starts the same way: no kept copy, an old net.ini, a good net.txt, and an offer
    // of 1.10. That offer is not newer, so the size warning is the only prompt expected.
    for (const Case& c : cases) {
        fs::remove(TempCopy());
        qvtest::WriteFile(program.ProgramDir() / "net.ini", "[Update]\nNewInfText1=old news\n");
        folder.Put("/cn/upd/net.txt", "[Update]\nNewInfText1=news\n");
        OfferVersion("1.10", folder.Base());
        folder.Put(c.file, c.reply);
        PromptRecorder prompts(FALSE);
        EXPECT_TRUE(RunDailyUpdateCheck()) << c.what;
        ASSERT_EQ(prompts.Prompts().size(), 1u) << c.what;
        EXPECT_EQ(prompts.Prompts()[0].text, u"下载文件过大!\n" + U(folder.Url(c.file))) << c.what;
        EXPECT_EQ(prompts.Prompts()[0].style, PromptStyle::Warning) << c.what;
        // An oversized Start.txt leaves no kept copy, while net.txt is still saved. An oversized
        // net.txt leaves the old net.ini, while the Start.txt copy is still kept.
        const bool startTxt = std::string(c.file).find("Start") != std::string::npos;
        EXPECT_EQ(fs::exists(TempCopy()), !startTxt) << c.what;
        EXPECT_EQ(qvtest::ReadFile(program.ProgramDir() / "net.ini"),
                  startTxt ? "[Update]\nNewInfText1=news\n" : "[Update]\nNewInfText1=old news\n")
            << c.what;
        // No partly downloaded ".download" file may remain in either folder after a refusal.
        for (const fs::path& folderOnDisk : {program.TempFolder(), program.ProgramDir()})
            for (const auto& e : fs::directory_iterator(folderOnDisk))
                EXPECT_NE(e.path().extension(), ".download") << c.what << ": " << e.path();
    }

    // A copy kept from before, past the size: removed unread, and the check runs.
    qvtest::WriteFile(TempCopy(), "[REGPROV]\nappName=Quarvelin\nversion=1.10\n" + std::string(2u << 20, '\n'));
    // The oversized copy is given today's time, so it would count as today's check if it were
    // read. The two new requests show it was not.
    SetWritten(TempCopy(), m_now);
    folder.Put("/cn/upd/net.txt", "[Update]\nNewInfText1=news\n");
    OfferVersion("1.9", folder.Base());
    PromptRecorder prompts(FALSE);
    const std::size_t asked = folder.Targets().size();
    EXPECT_TRUE(RunDailyUpdateCheck());
    EXPECT_EQ(folder.Targets().size(), asked + 2);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, CString(u"Found New Version:1.9.Update Now?"));
}

// A kept copy whose appName is another program's does not count as today's check: both files are
// fetched, and the copy is replaced by this installation's.
TEST_F(DailyCheckTest, AnotherInstallationsCopyDoesNotStopTheCheck) {
    qvtest::WriteFile(TempCopy(), "[REGPROV]\nappName=Other\nversion=9\n");
    PromptRecorder prompts(FALSE);
    EXPECT_TRUE(RunDailyUpdateCheck());
    EXPECT_EQ(folder.Targets().size(), 2u);
    EXPECT_EQ(CIniFile::GetString(u"REGPROV", u"appName", u"", U(TempCopy())), CString(u"Quarvelin"));
}

// The recorder would answer yes, but neither run asks anything. One run is offline, the other
// finds today's matching copy, and no request reaches the server.
TEST_F(DailyCheckTest, OfflineOrAlreadyCheckedMeansNoRequest) {
    PromptRecorder prompts(TRUE);
    g_bOnline = FALSE;
    EXPECT_TRUE(RunDailyUpdateCheck());
    g_bOnline = TRUE;
    qvtest::WriteFile(TempCopy(), "[REGPROV]\nappName=Quarvelin\nversion=1.9\n");
    SetWritten(TempCopy(), m_now);
    EXPECT_TRUE(RunDailyUpdateCheck());
    EXPECT_TRUE(folder.Targets().empty());
    EXPECT_TRUE(prompts.Prompts().empty());
}

// The offer equals the installed 1.10, so there is no question. The installed address still takes
// the offered one, while the installed version stays.
TEST_F(DailyCheckTest, AnOfferThatIsNotNewerOnlyUpdatesTheAddress) {
    PromptRecorder prompts(TRUE);
    OfferVersion("1.10", "http://mirror.example/<%Country%>/upd/");
    EXPECT_TRUE(RunDailyUpdateCheck());
    EXPECT_TRUE(prompts.Prompts().empty());
    EXPECT_EQ(StartIniValue(u"Update", u"UpdateUrl"), CString(u"http://mirror.example/<%Country%>/upd/"));
    EXPECT_EQ(StartIniValue(u"REGPROV", u"version"), CString(u"1.10"));
}

// A 500 for net.txt leaves no net.ini. Neither a missing Start.txt nor an empty version brings a
// prompt, and the installed address stays as it was.
TEST_F(DailyCheckTest, MissingFilesOrAnEmptyVersionEndTheCheckQuietly) {
    PromptRecorder prompts(TRUE);
    folder.Put("/cn/upd/net.txt", HttpResponse::Text(500, ""));
    folder.Put("/cn/upd/Start.txt", HttpResponse::Text(404, ""));
    EXPECT_TRUE(RunDailyUpdateCheck());
    EXPECT_FALSE(fs::exists(program.ProgramDir() / "net.ini"));
    OfferVersion("", folder.Base());
    EXPECT_TRUE(RunDailyUpdateCheck());
    EXPECT_TRUE(prompts.Prompts().empty());
    EXPECT_EQ(StartIniValue(u"Update", u"UpdateUrl"), U(folder.Base()));
}

// The file names are appended to the address as it stands, so "/cn/upd" followed by "net.txt"
// becomes "/cn/updnet.txt".
TEST_F(DailyCheckTest, AnAddressWithoutTheFinalSlashGluesTheFileName) {
    PromptRecorder prompts(FALSE);
    WriteStartIni(folder.Base().substr(0, folder.Base().size() - 1));
    EXPECT_TRUE(RunDailyUpdateCheck());
    EXPECT_EQ(folder.Targets(), (std::vector<std::string>{"/cn/updnet.txt", "/cn/updStart.txt"}));
}

// Answering yes makes the check return FALSE and start one child: a copy of this test program in
// the temporary folder, named by its stem plus ".exe". Its recorded argument is the program
// directory.
TEST_F(DailyCheckTest, YesStartsTheProgramCopyWithTheProgramDirectory) {
    const fs::path record = program.Root() / "started.txt";
    program.Env().Set(kProgramCopyRecordVariable, record.string());
    program.Env().Set("XDG_RUNTIME_DIR", program.Root().string());
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, u"QuarvelinExeUpdateTest");
    PromptRecorder prompts(TRUE);
    EXPECT_FALSE(RunDailyUpdateCheck(mutex));
    int status = 0;
    // The started copy is reaped before its record is read.
    ASSERT_GT(::waitpid(-1, &status, 0), 0);
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path copy = program.TempFolder() / (self.stem().string() + ".exe");
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(qvtest::ReadFile(record), copy.string() + "\n" + g_strAppDir.ToUtf8() + "\n");
    // The copy found the single-instance mutex free.
    HANDLE again = ::CreateMutexW(nullptr, FALSE, u"QuarvelinExeUpdateTest");
    // No ERROR_ALREADY_EXISTS means no handle to the name is still open, so the handle passed in
    // was given up before the copy ran.
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    ::CloseHandle(again);
}

TEST_F(DailyCheckTest, AForeignFileInPlaceOfTheCopyIsNeverStarted) {
    // Someone else's file that this run cannot replace.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path copy = program.TempFolder() / (self.stem().string() + ".exe");
    // A directory at the copy's path can be neither removed as a file nor overwritten, so the copy
    // cannot be put in place.
    fs::create_directories(copy);  // a folder: neither deletable as a file nor overwritable
    const fs::path record = program.Root() / "started.txt";
    program.Env().Set(kProgramCopyRecordVariable, record.string());
    PromptRecorder prompts(TRUE);
    EXPECT_FALSE(RunDailyUpdateCheck());
    int status = 0;
    // With WNOHANG and no child at all, waitpid returns -1 at once instead of blocking.
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);  // no child was started
    EXPECT_FALSE(fs::exists(record));
}

class ApplyModeTest : public DailyCheckTest {
protected:
    // Here the program directory stands for the running copy's folder. Its Start.ini offers 1.9,
    // carries language zh, and has an address ending in "//", while the installation still holds
    // 1.10.
    void SetUp() override {
        DailyCheckTest::SetUp();
        // The running copy's program directory holds the downloaded Start.ini of the update folder.
        qvtest::WriteFile(program.ProgramDir() / "Start.ini",
                          "[REGPROV]\nappName=Quarvelin\nversion=1.9\ncountry=cn\nlanguage=zh\n[Update]\nUpdateUrl=" +
                              folder.Base() + "//\n");
        install = program.Root() / "Install";
        fs::create_directories(install);
        qvtest::WriteFile(install / "Start.ini", "[REGPROV]\nversion=1.10\n");
        nettest::WriteZip(program.Root() / "Update.zip",
                          {{"Start.ini", "[REGPROV]\nversion=1.9\n"}, {"bin/", ""}, {"bin/new.dat", "new data"}});
        folder.Put("/cn/upd/Update.zip", qvtest::ReadFile(program.Root() / "Update.zip"));
    }
    // The installation's directory as the daily check passes it: upper-cased, with a separator.
    CString CommandLine(const std::string& trailing) const {
        // The whole path is upper-cased, so the tests expect the installation to be found whatever
        // the case the command line gives.
        CString dir = U(install);
        dir.MakeUpper();
        return dir + U(trailing);
    }
    fs::path install;
};

TEST_F(ApplyModeTest, DownloadsExtractsReportsAndRereadsTheIdentity) {
    PromptRecorder prompts;
    // Only Update.zip is requested. The installation's Start.ini becomes the package's, and the
    // package file itself is not left in the installation.
    EXPECT_TRUE(RunUpdateApplyMode(CommandLine("\\//")));
    EXPECT_EQ(folder.Targets(), std::vector<std::string>{"/cn/upd/Update.zip"});
    EXPECT_EQ(qvtest::ReadFile(install / "Start.ini"), "[REGPROV]\nversion=1.9\n");
    EXPECT_EQ(qvtest::ReadFile(install / "bin/new.dat"), "new data");
    EXPECT_FALSE(fs::exists(install / "Update.zip"));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, CString(u"Finish!CurVer is:1.9"));
    EXPECT_EQ(prompts.Prompts()[0].style, PromptStyle::Ok);
    // The reread values match the running copy's Start.ini: version 1.9 and language zh, which the
    // installation's Start.ini does not hold.
    EXPECT_EQ(g_strVersion, CString(u"1.9"));
    EXPECT_EQ(g_strLanguage, CString(u"zh"));
    EXPECT_EQ(g_strCountry, CString(u"cn"));
}

TEST_F(ApplyModeTest, TrailingSeparatorsMakeNoDifference) {
    PromptRecorder prompts;
    for (const char* trailing : {"", "/", "\\", "//\\\\"}) {
        // bin is removed before each round, so every trailing form has to extract the package
        // again to pass.
        fs::remove_all(install / "bin");
        EXPECT_TRUE(RunUpdateApplyMode(CommandLine(trailing))) << trailing;
        EXPECT_EQ(qvtest::ReadFile(install / "bin/new.dat"), "new data") << trailing;
    }
}

// A 404 and a body cut off after 40 bytes both end in the same download warning naming the URL,
// and the installation is left untouched.
TEST_F(ApplyModeTest, AFailedDownloadIsToldAndChangesNothing) {
    PromptRecorder prompts;
    folder.Put("/cn/upd/Update.zip", HttpResponse::Text(404, ""));
    EXPECT_FALSE(RunUpdateApplyMode(CommandLine("\\")));
    HttpResponse truncated = HttpResponse::Text(200, qvtest::ReadFile(program.Root() / "Update.zip"));
    truncated.closeAfterBytes = 40;
    folder.Put("/cn/upd/Update.zip", truncated);
    EXPECT_FALSE(RunUpdateApplyMode(CommandLine("\\")));
    const CString told = u"下载文件失败!\n" + U(folder.Url("/cn/upd/Update.zip"));
    ASSERT_EQ(prompts.Prompts().size(), 2u);
    for (const PromptRequest& p : prompts.Prompts()) {
        EXPECT_EQ(p.text, told);
        EXPECT_EQ(p.style, PromptStyle::Warning);
    }
    EXPECT_FALSE(fs::exists(install / "Update.zip"));
    EXPECT_EQ(qvtest::ReadFile(install / "Start.ini"), "[REGPROV]\nversion=1.10\n");
    EXPECT_FALSE(fs::exists(install / "bin"));
}

TEST_F(ApplyModeTest, ADamagedPackageIsToldAndChangesNothing) {
    // A zip whose last entry does not match its checksum: not even the entries before it are
    // written, so the installation is never half old, half new.
    nettest::WriteZip(program.Root() / "damaged.zip",
                      {{"Start.ini", "[REGPROV]\nversion=1.9\n"}, {"bin/new.dat", "new data, damaged"}});
    std::string damaged = qvtest::ReadFile(program.Root() / "damaged.zip");
    // The first "damaged" in the archive lies in bin/new.dat's stored content, not in an entry
    // name; changing one letter breaks that entry's checksum.
    damaged[damaged.find("damaged")] = 'D';
    // An HTML page and a zip with a bad checksum both bring the damaged-package warning. Start.ini
    // stays 1.10 even though it is the first entry of the damaged zip.
    for (const std::string& body : {std::string("<html>not a zip</html>"), damaged}) {
        PromptRecorder prompts;
        folder.Put("/cn/upd/Update.zip", body);
        EXPECT_FALSE(RunUpdateApplyMode(CommandLine("\\")));
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        EXPECT_EQ(prompts.Prompts()[0].text, u"更新包已损坏!\n" + U(folder.Url("/cn/upd/Update.zip")));
        EXPECT_EQ(prompts.Prompts()[0].style, PromptStyle::Warning);
        EXPECT_FALSE(fs::exists(install / "Update.zip"));
        EXPECT_EQ(qvtest::ReadFile(install / "Start.ini"), "[REGPROV]\nversion=1.10\n");
        EXPECT_FALSE(fs::exists(install / "bin"));
    }
}

TEST(InstallationFolder, TheQuotesOfTheCommandLineAreNotPartOfTheFolder) {
    // Per the cases, quotes around the folder are dropped. Without a closing quote, the rest of
    // the line is taken, and an empty line gives an empty folder.
    struct Case { const char16_t* line; const char16_t* folder; } cases[] = {
        {u"/OPT/APP/", u"/OPT/APP/"},
        {u"\"/OPT/MY APP/\"", u"/OPT/MY APP/"},
        {u"\"/OPT/安装 目录/\"", u"/OPT/安装 目录/"},
        {u"\"/OPT/MY APP", u"/OPT/MY APP"},  // no closing quote: the rest of the line
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(InstallationFolder(c.line), CString(c.folder)) << CString(c.line).ToUtf8();
}

TEST_F(ApplyModeTest, AFolderWithBlanksAndChineseAsTheCommandLineQuotesIt) {
    PromptRecorder prompts;
    // The folder name holds a blank and Chinese characters, so it reaches the apply mode only
    // inside quotes.
    install = program.Root() / "安装 目录";
    fs::create_directories(install);
    qvtest::WriteFile(install / "Start.ini", "[REGPROV]\nversion=1.10\n");
    for (const char* trailing : {"/", "", "\\"}) {
        fs::remove_all(install / "bin");
        EXPECT_TRUE(RunUpdateApplyMode(u"\"" + CommandLine(trailing) + u"\"")) << trailing;
        EXPECT_EQ(qvtest::ReadFile(install / "bin/new.dat"), "new data") << trailing;
        EXPECT_EQ(qvtest::ReadFile(install / "Start.ini"), "[REGPROV]\nversion=1.9\n");
    }
}

TEST_F(ApplyModeTest, TheUpdatedInstallationsProgramIsStartedAndTakesTheMutexOver) {
    // The installation's program is this test program under its own name; started, it records
    // how and ends.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    // Under its own filename, this test program stands for the installation's program, which the
    // apply mode starts after extracting.
    fs::copy_file(self, install / self.filename());
    const fs::path record = program.Root() / "started.txt";
    program.Env().Set(kProgramCopyRecordVariable, record.string());
    program.Env().Set("XDG_RUNTIME_DIR", program.Root().string());
    HANDLE mutex = ::CreateMutexW(nullptr, FALSE, u"QuarvelinExeUpdateTest");
    ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    PromptRecorder prompts;
    EXPECT_FALSE(RunUpdateApplyMode(CommandLine("\\"), mutex));
    int status = 0;
    ASSERT_GT(::waitpid(-1, &status, 0), 0);
    // The record holds the installation program's resolved path followed by an empty line.
    EXPECT_EQ(qvtest::ReadFile(record), qv::ResolvePath(U(install / self.filename())) + "\n\n");
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, CString(u"Finish!CurVer is:1.9"));
    // The started program can take the single-instance mutex.
    HANDLE again = ::CreateMutexW(nullptr, FALSE, u"QuarvelinExeUpdateTest");
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    ::CloseHandle(again);
}

TEST(UpdateAddress, HttpsIsNeverTakenDownToHttp) {
    // Per the cases, it is a downgrade only when the installed address is https, in any case, and
    // the offered one is not https, an empty offer included. An installed http address may move
    // anywhere.
    struct Case { const char16_t* installed; const char16_t* offered; bool downgrade; };
    const Case cases[] = {
        {u"https://u.example/cn/", u"http://u.example/cn/", true},
        {u"HTTPS://u.example/", u"ftp://u.example/", true},
        {u"https://u.example/", u"", true},
        {u"https://u.example/", u"https://mirror.example/", false},
        {u"http://u.example/", u"https://u.example/", false},
        {u"http://u.example/", u"http://mirror.example/", false},
        {u"", u"http://u.example/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUpdateAddressDowngrade(c.installed, c.offered) != FALSE, c.downgrade) << CString(c.offered).ToUtf8();
}

TEST_F(ApplyModeTest, AnInstallationOnHttpsIsNotFetchedOverHttp) {
    // The update folder's copy names plain http; the installation names https: the copy
    // fetches from the https address (none answers here) and never from the http one.
    PromptRecorder prompts;
    // The installed address uses https on a port where connections are refused.
    const std::string installed = "[REGPROV]\nversion=1.10\n[Update]\nUpdateUrl=https://127.0.0.1:" +
                                  std::to_string(RefusedHttpsPort()) + "/<%Country%>/upd/\n";
    qvtest::WriteFile(install / "Start.ini", installed);
    // The copy's own Start.ini names the plain-http folder, yet no request reaches it, and the
    // installed Start.ini is left exactly as written.
    EXPECT_FALSE(RunUpdateApplyMode(CommandLine("\\")));
    EXPECT_TRUE(folder.Targets().empty());
    EXPECT_EQ(qvtest::ReadFile(install / "Start.ini"), installed);
}

}  // namespace
