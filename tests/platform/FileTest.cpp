/*
 * Exercises the file layer in real temporary folders: text reading and rewriting in each encoding,
 * whole-file reads of many sizes, CFile status and errors, the Win32 file and temp-path calls,
 * CFileFind masks, and a created file that replaces the old one only when complete. Paths are
 * passed in backslash form, and names are often reached in another case than they were written in,
 * so lookups must ignore case.
 */
#include "platform/base/CodePage.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/CStdioFile.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/TextEncoding.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Turns a native path into the backslash form the Win32-style calls are given, so every test goes
// through their path translation.
CString Win(const std::filesystem::path& p) {
    CString s = CString::FromUtf8(p.string());
    s.Replace(u'/', u'\\');
    return s;
}

// A file that fails to open gives an empty vector, which the caller's comparison then reports.
std::vector<CString> ReadAll(const CString& path) {
    std::vector<CString> lines;
    CStdioFile f;
    if (!f.Open(path, CFile::modeRead | CFile::typeText)) return lines;
    CString line;
    while (f.ReadString(line)) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(CStdioFile, ReadsLinesInEveryEncodingAndKeepsItOnRewrite) {
    const qv::TextEncoding encodings[] = {qv::TextEncoding::Utf16Le, qv::TextEncoding::Utf8Bom, qv::TextEncoding::Utf8,
                                          qv::TextEncoding::Gbk};
    for (qv::TextEncoding e : encodings) {
        qvtest::TempDir dir;
        const auto path = dir / "lines.txt";
        // The text mixes CRLF and LF endings and holds an empty line, so the reader must split on
        // both and keep the blank line.
        qvtest::WriteFile(path, qv::EncodeText(u"第一行\r\nsecond\n\nlast", e));
        const CString file = Win(path);
        EXPECT_EQ(ReadAll(file), (std::vector<CString>{u"第一行", u"second", u"", u"last"}));

        CStdioFile out;
        ASSERT_TRUE(out.Open(file, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        out.WriteString(u"新的\n");
        out.Close();
        // DecodeText reports the encoding it detects, so the rewrite can be checked to have kept
        // the file's original encoding.
        qv::TextEncoding again;
        EXPECT_EQ(qv::DecodeText(qvtest::ReadFile(path), &again), u"新的\n");
        EXPECT_EQ(again, e == qv::TextEncoding::Utf8 ? qv::TextEncoding::Utf8 : e);
    }
    qvtest::TempDir dir;
    CStdioFile fresh;
    // With no typeText flag and no earlier file, the text is written as plain UTF-8 bytes with the
    // newline unchanged.
    ASSERT_TRUE(fresh.Open(Win(dir / "n.txt"), CFile::modeCreate | CFile::modeWrite));
    fresh.WriteString(u"中\n");
    fresh.Close();
    EXPECT_EQ(qvtest::ReadFile(dir / "n.txt"), "中\n");
    CStdioFile missing;
    // A failed Open leaves the object closed, and ReadString on it then returns false.
    EXPECT_FALSE(missing.Open(Win(dir / "none.txt"), CFile::modeRead));
    CString line;
    EXPECT_FALSE(missing.ReadString(line));
}

TEST(ReadFileBytes, ReadsWholeFilesOfEverySizeAndFilesWithoutAKnownSize) {
    qvtest::TempDir dir;
    // Sizes 4095 and 4096 sit on either side of the 4096 bytes treated below as the first buffer;
    // 0 and 200001 cover the empty and the long file.
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4096}, std::size_t{200001}}) {
        std::string content(size, '\0');
        // The pattern changes byte by byte and includes zeros, so a read that stopped at a null or
        // repeated a block would differ.
        for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 7 + i / 251);
        const auto path = dir / ("f" + std::to_string(size));
        qvtest::WriteFile(path, content);
        // The output starts non-empty, so the check shows the contents are replaced, not appended
        // to.
        std::string bytes = "left over";
        ASSERT_TRUE(qv::ReadFileBytes(path.string(), bytes)) << size;
        EXPECT_EQ(bytes, content) << size;
    }
    // The kernel's files report no size; they are read to their end all the same.
    std::string maps;
    ASSERT_TRUE(qv::ReadFileBytes("/proc/self/maps", maps));
    EXPECT_GT(maps.size(), 4096u);  // more than the first buffer
    EXPECT_NE(maps.find("[stack]"), std::string::npos);
    EXPECT_EQ(maps.back(), '\n');
    std::string missing = "left over";
    // A missing file fails and still leaves the output string empty.
    EXPECT_FALSE(qv::ReadFileBytes((dir / "none").string(), missing));
    EXPECT_TRUE(missing.empty());
}

