// Update packages: real zip archives extracted into a target folder.
#include "app/UpdateCheck.h"
#include "platform/base/CTime.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/ZipFixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cctype>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using nettest::PromptRecorder;
using nettest::WriteZip;
using nettest::ZipEntry;

CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

TEST(UnzipAll, ExtractsEntriesWithContentIntoTheFolder) {
    qvtest::TempDir dir;
    const fs::path target = dir / "install";
    fs::create_directories(target / "sub");
    qvtest::WriteFile(target / "readme.txt", "old readme");
    WriteZip(dir / "u.zip", {
        {"readme.txt", "new readme"},
        {"sub/", ""},
        {"sub/deep/a.txt", "deep file"},
        {"empty.txt", ""},
        {"\xE4\xB8\xAD\xE6\x96\x87/\xE5\x90\x8D.txt", "utf-8 name", true},
        {"\xCD\xBC.txt", "gbk name"},  // 图.txt as Chinese Windows stores it
        {"win\\style.txt", "backslash separated"},
    });
    PromptRecorder prompts;
    UnzipAll(U(dir / "u.zip"), U(target));

    EXPECT_EQ(qvtest::ReadFile(target / "readme.txt"), "new readme");
    EXPECT_EQ(qvtest::ReadFile(target / "sub/deep/a.txt"), "deep file");
    EXPECT_EQ(qvtest::ReadFile(target / "中文/名.txt"), "utf-8 name");
    EXPECT_EQ(qvtest::ReadFile(target / "图.txt"), "gbk name");
    EXPECT_EQ(qvtest::ReadFile(target / "win/style.txt"), "backslash separated");
    EXPECT_FALSE(fs::exists(target / "empty.txt"));  // entries without content are skipped
    EXPECT_TRUE(prompts.Prompts().empty());
    // The file carries the entry's time.
    const auto written = fs::last_write_time(target / "readme.txt");
    const CTime when(std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written)));
    EXPECT_EQ(when.GetTime(), CTime(2020, 5, 17, 10, 30, 0).GetTime());
}

TEST(UnzipAll, NeverWritesOutsideTheTargetFolder) {
    qvtest::TempDir dir;
    const fs::path target = dir / "a" / "install";
    fs::create_directories(target);
    WriteZip(dir / "evil.zip", {
        {"../evil.txt", "x"},
        {"../../evil2.txt", "x"},
        {"sub/../../evil3.txt", "x"},
        {"sub\\..\\..\\evil4.txt", "x"},
        {"/tmp/evil5.txt", "x"},
        {"C:evil6.txt", "x"},
        {"C:\\evil7.txt", "x"},
        {"good.txt", "kept"},
    });
    std::string deep;
    for (int i = 0; i < 600; ++i) deep += "d/";
    WriteZip(dir / "long.zip", {{deep + "long-name.txt", "x"}});
    PromptRecorder prompts;
    UnzipAll(U(dir / "evil.zip"), U(target));
    UnzipAll(U(dir / "long.zip"), U(target));
    EXPECT_FALSE(fs::exists(target / "d"));  // a name too long to read whole is not cut short
    EXPECT_EQ(qvtest::ReadFile(target / "good.txt"), "kept");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name.rfind("evil", 0) != 0 || name == "evil.zip") << e.path();
        EXPECT_NE(name, "long-name.txt");
    }
    EXPECT_FALSE(fs::exists("/tmp/evil5.txt"));
    // One warning per package, naming the first refused entry; the others are still extracted.
    ASSERT_EQ(prompts.Prompts().size(), 2u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              u"更新包有误,未能完整安装!\n" + U(dir / "evil.zip") + u"\n条目<../evil.txt>不在安装目录内\n共7个条目未安装");
    EXPECT_EQ(prompts.Prompts()[1].text, u"更新包有误,未能完整安装!\n" + U(dir / "long.zip") + u"\n条目名称过长");
    for (const PromptRequest& p : prompts.Prompts()) {
        EXPECT_EQ(p.caption, CString(u"软件"));
        EXPECT_EQ(p.style, PromptStyle::Warning);
    }
}

TEST(UnzipAll, AFolderLinkOutOfTheTargetIsNotPassed) {
    qvtest::TempDir dir;
    const fs::path target = dir / "install", outside = dir / "outside";
    fs::create_directories(target);
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, target / "Plugins");
    fs::create_directories(target / "Inner");
    fs::create_directory_symlink(target / "Inner", target / "Shared");  // a link that stays inside
    // Entry names that pass the text check; the first reaches the link through another case.
    WriteZip(dir / "u.zip", {{"plugins/evil.txt", "x"}, {"Plugins/evil2.txt", "x"}, {"Plugins/sub/evil3.txt", "x"},
                             {"Shared/ok.txt", "in"}, {"good.txt", "kept"}});
    PromptRecorder prompts;
    UnzipAll(U(dir / "u.zip"), U(target));
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(qvtest::ReadFile(target / "good.txt"), "kept");
    EXPECT_EQ(qvtest::ReadFile(target / "Inner" / "ok.txt"), "in");
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_NE(prompts.Prompts()[0].text.Find(u"\n条目<plugins/evil.txt>不在安装目录内\n共3个条目未安装"), -1);
}

