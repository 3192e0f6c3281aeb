// Update packages: real zip archives extracted into a target folder.
#include "app/UpdateCheck.h"
#include "platform/base/CTime.h"
#include "tests/net/NetTestSupport.h"
#include "tests/net/ZipFixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using nettest::PromptRecorder;
using nettest::WriteZip;
using nettest::ZipEntry;

CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

int CountPrompts(const PromptRecorder& r, const CString& text) {
    int n = 0;
    for (const PromptRequest& p : r.Prompts()) n += p.text == text ? 1 : 0;
    return n;
}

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
    // One warning per refused entry; the others are still extracted.
    EXPECT_EQ(CountPrompts(prompts, u"软件"), 8);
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
    EXPECT_EQ(CountPrompts(prompts, u"软件"), 3);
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
    EXPECT_EQ(CountPrompts(prompts, u"软件"), 1);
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

}  // namespace
