// Settings files never lose what they hold: a failed write keeps the old file, lines a write
// does not change keep their bytes, a value cannot become another line, and a program folder
// its users cannot write keeps their settings in a per-user copy.
#include "platform/base/CodePage.h"
#include "platform/sys/FileStore.h"
#include "platform/sys/LastError.h"
#include "platform/sys/Profile.h"
#include "platform/sys/TextEncoding.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <vector>

namespace {

namespace fs = std::filesystem;

CString Path(const fs::path& p) { return CString::FromUtf8(p.string()); }

// What this process has read through read() and its kin so far, in bytes (the kernel's count).
long long BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == "rchar:") return value;
    ADD_FAILURE() << "no read count in /proc/self/io";
    return 0;
}

CString Get(const CString& file, const char16_t* section, const char16_t* key, const char16_t* def = u"") {
    std::vector<char16_t> buffer(26001, u'#');
    GetPrivateProfileStringW(section, key, def, buffer.data(), 26000, file);
    return CString(buffer.data());
}

std::vector<CString> List(const char16_t* buffer) {
    std::vector<CString> items;
    for (const char16_t* p = buffer; *p; p += CString(p).GetLength() + 1) items.push_back(p);
    return items;
}

// Runs body in a child process and returns its exit code (0 when body returned true): for
// process-wide limits and identities a test must not leave behind.
int InChild(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

size_t FilesIn(const fs::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

const char kSettings[] =
    "[common]\r\n"
    "DbConnect=data\\cn.mdb\r\n"
    "LeftTree=1\r\n"
    "[Font]\r\n"
    "Tab=宋体,12,1\r\n"
    "[LastCallTime]\r\n"
    "Start=2026-12-1\r\n";

}  // namespace

TEST(ProfileSafety, AFailedWriteKeepsTheWholeOldFile) {
    // The file may grow by no more than a few bytes: the write of a long value fails in the
    // kernel (as on a full disk) and must leave the file as it was, with no stray file beside it.
    qvtest::TempDir dir;
    const fs::path ini = dir / "Quarvelin.Ini";
    qvtest::WriteFile(ini, kSettings);
    const CString file = Path(ini);
    const int code = InChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{sizeof kSettings + 16, sizeof kSettings + 16};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        const bool wrote = WritePrivateProfileStringW(u"common", u"DbConnect", CString(u'x', 4000), file);
        const bool deleted = WritePrivateProfileStringW(u"Font", nullptr, nullptr, file);  // shrinks: fits
        return !wrote && deleted;
    });
    EXPECT_EQ(code, 0);
    std::string expected = kSettings;
    expected.erase(expected.find("[Font]"), expected.find("[LastCallTime]") - expected.find("[Font]"));
    EXPECT_EQ(qvtest::ReadFile(ini), expected);
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(ProfileSafety, TemporariesOfWritersThatDiedAreRemovedOnTheNextWrite) {
    qvtest::TempDir dir;
    const fs::path ini = dir / "Quarvelin.Ini";
    qvtest::WriteFile(ini, kSettings);
    // A writer killed after it made its temporary file, and the files that must stay: one of a
    // live process, another file's, and a name that only looks alike.
    pid_t dead = 0;
    EXPECT_EQ(InChild([&] {
                  qvtest::WriteFile(dir / (".Quarvelin.Ini.new" + std::to_string(::getpid()) + "-3"), "[common]\r\nDbC");
                  return true;
              }),
              0);
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with(".Quarvelin.Ini.new")) dead = std::stoi(e.path().filename().string().substr(18));
    ASSERT_GT(dead, 0);
    const std::string live = ".Quarvelin.Ini.new" + std::to_string(::getppid()) + "-0";
    const std::string other = ".Other.Ini.new" + std::to_string(dead) + "-0";
    const std::string alike = ".Quarvelin.Ini.new" + std::to_string(dead) + "-0x";
    for (const std::string& name : {live, other, alike}) qvtest::WriteFile(dir / name, "x");
    EXPECT_TRUE(WritePrivateProfileStringW(u"common", u"LeftTree", u"0", Path(ini)));
    EXPECT_FALSE(fs::exists(dir / (".Quarvelin.Ini.new" + std::to_string(dead) + "-3")));
    for (const std::string& name : {live, other, alike}) EXPECT_TRUE(fs::exists(dir / name)) << name;
}