TEST(UnzipAll, AnArchiveThatCannotBeOpenedIsReported) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "notzip.zip", "this is not a zip archive at all");
    PromptRecorder prompts;
    for (const char* name : {"notzip.zip", "missing.zip"}) {
        const CString path = U(dir / name);
        UnzipAll(path, U(dir.path()));
        ASSERT_FALSE(prompts.Prompts().empty());
        EXPECT_EQ(prompts.Prompts().back().text, u"<" + path + u">文件没有找到!");
        EXPECT_EQ(prompts.Prompts().back().caption, CString(u"软件"));
    }
}

TEST(UnzipAll, ADamagedEntryIsReportedAndLeavesNoPartialFile) {
    qvtest::TempDir dir;
    const fs::path target = dir / "install";
    fs::create_directories(target);
    qvtest::WriteFile(target / "b.txt", "previous b");
    WriteZip(dir / "d.zip", {{"a.txt", "AAAAAAAAAAAAAAAA"}, {"b.txt", "BBBBBBBBBBBBBBBB"}, {"c.txt", "CCCCCCCCCCCCCCCC"}});
    // Damage one stored byte of b.txt: its checksum no longer matches.
    std::string bytes = qvtest::ReadFile(dir / "d.zip");
    const std::size_t at = bytes.find("BBBBBBBBBBBBBBBB");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 3] = 'X';
    qvtest::WriteFile(dir / "d.zip", bytes);

    PromptRecorder prompts;
    UnzipAll(U(dir / "d.zip"), U(target));
    EXPECT_EQ(qvtest::ReadFile(target / "a.txt"), "AAAAAAAAAAAAAAAA");
    EXPECT_EQ(qvtest::ReadFile(target / "c.txt"), "CCCCCCCCCCCCCCCC");
    EXPECT_EQ(qvtest::ReadFile(target / "b.txt"), "previous b");
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, u"更新包有误,未能完整安装!\n" + U(dir / "d.zip") + u"\n条目<b.txt>已损坏");
    EXPECT_FALSE(fs::exists(target / "b.txt.unzip"));
}

TEST(UnzipAll, KeepsTheModesOfUnixEntriesWithinLimits) {
    qvtest::TempDir dir;
    const fs::path target = dir / "install";
    fs::create_directories(target);
    // The running program's name: the installation's program file as a package names it.
    const std::string program = fs::read_symlink("/proc/self/exe").filename().string();
    std::string upper = program;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Case {
        std::string name;
        unsigned zipMode;   // 0: no Unix mode in the package
        unsigned written;
    } cases[] = {
        {"tool", 0755, 0755},
        {"open", 0777, 0755},            // never writable by others
        {"setid", 06755, 0755},          // never set-id
        {"private", 0600, 0600},
        {"windows.txt", 0, 0644},        // an entry from a Windows packer
        {"nomode.txt", 0100000, 0644},   // made on Unix, but with no permission bits
        {"link", 0120777, 0644},         // a link entry is written as a plain file
        {"sub/" + program, 0644, 0644},  // not the program file: not at the top
        {program, 0644, 0755},           // the program file stays executable
        {upper + ".exe", 0, 0755},
    };
    std::vector<ZipEntry> entries;
    for (const Case& c : cases) {
        ZipEntry e{c.name, "content of " + c.name};
        e.unixMode = c.zipMode;
        entries.push_back(e);
    }
    WriteZip(dir / "m.zip", entries);
    // A file there before with another mode gets the package's.
    qvtest::WriteFile(target / "private", "old");
    fs::permissions(target / "private", fs::perms::all);
    PromptRecorder prompts;
    UnzipAll(U(dir / "m.zip"), U(target));
    EXPECT_TRUE(prompts.Prompts().empty());
    for (const Case& c : cases) {
        const fs::path written = target / c.name;
        ASSERT_EQ(qvtest::ReadFile(written), "content of " + c.name) << c.name;
        EXPECT_EQ(static_cast<unsigned>(fs::status(written).permissions()), c.written) << c.name;
    }
}

