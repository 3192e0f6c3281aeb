// File and folder helpers on real files and folders in a temporary folder.
#include "common/CBrowseFolder.h"

#include "platform/sys/CFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/TextEncoding.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Turns a path into the backslash form that the CBrowseFolder helpers take and return, even on
// this system. The expected values below are built the same way so that the two can be compared as
// strings.
CString Win(const fs::path& p) {
    CString s = CString::FromUtf8(p.string());
    s.Replace(u'/', u'\\');
    return s;
}

// Copies the array into a vector so that a single EXPECT_EQ can compare the whole list and print
// both sides when they differ.
std::vector<CString> Items(const CStringArray& a) {
    std::vector<CString> v;
    for (int i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
    return v;
}

using qvtest::ScopedVariable;

// root: a.dwg, a.dwg.bak, B.DWG, noext, plan.txt, sub1/c.dwg, sub1/deep/d.dwg, sub2/e.Dwg and a
// link back to root (a loop a walk must not follow).
class DrawingTree : public ::testing::Test {
protected:
    // The "loop" link points back at the root itself, so a walk that followed links would never
    // end. `root` carries no final backslash; each case adds one where it needs it.
    void SetUp() override {
        for (const char* name : {"a.dwg", "a.dwg.bak", "B.DWG", "noext", "plan.txt", "sub1/c.dwg", "sub1/deep/d.dwg",
                                 "sub2/e.Dwg"})
            qvtest::WriteFile(dir / name, name);
        fs::create_directory_symlink(dir.path(), dir / "loop");
        root = Win(dir.path());
    }
    qvtest::TempDir dir;
    CString root;
};

// The recursive order is the root's own files, then those of sub1 and sub2, and only then those of
// sub1\deep, so the walk goes level by level. "dwg" matches B.DWG and e.Dwg, so case does not
// count. Only the last extension is compared: a.dwg.bak matches "bak" but not "dwg". An empty
// extension lists every file (not folders) of the one folder. A folder that is missing yields 0
// and an empty list.
TEST_F(DrawingTree, ListFilesWalksLevelByLevelAndComparesTheLastExtension) {
    const std::vector<CString> recursive = {root + u"\\a.dwg", root + u"\\B.DWG", root + u"\\sub1\\c.dwg",
                                            root + u"\\sub2\\e.Dwg", root + u"\\sub1\\deep\\d.dwg"};
    struct Case {
        CString folder;
        CString extension;
        BOOL recursive;
        std::vector<CString> expected;
    } cases[] = {
        {root, u"dwg", TRUE, recursive},
        {root + u"\\", u"DWG", TRUE, recursive},
        {root, u"dwg", FALSE, {root + u"\\a.dwg", root + u"\\B.DWG"}},
        {root, u"", FALSE,
         {root + u"\\a.dwg", root + u"\\a.dwg.bak", root + u"\\B.DWG", root + u"\\noext", root + u"\\plan.txt"}},
        {root, u"bak", FALSE, {root + u"\\a.dwg.bak"}},
        {root + u"\\missing", u"dwg", TRUE, {}},
    };
    for (const Case& c : cases) {
        CStringArray out;
        EXPECT_EQ(CBrowseFolder::ListFiles(&out, c.folder, c.extension, c.recursive), static_cast<int>(c.expected.size()))
            << c.folder.ToUtf8() << " " << c.extension.ToUtf8();
        EXPECT_EQ(Items(out), c.expected) << c.folder.ToUtf8() << " " << c.extension.ToUtf8();
    }
    CStringArray kept;
    kept.Add(u"earlier");
    // ListFiles appends and returns the array's new size, not the number it found: 1 earlier entry
    // plus a.dwg and B.DWG gives 3.
    EXPECT_EQ(CBrowseFolder::ListFiles(&kept, root, u"dwg", FALSE), 3);
    // An empty folder name returns -1 and leaves the array as it was, still holding 3 entries.
    EXPECT_EQ(CBrowseFolder::ListFiles(&kept, u"", u"dwg", TRUE), -1);
    EXPECT_EQ(kept.GetSize(), 3);
}

// Unlike ListFiles, these three clear the array first, so "stale" is gone. A doubled final
// backslash is accepted. "*.*" also matches noext, and a title drops only the last extension:
// a.dwg.bak becomes "a.dwg". The link to the root counts as a subfolder. A missing folder gives 0
// and an empty array.
TEST_F(DrawingTree, NamesTitlesAndSubfoldersOfOneFolder) {
    CStringArray out;
    out.Add(u"stale");
    EXPECT_EQ(CBrowseFolder::ListFileNames(&out, root + u"\\\\", u"*.dwg"), 2);
    EXPECT_EQ(Items(out), (std::vector<CString>{u"a.dwg", u"B.DWG"}));
    EXPECT_EQ(CBrowseFolder::ListFileTitles(&out, root, u"*.*"), 5);
    EXPECT_EQ(Items(out), (std::vector<CString>{u"a", u"a.dwg", u"B", u"noext", u"plan"}));
    EXPECT_EQ(CBrowseFolder::ListSubfolders(&out, root), 3);
    EXPECT_EQ(Items(out), (std::vector<CString>{u"loop", u"sub1", u"sub2"}));
    EXPECT_EQ(CBrowseFolder::ListSubfolders(&out, root + u"\\missing"), 0);
    EXPECT_TRUE(out.IsEmpty());
}

// GetParentFolder drops the last name along with any trailing backslashes, while GetFolder keeps
// everything up to the last backslash. For "C:\A\B\" this gives "C:\A\" and "C:\A\B\". Forward
// slashes come back as backslashes. A bare "name" has no separator, so its parent is the name
// itself and its folder is "\".
TEST(CBrowseFolder, ParentFolderAndFolderOfAPath) {
    const struct {
        CString path, parent, folder;
    } cases[] = {
        {u"C:\\A\\B", u"C:\\A\\", u"C:\\A\\"},
        {u"C:\\A\\B\\", u"C:\\A\\", u"C:\\A\\B\\"},
        {u"C:\\A\\B\\\\", u"C:\\A\\", u"C:\\A\\B\\\\"},
        {u"C:\\A\\plan.dwg", u"C:\\A\\", u"C:\\A\\"},
        {u"/home/user/x", u"\\home\\user\\", u"\\home\\user\\"},
        {u"name", u"name", u"\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CBrowseFolder::GetParentFolder(c.path), c.parent) << c.path.ToUtf8();
        EXPECT_EQ(CBrowseFolder::GetFolder(c.path), c.folder) << c.path.ToUtf8();
    }
}

TEST(CBrowseFolder, ModuleFolderTitleAndParentAreThoseOfTheProgramFile) {
    // The program's own path comes from /proc/self/exe. The module title is that file's name
    // without its extension.
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(CBrowseFolder::GetModuleFolder(), Win(exe.parent_path()) + u"\\");
    EXPECT_EQ(CBrowseFolder::GetModuleParentFolder(), Win(exe.parent_path().parent_path()) + u"\\");
    EXPECT_EQ(CBrowseFolder::GetModuleTitle(), CString::FromUtf8(exe.stem().string()));
}

TEST(CBrowseFolder, CreateDirectoryPathCreatesTheMissingLevelsOnly) {
    qvtest::TempDir dir;
    const CString base = Win(dir.path());
    // Spaces around the path are trimmed, and doubled backslashes are read as one.
    EXPECT_TRUE(CBrowseFolder::CreateDirectoryPath(u"  " + base + u"\\x\\\\y\\z\\  "));
    EXPECT_TRUE(fs::is_directory(dir / "x/y/z"));
    qvtest::WriteFile(dir / "x/y/z/keep.txt", "kept");
    // Forward slashes work too. A path whose levels all exist still succeeds and leaves their
    // contents alone.
    EXPECT_TRUE(CBrowseFolder::CreateDirectoryPath(base + u"/x/y/z"));
    EXPECT_EQ(qvtest::ReadFile(dir / "x/y/z/keep.txt"), "kept");

    qvtest::WriteFile(dir / "file", "a file, not a folder");
    // The call fails when a level is a file, when the path is blank, or when one name is MAX_PATH
    // characters long; in the last case nothing is created.
    EXPECT_FALSE(CBrowseFolder::CreateDirectoryPath(base + u"\\file\\below"));
    EXPECT_FALSE(CBrowseFolder::CreateDirectoryPath(u"   "));
    EXPECT_FALSE(CBrowseFolder::CreateDirectoryPath(base + u"\\" + CString(u'n', MAX_PATH)));
    std::error_code ec;
    EXPECT_FALSE(fs::exists(dir / std::string(MAX_PATH, 'n'), ec));
}

// Mode 0444 makes a file read-only, and the leading dot makes it hidden on this system. Both links
// point outside, so precious.txt surviving shows that a link is removed and not followed. The
// folder itself stays, and a missing folder still counts as success.
TEST(CBrowseFolder, EmptyFolderRemovesHiddenAndReadOnlyFilesButNotWhatALinkPointsTo) {
    qvtest::TempDir dir, outside;
    qvtest::WriteFile(outside / "precious.txt", "stays");
    for (const char* name : {"plain.txt", ".hidden", "readonly.txt", "sub/one.txt", "sub/deeper/.two", "sub/deeper/three"})
        qvtest::WriteFile(dir / name, name);
    // Hidden and read-only; this system has no "system" attribute, so such a file is deleted.
    ::chmod((dir / ".hidden").c_str(), 0444);
    ::chmod((dir / "readonly.txt").c_str(), 0444);
    ::chmod((dir / "sub/deeper/.two").c_str(), 0444);
    fs::create_directory_symlink(outside.path(), dir / "linked");
    fs::create_directory_symlink(outside.path(), dir / "sub/linked");

    EXPECT_TRUE(CBrowseFolder::EmptyFolder(Win(dir.path())));
    EXPECT_TRUE(fs::is_directory(dir.path()));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_EQ(qvtest::ReadFile(outside / "precious.txt"), "stays");
    EXPECT_TRUE(CBrowseFolder::EmptyFolder(Win(dir / "missing")));
}

TEST(CBrowseFolder, TempFileNameLeavesTheEmptyTmpFileBeside) {
    qvtest::TempDir temp;
    // TMPDIR points the temporary names into this test's own folder.
    ScopedVariable tmpdir("TMPDIR", temp.path().string());
    const CString first = CBrowseFolder::TempFileName(u"bmp");
    const CString second = CBrowseFolder::TempFileName(u"bmp");
    EXPECT_NE(first, second);
    // Each call yields a new .bmp path directly in that folder. Next to it sits an empty .tmp file
    // with the same stem, while the .bmp itself is not created.
    for (const CString& path : {first, second}) {
        ASSERT_EQ(path.Left(Win(temp.path()).GetLength() + 1), Win(temp.path()) + u"\\") << path.ToUtf8();
        EXPECT_EQ(path.Right(4), u".bmp");
        const fs::path tmp = temp / (fs::path(path.Mid(path.ReverseFind(u'\\') + 1).ToUtf8()).stem().string() + ".tmp");
        EXPECT_TRUE(fs::is_regular_file(tmp)) << tmp;
        EXPECT_EQ(fs::file_size(tmp), 0u);
        EXPECT_FALSE(PathFileExistsW(path));
    }
}

// The same text goes through every encoding. CRLF and LF both end a line, the empty line is kept,
// and a last line with no newline still counts. Lines are appended after "before". A missing file
// returns FALSE and leaves the array at its 5 entries.
TEST(CBrowseFolder, ReadLinesAppendsTheLinesOfEveryEncoding) {
    const qv::TextEncoding encodings[] = {qv::TextEncoding::Utf16Le, qv::TextEncoding::Utf8Bom, qv::TextEncoding::Utf8,
                                          qv::TextEncoding::Gbk};
    for (qv::TextEncoding e : encodings) {
        qvtest::TempDir dir;
        qvtest::WriteFile(dir / "list.txt", qv::EncodeText(u"第一行图纸\r\n\nsecond line\nlast", e));
        CStringArray out;
        out.Add(u"before");
        EXPECT_TRUE(CBrowseFolder::ReadLines(Win(dir / "list.txt"), &out));
        EXPECT_EQ(Items(out), (std::vector<CString>{u"before", u"第一行图纸", u"", u"second line", u"last"}));
        EXPECT_FALSE(CBrowseFolder::ReadLines(Win(dir / "none.txt"), &out));
        EXPECT_EQ(out.GetSize(), 5);
    }
}

TEST(CBrowseFolder, ReadOnlyAttributeAndAppendTest) {
    qvtest::TempDir dir;
    const CString file = Win(dir / "f.txt");
    // CanAppendToFile creates the file when it is missing, so f.txt exists afterwards. Inside a
    // missing folder it fails.
    EXPECT_TRUE(CBrowseFolder::CanAppendToFile(file));
    EXPECT_TRUE(fs::is_regular_file(dir / "f.txt"));
    EXPECT_FALSE(CBrowseFolder::CanAppendToFile(Win(dir / "no/such/folder.txt")));

    EXPECT_TRUE(CBrowseFolder::SetReadOnly(file, TRUE));
    EXPECT_TRUE(GetFileAttributesW(file) & FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(CBrowseFolder::SetReadOnly(file, FALSE));
    EXPECT_FALSE(GetFileAttributesW(file) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(CBrowseFolder::SetReadOnly(Win(dir / "missing.txt"), TRUE));
}

// The trash of these tests is a temporary folder (XDG_DATA_HOME), never the user's own.
class DeleteToTrash : public ::testing::Test {
protected:
    // The trash has the freedesktop layout under XDG_DATA_HOME: the deleted items under "files",
    // one "name.trashinfo" record per item under "info".
    fs::path Trash() const { return data / "Trash"; }
    std::string Info(const std::string& name) const { return qvtest::ReadFile(Trash() / "info" / (name + ".trashinfo")); }
    qvtest::TempDir dir, data;
    // `xdg` is declared after `data`, so it is built from a path that already exists. Moving it
    // above `data` would read the folder's path before that folder is constructed.
    ScopedVariable xdg{"XDG_DATA_HOME", data.path().string()};
};

TEST_F(DeleteToTrash, AFileOrFolderGoesToTheTrashWithWhereItCameFrom) {
    qvtest::WriteFile(dir / "图 1.dwg", "first");
    qvtest::WriteFile(dir / "second/图 1.dwg", "second");
    qvtest::WriteFile(dir / "second/more/x.txt", "x");

    // A result of 0 means success.
    EXPECT_EQ(CBrowseFolder::DeletePath(Win(dir / "图 1.dwg"), FALSE), 0);
    EXPECT_EQ(CBrowseFolder::DeletePath(Win(dir / "second/图 1.dwg"), FALSE), 0);
    EXPECT_EQ(CBrowseFolder::DeletePath(Win(dir / "second") + u"\\", FALSE), 0);
    EXPECT_TRUE(fs::is_empty(dir.path()));

    EXPECT_EQ(qvtest::ReadFile(Trash() / "files/图 1.dwg"), "first");
    // The second "图 1.dwg" meets a name already in the trash, so a number goes before its
    // extension.
    EXPECT_EQ(qvtest::ReadFile(Trash() / "files/图 1.2.dwg"), "second");
    EXPECT_EQ(qvtest::ReadFile(Trash() / "files/second/more/x.txt"), "x");
    const std::string info = Info("图 1.dwg");
    // The record starts with "[Trash Info]", then Path, the original absolute path percent-encoded
    // as UTF-8 (the space becomes %20), then DeletionDate.
    EXPECT_EQ(info.rfind("[Trash Info]\nPath=" + dir.path().string() + "/%E5%9B%BE%201.dwg\nDeletionDate=", 0), 0u)
        << info;
    EXPECT_NE(Info("图 1.2.dwg").find("/second/%E5%9B%BE%201.dwg\n"), std::string::npos);
    EXPECT_NE(Info("second").find("Path=" + dir.path().string() + "/second\n"), std::string::npos);
}

TEST_F(DeleteToTrash, PermanentDeletionLeavesTheTrashAloneAndMissingPathsFail) {
    qvtest::WriteFile(dir / "gone.txt", "x");
    qvtest::WriteFile(dir / "folder/inside.txt", "y");
    ::chmod((dir / "folder/inside.txt").c_str(), 0444);
    CStringArray paths;
    paths.Add(Win(dir / "gone.txt"));
    paths.Add(Win(dir / "missing.txt"));
    // The folder was created as "folder"; it is named here in upper case. Its read-only file does
    // not stop the deletion.
    paths.Add(Win(dir / "FOLDER"));  // the file system's case does not matter
    // With permanent deletion three paths give 3, the missing one included. No Trash folder is
    // created.
    EXPECT_EQ(CBrowseFolder::DeletePaths(&paths, TRUE), 3);
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_FALSE(fs::exists(Trash()));
    // Deleting a single missing path fails both permanently and to the trash, and leaves no stray
    // trashinfo record behind.
    EXPECT_NE(CBrowseFolder::DeletePath(Win(dir / "missing.txt"), TRUE), 0);
    EXPECT_NE(CBrowseFolder::DeletePath(Win(dir / "missing.txt"), FALSE), 0);
    EXPECT_FALSE(fs::exists(Trash() / "info/missing.txt.trashinfo"));
}

// The link lands in the trash as a link, and a permanent delete removes only the link; in neither
// case is the target touched.
TEST_F(DeleteToTrash, ALinkGoesToTheTrashAsALink) {
    qvtest::TempDir outside;
    qvtest::WriteFile(outside / "target.txt", "stays");
    fs::create_directory_symlink(outside.path(), dir / "link");
    EXPECT_EQ(CBrowseFolder::DeletePath(Win(dir / "link"), FALSE), 0);
    EXPECT_TRUE(fs::is_symlink(Trash() / "files/link"));
    fs::create_directory_symlink(outside.path(), dir / "link2");
    EXPECT_EQ(CBrowseFolder::DeletePath(Win(dir / "link2"), TRUE), 0);
    EXPECT_EQ(qvtest::ReadFile(outside / "target.txt"), "stays");
}

TEST(CBrowseFolder, DeleteToATrashOnAnotherFileSystemCopiesThenRemoves) {
    struct stat tmp, shm;
    qvtest::TempDir dir;
    // The test needs /dev/shm on a different device from the temporary folder, since only then
    // does a move into the trash cross file systems. Otherwise it is skipped.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(dir.path().c_str(), &tmp) != 0 || tmp.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    const fs::path data = fs::path("/dev/shm") / ("qvtest-trash-" + std::to_string(::getpid()));
    ScopedVariable xdg("XDG_DATA_HOME", data.string());
    qvtest::WriteFile(dir / "folder/a.txt", "a");
    EXPECT_EQ(CBrowseFolder::DeletePath(Win(dir / "folder"), FALSE), 0);
    EXPECT_FALSE(fs::exists(dir / "folder"));
    EXPECT_EQ(qvtest::ReadFile(data / "Trash/files/folder/a.txt"), "a");
    EXPECT_TRUE(fs::exists(data / "Trash/info/folder.trashinfo"));
    // This trash folder is not a TempDir, so it has to be removed by hand.
    fs::remove_all(data);
}

}  // namespace