// A start that finds nothing to change in its settings files writes none of them, and it still
// clears what a writer that died left beside them.
TEST(ProfileSafety, TemporariesOfWritersThatDiedAreRemovedAlsoWhenNothingIsWritten) {
    const std::function<BOOL(const CString&)> unchanged[] = {
        [](const CString& file) { return WritePrivateProfileStringW(u"common", u"LeftTree", u"1", file); },
        [](const CString& file) { return WritePrivateProfileStringW(u"common", u"Missing", nullptr, file); },
        [](const CString& file) { return WritePrivateProfileStringW(u"NoSuchSection", nullptr, nullptr, file); },
    };
    for (const auto& write : unchanged) {
        qvtest::TempDir dir;
        const fs::path ini = dir / "Quarvelin.Ini";
        qvtest::WriteFile(ini, kSettings);
        std::string left;
        EXPECT_EQ(InChild([&] {
                      qvtest::WriteFile(dir / (".Quarvelin.Ini.new" + std::to_string(::getpid()) + "-0"), "[common]");
                      return true;
                  }),
                  0);
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().starts_with(".Quarvelin.Ini.new")) left = e.path().filename().string();
        ASSERT_FALSE(left.empty());
        const unsigned long writes = qv::SettingsFileWrites();
        EXPECT_TRUE(write(Path(ini)));
        EXPECT_EQ(qv::SettingsFileWrites(), writes);
        EXPECT_FALSE(fs::exists(dir / left)) << left;
        EXPECT_EQ(qvtest::ReadFile(ini), kSettings);
    }
}

TEST(ProfileSafety, AFullFileSystemKeepsTheWholeOldFile) {
    // A real full disk where one can be mounted (root in a container); else the case above
    // covers the same path through the kernel's file-size limit.
    qvtest::TempDir dir;
    const fs::path mount = dir / "small";
    fs::create_directory(mount);
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=16k") != 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    const fs::path ini = mount / "Quarvelin.Ini";
    qvtest::WriteFile(ini, kSettings);
    const CString file = Path(ini);
    EXPECT_FALSE(WritePrivateProfileStringW(u"common", u"DbConnect", CString(u'x', 25000), file));
    const std::string after = qvtest::ReadFile(ini);
    const size_t left = FilesIn(mount);
    EXPECT_TRUE(WritePrivateProfileStringW(u"common", u"LeftTree", u"0", file));
    const std::string written = qvtest::ReadFile(ini);
    ::umount(mount.c_str());
    EXPECT_EQ(after, kSettings);
    EXPECT_EQ(left, 1u);
    std::string expected = kSettings;
    expected.replace(expected.find("LeftTree=1"), 10, "LeftTree=0");
    EXPECT_EQ(written, expected);
}

TEST(ProfileSafety, UnchangedLinesKeepTheirBytesAndNoTextIsLost) {
    struct Case {
        const char* name;
        std::string before;
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
        std::string changedFrom, changedTo;  // the only bytes that may differ
    };
    const std::string gbkSong = qv::Utf16ToBytes(u"宋体", CP_GBK);
    const std::string gbkSection = qv::Utf16ToBytes(u"字体", CP_GBK);
    const Case cases[] = {
        // One stray byte in a UTF-8 file spoils only its own line.
        {"utf8 with a stray byte", "[Font]\r\nTab=宋体,12,1\r\nBad=\xFF\xFE\r\n[x]\r\ny=1\r\n", u"x", u"y", u"2", "y=1", "y=2"},
        // A GBK file keeps GBK where GBK holds the text, and UTF-8 for text it cannot hold.
        {"gbk, text gbk holds", "[" + gbkSection + "]\r\nTab=" + gbkSong + "\r\nk=a\r\n", u"字体", u"k", u"黑体",
         "k=a", "k=" + qv::Utf16ToBytes(u"黑体", CP_GBK)},
        {"gbk, text it cannot hold", "[" + gbkSection + "]\r\nTab=" + gbkSong + "\r\nk=a\r\n", u"字体", u"k", u"😀 한",
         "k=a", "k=😀 한"},
        // Line ends stay as they were, blanks and quotes too.
        {"mixed line ends", "[s]\rA = 1 \n\"q\"=x\r\nk=old\rz='1'\n", u"S", u"K", u"new", "k=old", "k=new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDir dir;
        qvtest::WriteFile(dir / "a.ini", c.before);
        const CString file = Path(dir / "a.ini");
        ASSERT_TRUE(WritePrivateProfileStringW(c.section, c.key, c.value, file));
        std::string expected = c.before;
        expected.replace(expected.find(c.changedFrom), c.changedFrom.size(), c.changedTo);
        EXPECT_EQ(qvtest::ReadFile(dir / "a.ini"), expected);
        EXPECT_EQ(Get(file, c.section, c.key), c.value);
    }
    // Every line reads as the text it holds, whatever the rest of the file is.
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "m.ini", "[Font]\nTab=宋体,12,1\nBad=\xFF\n[" + gbkSection + "]\nName=" + gbkSong + "\n");
    const CString file = Path(dir / "m.ini");
    EXPECT_EQ(Get(file, u"Font", u"Tab"), u"宋体,12,1");
    EXPECT_EQ(Get(file, u"字体", u"Name"), u"宋体");
}