// A link someone left under an entry's temporary name is removed, never written through: the file
// it points to keeps its content and mode, and the entry's file is a plain file of its own.
TEST(UnzipAll, ALinkAtATemporaryNameIsNotFollowed) {
    qvtest::TempDir dir;
    const fs::path target = dir / "install", outside = dir / "outside";
    fs::create_directories(target);
    fs::create_directories(outside);
    qvtest::WriteFile(outside / "secret", "private");
    fs::permissions(outside / "secret", fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    fs::create_symlink(outside / "secret", target / "a.txt.unzip");
    fs::create_symlink(outside / "planted", target / "Start.ini.unzip");  // a link to nothing yet
    WriteZip(dir / "u.zip", {{"a.txt", "entry a"}, {"Start.ini", "[REGPROV]\nversion=2.0\n"}});
    PromptRecorder prompts;
    EXPECT_TRUE(UnzipAll(U(dir / "u.zip"), U(target)));
    EXPECT_TRUE(prompts.Prompts().empty());
    EXPECT_EQ(qvtest::ReadFile(outside / "secret"), "private");
    EXPECT_EQ(fs::status(outside / "secret").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(outside / "planted"));
    for (const char* name : {"a.txt", "Start.ini"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target / name))) << name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(target / (std::string(name) + ".unzip")))) << name;
    }
    EXPECT_EQ(qvtest::ReadFile(target / "a.txt"), "entry a");
}

ZipEntry Deflated(ZipEntry entry) {
    entry.deflated = true;
    return entry;
}

// The entry "Data.db" declares the first kilobyte of its content, with that kilobyte's checksum.
void DeclareFirstKilobyte(const fs::path& zip) {
    const std::string declared(1024, 'l');
    nettest::DeclareEntrySize(zip, "Data.db", 1024);
    nettest::DeclareEntryCrc(zip, "Data.db", static_cast<unsigned>(crc32(0, reinterpret_cast<const Bytef*>(declared.data()), 1024)));
}

// Entries whose data do not hold what their headers declare: data that end short of the declared
// size (a few bytes declaring 100 MB), data that go on past it with the checksum of what is
// declared, a checksum that matches nothing. The package is damaged: the entry is not installed,
// the installed file stays, the version is not written, and the whole-package check says so.
TEST(UnzipAll, AnEntryThatDoesNotHoldWhatItDeclaresIsNotInstalled) {
    const std::string kilobyte(1024, 'k');
    const std::string twoKilobytes = std::string(1024, 'l') + std::string(1024, 'm');
    const ZipEntry stored{"Data.db", kilobyte};
    const ZipEntry deflated = Deflated(stored);
    struct Case {
        const char* what;
        ZipEntry entry;
        void (*lie)(const fs::path&);
    } cases[] = {
        {"short, deflated", deflated,
         [](const fs::path& p) {
             nettest::DeclareEntrySize(p, "Data.db", 100u << 20);
             nettest::DeclareEntryCrc(p, "Data.db", 0x12345678u);
         }},
        {"short, stored", stored,
         [](const fs::path& p) { nettest::DeclareEntrySize(p, "Data.db", 4096); }},
        {"long, deflated", Deflated({"Data.db", twoKilobytes}), DeclareFirstKilobyte},
        {"long, stored", {"Data.db", twoKilobytes}, DeclareFirstKilobyte},
        {"wrong checksum", deflated,
         [](const fs::path& p) { nettest::DeclareEntryCrc(p, "Data.db", 0x12345678u); }},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        const fs::path target = dir / "install";
        fs::create_directories(target);
        qvtest::WriteFile(target / "Data.db", "installed");
        qvtest::WriteFile(target / "Start.ini", "[REGPROV]\nversion=1.0\n");
        WriteZip(dir / "u.zip", {{"Start.ini", "[REGPROV]\nversion=2.0\n"}, c.entry});
        c.lie(dir / "u.zip");
        CString problem;
        EXPECT_FALSE(IsWholeZip(U(dir / "u.zip"), &problem)) << c.what;
        PromptRecorder prompts;
        EXPECT_FALSE(UnzipAll(U(dir / "u.zip"), U(target))) << c.what;
        EXPECT_EQ(qvtest::ReadFile(target / "Data.db"), "installed") << c.what;
        EXPECT_EQ(qvtest::ReadFile(target / "Start.ini"), "[REGPROV]\nversion=1.0\n") << c.what;
        ASSERT_EQ(prompts.Prompts().size(), 1u) << c.what;
        EXPECT_EQ(prompts.Prompts()[0].text, u"更新包有误,未能完整安装!\n" + U(dir / "u.zip") + u"\n条目<Data.db>已损坏")
            << c.what;
        EXPECT_FALSE(fs::exists(target / "Data.db.unzip")) << c.what;
    }
}