TEST(CFile, BinaryReadWriteSeekStatusAndErrors) {
    qvtest::TempDir dir;
    // The file is created as Data.BIN and reopened below as data.bin, so Open must match it
    // without regard to case.
    const CString path = Win(dir / "Data.BIN");
    {
        CFile f(path, CFile::modeCreate | CFile::modeWrite);
        f.Write("abcdef", 6);
        EXPECT_EQ(f.GetLength(), 6u);
        EXPECT_EQ(f.GetFileName(), u"Data.BIN");
        EXPECT_EQ(f.GetFileTitle(), u"Data");
    }
    CFile f;
    CFileException error;
    ASSERT_TRUE(f.Open(Win(dir / "data.bin"), CFile::modeRead, &error));
    char buffer[8] = {};
    f.Seek(2, CFile::begin);
    // After seeking to 2 only four of the six bytes remain, so asking for 8 returns 4; the zeroed
    // buffer keeps the text terminated.
    EXPECT_EQ(f.Read(buffer, 8), 4u);
    EXPECT_EQ(std::string(buffer), "cdef");
    f.Close();

    CFileStatus status;
    EXPECT_TRUE(CFile::GetStatus(path, status));
    EXPECT_EQ(status.m_size, 6u);
    // A fresh file has no read-only bit; setting it through SetStatus must show in the Win32
    // attributes, and clearing m_attribute must remove it.
    EXPECT_EQ(status.m_attribute & CFile::readOnly, 0);
    status.m_attribute |= CFile::readOnly;
    CFile::SetStatus(path, status);
    EXPECT_TRUE(GetFileAttributesW(path) & FILE_ATTRIBUTE_READONLY);
    status.m_attribute = 0;
    CFile::SetStatus(path, status);
    EXPECT_FALSE(GetFileAttributesW(path) & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(CFile::GetStatus(Win(dir / "none"), status));

    // A failed Open with an exception object fills in the cause and returns false, while Remove
    // reports a missing file by throwing.
    EXPECT_FALSE(f.Open(Win(dir / "none"), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_THROW(CFile::Remove(Win(dir / "none")), CFileException);
    CFile::Rename(path, Win(dir / "moved.bin"));
    // The file is removed under an upper-case spelling of the name it was renamed to.
    CFile::Remove(Win(dir / "MOVED.BIN"));
    EXPECT_FALSE(std::filesystem::exists(dir / "moved.bin"));
}

TEST(FileSystem, ModuleTempAndFileOperations) {
    char16_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    EXPECT_GT(n, 0u);
    EXPECT_EQ(CString(buffer).Right(18), u"platform_sys_tests");

    qvtest::TempDir dir;
    {
        // TMPDIR with a trailing slash points the temp calls at the test folder for this block
        // only.
        const qvtest::ScopedVariable tmpdir("TMPDIR", dir.path().string() + "/");
        ASSERT_GT(GetTempPathW(MAX_PATH, buffer), 0u);
        const CString temp = buffer;
        EXPECT_EQ(temp, CString::FromUtf8(dir.path().string()) + u"\\");
        // A 2-character buffer is too small, so the call returns the size needed with the
        // terminator: the path length plus one.
        EXPECT_EQ(GetTempPathW(2, buffer), static_cast<DWORD>(temp.GetLength() + 1));
        const UINT number = GetTempFileNameW(temp, u"qrcode", 0, buffer);
        EXPECT_NE(number, 0u);
        const CString tempFile = buffer;
        // The name starts with the folder and the first three characters of the prefix, and the
        // file already exists once the call returns.
        EXPECT_EQ(tempFile.Left(temp.GetLength() + 3), temp + u"qrc");
        EXPECT_EQ(tempFile.Right(4), u".tmp");
        EXPECT_TRUE(PathFileExistsW(tempFile));
        EXPECT_NE(GetTempFileNameW(temp, u"qrcode", 0, buffer), number);
        // In a folder that does not exist no file can be made, and the call returns 0.
        EXPECT_EQ(GetTempFileNameW(Win(dir / "none"), u"", 0, buffer), 0u);
    }

    const CString root = Win(dir.path());
    EXPECT_TRUE(CreateDirectoryW(root + u"\\Sub", nullptr));
    // Creating SUB while Sub exists fails with ERROR_ALREADY_EXISTS, as folder names compare
    // without regard to case.
    EXPECT_FALSE(CreateDirectoryW(root + u"\\SUB", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(GetFileAttributesW(root + u"\\sub") & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(root + u"\\nothing"), INVALID_FILE_ATTRIBUTES);
    qvtest::WriteFile(dir / "Sub" / "a.txt", "A");
    // The source uses forward slashes and other case; TRUE forbids overwriting, so only the FALSE
    // copy replaces b.txt.
    EXPECT_TRUE(CopyFileW(root + u"/sub/A.TXT", root + u"\\sub\\b.txt", TRUE));
    EXPECT_FALSE(CopyFileW(root + u"\\sub\\a.txt", root + u"\\sub\\b.txt", TRUE));
    EXPECT_TRUE(CopyFileW(root + u"\\sub\\a.txt", root + u"\\sub\\b.txt", FALSE));
    // MoveFileW refuses an existing target, and B.txt matches b.txt by case, so only the move to
    // c.txt succeeds.
    EXPECT_FALSE(MoveFileW(root + u"\\sub\\a.txt", root + u"\\sub\\B.txt"));
    EXPECT_TRUE(MoveFileW(root + u"\\sub\\a.txt", root + u"\\sub\\c.txt"));
    // A folder that still holds files cannot be removed, and DeleteFileW does not delete a folder.
    EXPECT_FALSE(RemoveDirectoryW(root + u"\\sub"));
    EXPECT_FALSE(DeleteFileW(root + u"\\sub"));
    EXPECT_TRUE(DeleteFileW(root + u"\\SUB\\B.TXT"));
    EXPECT_TRUE(DeleteFileW(root + u"\\sub\\c.txt"));
    EXPECT_FALSE(DeleteFileW(root + u"\\sub\\c.txt"));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    std::FILE* f = _wfopen(root + u"\\SUB\\append.txt", u"a+");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(_wfopen(root + u"\\none\\x.txt", u"r"), nullptr);
    EXPECT_TRUE(DeleteFileW(root + u"\\sub\\append.txt"));
    EXPECT_TRUE(RemoveDirectoryW(root + u"\\Sub"));
    EXPECT_FALSE(PathFileExistsW(root + u"\\sub"));
}

TEST(CFileFind, MasksCaseDotsAndFolders) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "Plan.DWG", "12345");
    qvtest::WriteFile(dir / "a.dwg", "1");
    qvtest::WriteFile(dir / "a.dwg.bak", "1");
    qvtest::WriteFile(dir / "README", "1");
    qvtest::WriteFile(dir / "Sub" / "x.dwg", "1");
    const CString root = Win(dir.path()) + u"\\";

    struct Case { CString mask; std::vector<CString> names; };
    // The expected order is by name without regard to case with the dots first; *.dwg leaves out
    // a.dwg.bak, ?.DWG takes only one-letter names, and a missing folder yields nothing.
    const Case cases[] = {
        {root + u"*.*", {u".", u"..", u"a.dwg", u"a.dwg.bak", u"Plan.DWG", u"README", u"Sub"}},
        {root + u"*.dwg", {u"a.dwg", u"Plan.DWG"}},
        {root + u"plan.dwg", {u"Plan.DWG"}},
        {root + u"?.DWG", {u"a.dwg"}},
        {root + u"none.*", {}},
        {Win(dir.path()) + u"\\MISSING\\*.*", {}},
    };
    for (const Case& c : cases) {
        CFileFind find;
        std::vector<CString> names;
        // FindFile only opens the search; each FindNextFile moves to the next entry and returns
        // FALSE when that entry is the last, so the entry is read after the call and the loop
        // still takes the final one.
        BOOL more = find.FindFile(c.mask);
        while (more) {
            more = find.FindNextFile();
            names.push_back(find.GetFileName());
        }
        EXPECT_EQ(names, c.names) << c.mask.ToUtf8();
    }

    CFileFind find;
    ASSERT_TRUE(find.FindFile(root + u"*.*"));
    int dots = 0, folders = 0;
    BOOL more = TRUE;
    while (more) {
        more = find.FindNextFile();
        // The dot entries are skipped first, since they would otherwise reach the folder count.
        if (find.IsDots()) {
            ++dots;
            continue;
        }
        if (find.IsDirectory()) {
            ++folders;
            EXPECT_EQ(find.GetFilePath(), root + u"Sub");
        }
        if (find.GetFileName() == u"Plan.DWG") {
            EXPECT_EQ(find.GetLength(), 5u);
            EXPECT_EQ(find.GetFileTitle(), u"Plan");
            EXPECT_EQ(find.GetFilePath(), root + u"Plan.DWG");
        }
    }
    EXPECT_EQ(dots, 2);
    EXPECT_EQ(folders, 1);
}

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

TEST(FileReplace, ACreatedFileReplacesTheOldOneOnlyWhenComplete) {
    qvtest::TempDir dir;
    const auto path = dir / "list.txt";
    const CString file = CString::FromUtf8(path.string());
    qvtest::WriteFile(path, "old content\n");
    ::chmod(path.c_str(), 0640);
    {
        // Abort: the old file stays, nothing is left beside it.
        CStdioFile f(file, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(u"half");
        EXPECT_EQ(qvtest::ReadFile(path), "old content\n");  // readers see the old file meanwhile
        f.Abort();
    }
    EXPECT_EQ(qvtest::ReadFile(path), "old content\n");
    {
        CStdioFile f(file, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        f.WriteString(u"new\n");
        f.Close();
    }
    EXPECT_EQ(qvtest::ReadFile(path), "new\n");
    struct stat st;
    ::stat(path.c_str(), &st);
    // Replacing the file keeps the permission bits set with chmod before it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // A write that fails in the kernel (the file may not grow: as on a full disk) keeps the old file.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        // A 64-byte limit stops a 1000-character line from being written in full.
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        bool threw = false;
        try {
            CStdioFile f(file, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
            f.WriteString(CString(u'x', 1000));
            f.Close();
        } catch (const CFileException&) {
            threw = true;
        }
        ::_exit(threw ? 0 : 1);
    }
    int status = 1;
    ::waitpid(pid, &status, 0);
    // The child exits 0 only if the write or Close threw a CFileException.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(qvtest::ReadFile(path), "new\n");
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    // Only list.txt remains: neither the aborted nor the failed write leaves a partial file beside
    // it.
    EXPECT_EQ(files, 1u);
}