TEST(ProfileSafety, AWrittenValueNeverBecomesAnotherLine) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "u.ini", kSettings);
    const CString file = Path(dir / "u.ini");
    struct Case { const char16_t* section; const char16_t* key; const char16_t* value; };
    const Case cases[] = {
        {u"DeviceDim", u"W", u"10\n[common]\nDbConnect=other.mdb"},
        {u"DeviceDim", u"W", u"10\r[common]"},
        {u"DeviceDim", u"W\r\nDbConnect", u"x"},
        {u"DeviceDim", u"DbConnect=other.mdb\nW", u"x"},
        {u"DeviceDim", u"a=b", u"x"},
        {u"DeviceDim", u"[common]", u"x"},
        {u"common]\r\n[x", u"k", u"v"},
        {u"common]x", u"DbConnect", u"other.mdb"},
        {u"x\n", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringW(c.section, c.key, c.value, file)) << CString(c.section).ToUtf8();
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(qvtest::ReadFile(dir / "u.ini"), kSettings);
    EXPECT_EQ(Get(file, u"common", u"DbConnect"), u"data\\cn.mdb");
}

TEST(ProfileSafety, WindowsLineRules) {
    qvtest::TempDir dir;
    // CR-only line ends, plain list lines and "=value" lines.
    qvtest::WriteFile(dir / "cr.ini", "[List]\rfirst item\r=only value\rk = v\r[B]\rx=1\r");
    const CString file = Path(dir / "cr.ini");
    EXPECT_EQ(Get(file, u"B", u"x"), u"1");
    EXPECT_EQ(Get(file, u"List", u"k"), u"v");
    EXPECT_EQ(Get(file, u"List", u""), u"only value");
    EXPECT_EQ(Get(file, u"List", u"first item", u"dflt"), u"dflt");  // a key without a value
    char16_t buffer[200];
    GetPrivateProfileSectionW(u"list", buffer, 200, file);
    EXPECT_EQ(List(buffer), (std::vector<CString>{u"first item", u"=only value", u"k=v"}));
    GetPrivateProfileStringW(u"List", nullptr, nullptr, buffer, 200, file);
    EXPECT_EQ(List(buffer), (std::vector<CString>{u"k"}));  // only lines with "=" are keys to list
    GetPrivateProfileSectionNamesW(buffer, 200, file);
    EXPECT_EQ(List(buffer), (std::vector<CString>{u"List", u"B"}));
    // A write into a CR file adds CR lines.
    EXPECT_TRUE(WritePrivateProfileStringW(u"B", u"y", u"2", file));
    EXPECT_EQ(qvtest::ReadFile(dir / "cr.ini"), "[List]\rfirst item\r=only value\rk = v\r[B]\rx=1\ry=2\r");
}