// Packages as zippers make them, deflated, empty files and folders included, pass whole.
TEST(UnzipAll, ADeflatedPackageIsWholeAndInstalled) {
    qvtest::TempDir dir;
    const fs::path target = dir / "install";
    fs::create_directories(target);
    std::string large;
    for (int i = 0; i < 200000; ++i) large += std::to_string(i * 7919 % 100003) + ",";
    WriteZip(dir / "u.zip", {{"Data/", ""}, Deflated({"Data/big.csv", large}), Deflated({"empty.txt", ""}),
                             Deflated({"Start.ini", "[REGPROV]\nversion=2.0\n"})});
    EXPECT_TRUE(IsWholeZip(U(dir / "u.zip")));
    PromptRecorder prompts;
    EXPECT_TRUE(UnzipAll(U(dir / "u.zip"), U(target)));
    EXPECT_EQ(qvtest::ReadFile(target / "Data/big.csv"), large);
    EXPECT_EQ(qvtest::ReadFile(target / "Start.ini"), "[REGPROV]\nversion=2.0\n");
    EXPECT_TRUE(prompts.Prompts().empty());
}

// Packages that would unpack to far more than they hold are refused whole, before a byte is written:
// entries that read the same bytes, and sizes past the ceiling of 2 GiB in all.
TEST(UnzipAll, APackageThatUnpacksPastItsBytesWritesNothing) {
    struct Case {
        const char* what;
        void (*hostile)(const fs::path&);
        const char16_t* problem;
    } cases[] = {
        {"shared data", [](const fs::path& p) { nettest::ShareEntryData(p, "b.txt", "a.txt"); },
         u"条目<b.txt>与其他条目重叠"},
        {"one huge entry", [](const fs::path& p) { nettest::DeclareEntrySize(p, "b.txt", 0xF0000000u); },
         u"解压后超过2048 MB"},
        {"two that add up", [](const fs::path& p) {
             nettest::DeclareEntrySize(p, "a.txt", 0x50000000u);
             nettest::DeclareEntrySize(p, "b.txt", 0x50000000u);
         }, u"解压后超过2048 MB"},
    };
    for (const Case& c : cases) {
        qvtest::TempDir dir;
        const fs::path target = dir / "install";
        fs::create_directories(target);
        WriteZip(dir / "u.zip", {{"a.txt", "same bytes"}, {"b.txt", "same bytes"}, {"c.txt", "other"}});
        c.hostile(dir / "u.zip");
        PromptRecorder prompts;
        EXPECT_FALSE(UnzipAll(U(dir / "u.zip"), U(target))) << c.what;
        EXPECT_TRUE(fs::is_empty(target)) << c.what;
        ASSERT_EQ(prompts.Prompts().size(), 1u) << c.what;
        EXPECT_EQ(prompts.Prompts()[0].text, u"更新包有误,未能完整安装!\n" + U(dir / "u.zip") + u"\n" + c.problem) << c.what;
        CString problem;
        EXPECT_FALSE(IsWholeZip(U(dir / "u.zip"), &problem)) << c.what;
        EXPECT_EQ(problem, CString(c.problem)) << c.what;
    }
}

// The installation's version is written only when every other entry is in place: a package that
// fails part-way keeps the old "Start.ini", so the same version is offered again.
TEST(UnzipAll, APackageThatFailsPartWayKeepsTheVersion) {
    qvtest::TempDir dir;
    const fs::path target = dir / "install";
    fs::create_directories(target / "Data");  // a folder where the package has a file
    qvtest::WriteFile(target / "Start.ini", "[REGPROV]\nversion=1.0\n");
    // The version file however the package spells it.
    std::vector<ZipEntry> entries = {{"./START.INI", "[REGPROV]\nversion=2.0\n"}, {"one.txt", "one"}, {"Data", "x"}};
    for (int i = 0; i < 40; ++i) entries.push_back({"../out" + std::to_string(i) + ".txt", "x"});
    WriteZip(dir / "u.zip", entries);
    PromptRecorder prompts;
    EXPECT_FALSE(UnzipAll(U(dir / "u.zip"), U(target)));
    EXPECT_EQ(qvtest::ReadFile(target / "Start.ini"), "[REGPROV]\nversion=1.0\n");
    EXPECT_EQ(qvtest::ReadFile(target / "one.txt"), "one");
    EXPECT_TRUE(fs::is_directory(target / "Data"));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              u"更新包有误,未能完整安装!\n" + U(dir / "u.zip") + u"\n条目<Data>无法写入\n共41个条目未安装");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir.path()))
        EXPECT_NE(e.path().extension(), ".unzip") << e.path();
}

}  // namespace
