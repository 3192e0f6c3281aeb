/*
 * Checks how Windows-style paths map onto the native file system: ResolvePath matches each part on
 * disk without regard to case, drops drive letters, accepts mixed separators, keeps missing
 * trailing parts as written and reuses folders it has matched. PathOnDisk gives the same mapping
 * as text, and _wsplitpath_s splits a path into drive, folder, name and extension.
 */
#include "platform/sys/PathResolve.h"
#include "platform/sys/SplitPath.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Turns a native path into the backslash form the program uses.
CString Win(const std::filesystem::path& p) {
    CString s = CString::FromUtf8(p.string());
    s.Replace(u'/', u'\\');
    return s;
}

}  // namespace

TEST(ResolvePath, MixedSeparatorsCaseAndDriveLetters) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "Build" / "Program" / "Start.ini", "x");
    qvtest::WriteFile(dir / "Build" / "Program" / "图片" / "Logo.PNG", "x");
    const std::string base = dir.path().string();
    const CString root = Win(dir.path());
    CString upper = root;
    upper.MakeUpper();

    struct Case { CString path; std::string expected; };
    // Each case spells the files in another case, with doubled or mixed separators, a drive letter
    // or a trailing separator; all must resolve to the names as they are on disk.
    const Case cases[] = {
        {root + u"\\Build\\Program\\Start.ini", base + "/Build/Program/Start.ini"},
        {root + u"/build\\PROGRAM//start.INI", base + "/Build/Program/Start.ini"},
        {upper + u"\\BUILD\\PROGRAM\\START.INI", base + "/Build/Program/Start.ini"},
        {u"C:" + root + u"\\build\\program\\图片\\logo.png", base + "/Build/Program/图片/Logo.PNG"},
        {root + u"\\build\\program\\", base + "/Build/Program/"},
        // A missing file keeps its name; the folders before it still resolve.
        {root + u"\\BUILD\\program\\New.ini", base + "/Build/Program/New.ini"},
        {root + u"\\missing\\Deeper\\x", base + "/missing/Deeper/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(qv::ResolvePath(c.path), c.expected) << c.path.ToUtf8();
    EXPECT_TRUE(qv::PathExists(upper + u"\\BUILD\\PROGRAM\\START.INI"));
    EXPECT_FALSE(qv::PathExists(root + u"\\BUILD\\PROGRAM\\none.ini"));
    EXPECT_FALSE(qv::PathExists(u""));
    // A bare drive root resolves to the file system root, and an empty path to an empty string.
    EXPECT_EQ(qv::ResolvePath(u"C:\\"), "/");
    EXPECT_EQ(qv::ResolvePath(u""), "");
}

TEST(PathOnDisk, AProgramPathIsToldAsTheUserFindsIt) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "Program" / "小型断路器" / "QVB1-63 外形图.dwg", "x");
    const CString base = CString::FromUtf8(dir.path().string());
    CString kept = Win(dir.path() / "Program");
    kept.MakeUpper();  // as the program keeps its own folder
    // PathOnDisk gives the native path as text with the on-disk case, keeping a part that does not
    // exist as written.
    const struct {
        CString path, told;
    } cases[] = {
        {kept + u"\\小型断路器\\QVB1-63 外形图.dwg", base + u"/Program/小型断路器/QVB1-63 外形图.dwg"},
        {kept + u"\\小型断路器\\", base + u"/Program/小型断路器/"},
        {kept + u"\\下载\\新.dwg", base + u"/Program/下载/新.dwg"},  // not there yet: as written
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::PathOnDisk(c.path), c.told) << c.path.ToUtf8();
}

// The program names its folder in upper case: its files are found without listing every folder
// from the root again for each, and a folder that goes away is not used any more.
TEST(ResolvePath, FoldersMatchedOnceServeLaterPaths) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "Prog" / "Data" / "a.ini", "x");
    qvtest::WriteFile(dir / "Prog" / "Data" / "b.ini", "x");
    CString upper = Win(dir.path() / "Prog" / "Data");
    upper.MakeUpper();
    const std::string base = dir.path().string();
    EXPECT_EQ(qv::ResolvePath(upper + u"\\a.ini"), base + "/Prog/Data/a.ini");
    // FolderScans counts folder listings, so the next two resolutions can be checked to cost only
    // one more.
    const unsigned long scans = qv::FolderScans();
    EXPECT_EQ(qv::ResolvePath(upper + u"\\b.ini"), base + "/Prog/Data/b.ini");
    EXPECT_EQ(qv::ResolvePath(upper + u"\\new.ini"), base + "/Prog/Data/new.ini");
    // b.ini exists as matched: nothing listed; new.ini is looked for in its own folder only.
    EXPECT_EQ(qv::FolderScans(), scans + 1);

    // With the matched folder renamed away and DATA made in its place, the stored match must be
    // dropped and the new folder found, and the same again for data.
    std::filesystem::rename(dir / "Prog" / "Data", dir / "Prog" / "Old");
    qvtest::WriteFile(dir / "Prog" / "DATA" / "b.ini", "y");
    EXPECT_EQ(qv::ResolvePath(upper + u"\\b.ini"), base + "/Prog/DATA/b.ini");
    std::filesystem::remove_all(dir / "Prog" / "DATA");
    qvtest::WriteFile(dir / "Prog" / "data" / "b.ini", "z");
    EXPECT_EQ(qv::ResolvePath(upper + u"\\b.ini"), base + "/Prog/data/b.ini");
}

TEST(SplitPath, DriveDirNameExt) {
    struct Case { const char16_t* path; const char16_t* drive; const char16_t* dir; const char16_t* name; const char16_t* ext; };
    // Only the last dot starts the extension, and a dot in a folder name is no extension.
    const Case cases[] = {
        {u"c:\\app\\prog.exe", u"c:", u"\\app\\", u"prog", u".exe"},
        {u"/work/x/build/program/QuarvelinExe", u"", u"/work/x/build/program/", u"QuarvelinExe", u""},
        {u"a.tar.gz", u"", u"", u"a.tar", u".gz"},
        {u"C:\\d.x\\file", u"C:", u"\\d.x\\", u"file", u""},
    };
    for (const Case& c : cases) {
        char16_t drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
        ASSERT_EQ(_wsplitpath_s(c.path, drive, _MAX_DRIVE, dir, _MAX_DIR, name, _MAX_FNAME, ext, _MAX_EXT), 0);
        EXPECT_EQ(CString(drive), c.drive);
        EXPECT_EQ(CString(dir), c.dir);
        EXPECT_EQ(CString(name), c.name);
        EXPECT_EQ(CString(ext), c.ext);
    }
    // The folder part of c:\long\x.txt does not fit the 3-character buffer, so the call fails and
    // leaves the extension buffer empty.
    char16_t small[3];
    char16_t ext[_MAX_EXT];
    EXPECT_NE(_wsplitpath_s(u"c:\\long\\x.txt", nullptr, 0, small, 3, nullptr, 0, ext, _MAX_EXT), 0);
    EXPECT_EQ(CString(ext), u"");
    EXPECT_NE(_wsplitpath_s(nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0), 0);
}