TEST(ProfileSafety, ChangesOnDiskAreSeenAndLargeFilesAreReadOnce) {
    qvtest::TempDir dir;
    const fs::path ini = dir / "c.ini";
    qvtest::WriteFile(ini, "[s]\nk=1\n");
    const CString file = Path(ini);
    EXPECT_EQ(Get(file, u"s", u"k"), u"1");
    // Same size, rewritten in place: the new time tells.
    qvtest::WriteFile(ini, "[s]\nk=2\n");
    const timespec later[2] = {{0, UTIME_OMIT}, {time(nullptr) + 5, 0}};
    ::utimensat(AT_FDCWD, ini.c_str(), later, 0);
    EXPECT_EQ(Get(file, u"s", u"k"), u"2");
    // Replaced by another file of the same size and time.
    qvtest::WriteFile(dir / "other", "[s]\nk=3\n");
    ::utimensat(AT_FDCWD, (dir / "other").c_str(), later, 0);
    fs::rename(dir / "other", ini);
    EXPECT_EQ(Get(file, u"s", u"k"), u"3");

    // A settings file of some 20 MB answers a start-up's worth of look-ups from one reading (read
    // at every call, the 400 look-ups read 8 GB and took minutes).
    std::string big = "[common]\nDbConnect=x.mdb\n";
    for (int i = 0; big.size() < 20'000'000; ++i) big += "[S" + std::to_string(i) + "]\nkey=" + std::string(100, 'v') + "\n";
    qvtest::WriteFile(dir / "big.ini", big);
    const CString bigFile = Path(dir / "big.ini");
    const long long before = BytesReadByThisProcess();
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Get(bigFile, u"common", u"DbConnect"), u"x.mdb");
        EXPECT_EQ(Get(bigFile, (u"S" + CString(std::to_string(i * 100).c_str())), u"key").GetLength(), 100);
    }
    const long long read = BytesReadByThisProcess() - before;
    EXPECT_GE(read, static_cast<long long>(big.size()));
    EXPECT_LT(read, 2 * static_cast<long long>(big.size()));
}

TEST(ProfileSafety, AReadOnlyProgramFolderKeepsEachUsersSettings) {
    qvtest::TempDir dir;
    const fs::path program = dir / "program";
    const fs::path data = dir / "data";
    fs::create_directories(program);
    fs::create_directories(data);
    qvtest::WriteFile(program / "Quarvelin.Ini", kSettings);
    qvtest::WriteFile(program / "Start.ini", "[REGPROV]\nversion=2.5\n");
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(program, fs::perms(0555));
    fs::permissions(data, fs::perms(0777));
    const std::string copy = (data / "quarvelin" / "VirtualStore" / "Quarvelin.Ini").string();
    const int code = InChild([&] {
        // Root writes anywhere: the user is then someone else, as an installed program's user is.
        if (::geteuid() == 0 && ::setuid(65534) != 0) return false;
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        qv::SetProgramFolder(program.string());
        const CString file = Path(program / "Quarvelin.Ini");
        if (!WritePrivateProfileStringW(u"common", u"LeftTree", u"0", file)) return false;
        if (Get(file, u"common", u"LeftTree") != u"0" || Get(file, u"Font", u"Tab") != u"宋体,12,1") return false;
        // Later writes and reads use the copy; a file outside the program folder is not redirected.
        if (!WritePrivateProfileStringW(u"common", u"UserID", u"u1", file)) return false;
        if (Get(file, u"common", u"UserID") != u"u1") return false;
        return qv::PerUserCopyPath((dir / "elsewhere.ini").string()).empty();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(qvtest::ReadFile(program / "Quarvelin.Ini"), kSettings);
    std::string expected = kSettings;
    expected.replace(expected.find("LeftTree=1"), 10, "LeftTree=0\r\nUserID=u1");
    EXPECT_EQ(qvtest::ReadFile(copy), expected);
    fs::permissions(program, fs::perms(0755));
}

TEST(ProfileSafety, AReadOnlyFileOutsideTheProgramFolderIsNotReplaced) {
    qvtest::TempDir dir;
    const fs::path folder = dir / "settings";
    fs::create_directories(folder);
    qvtest::WriteFile(folder / "Start.ini", kSettings);
    fs::permissions(dir.path(), fs::perms(0755));
    fs::permissions(folder, fs::perms(0777));
    fs::permissions(folder / "Start.ini", fs::perms(0444));
    const int code = InChild([&] {
        if (::geteuid() == 0 && ::setuid(65534) != 0) return false;
        qv::SetProgramFolder((dir / "program").string());
        return !WritePrivateProfileStringW(u"common", u"LeftTree", u"0", Path(folder / "Start.ini"));
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(qvtest::ReadFile(folder / "Start.ini"), kSettings);
    EXPECT_EQ(FilesIn(folder), 1u);
}
