// The desktop opener (with a recording opener in place of the desktop's), the shell's delete,
// process snapshots and link attributes.
#include "platform/sys/FileSystem.h"
#include "platform/sys/Shell.h"
#include "platform/sys/ShellFileOperation.h"
#include "platform/sys/ToolHelp.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

using qvtest::ScopedVariable;

// Turns ShellExecuteW's HINSTANCE into a number: above 32 the opener was started, and at or below
// it the value is the error code the cases expect (2, 5 and 31).
INT_PTR Code(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result); }

// An opener that writes its argument count and arguments, one a line, into a pipe the test reads.
class RecordingOpener : public ::testing::Test {
protected:
    // Each test gets a FIFO and an executable script in its own temporary folder, and QV_OPENER
    // names the script. The script writes "$#" and then each "$@" argument on a line of its own
    // into the FIFO, so a test sees exactly how the arguments were split.
    void SetUp() override {
        fifo = dir / "record.fifo";
        // Owner-only mode; if the FIFO can't be made, the test stops here.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const fs::path script = dir / "opener";
        // The FIFO path is in single quotes and "$@" is quoted, so the script itself doesn't split
        // or expand what it is given.
        qvtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + fifo.string() + "'\n");
        fs::permissions(script, fs::perms::owner_all);
        // Declared after dir, the optional is destroyed before the folder that holds the script.
        opener.emplace("QV_OPENER", script.string());
    }

    // Opens the file as the program does; what the opener received, or "not started: <code>".
    std::string Open(LPCWSTR operation, const CString& file) {
        // The read end is opened non-blocking before the opener runs. Opening a FIFO for reading
        // this way returns at once with no writer, and the script's open for writing then finds a
        // reader and doesn't block.
        const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        // Every expected record starts with a count of 1, so the "ignored" parameters string never
        // reaches the opener.
        const INT_PTR code = Code(ShellExecuteW(nullptr, operation, file, u"ignored", nullptr, 5));
        std::string received;
        if (code > 32) {
            pollfd p{fd, POLLIN, 0};
            char buffer[512];
            // The loop waits up to 30 seconds for each chunk. It ends when read returns 0 after
            // the script closes its end, when poll reports no POLLIN, or when the wait times out.
            while (::poll(&p, 1, 30000) == 1) {
                const ssize_t n = (p.revents & POLLIN) ? ::read(fd, buffer, sizeof buffer) : 0;
                if (n <= 0) break;
                received.append(buffer, static_cast<size_t>(n));
            }
        } else {
            // Putting the code in the string makes a wrong failure show which code came back.
            received = "not started: " + std::to_string(code);
        }
        ::close(fd);
        return received;
    }

    qvtest::TempDir dir;
    fs::path fifo;
    std::optional<ScopedVariable> opener;
};

TEST_F(RecordingOpener, DocumentsAndLinksAreHandedOverAsOneArgument) {
    qvtest::WriteFile(dir / "Docs/Plan 1.pdf", "%PDF");
    CString root = CString::FromUtf8(dir.path().string());
    // Backslashes make the root look like a Windows path. The first case also changes the case of
    // "Docs" and "PDF", and expects the real file on disk to be found.
    root.Replace(u'/', u'\\');
    // A space, &, $, ; and backticks: if any shell expanded the link, the recorded line would
    // differ from it.
    const std::string link = "https://example.com/a b?x=1&y=$HOME;`id`";
    const struct {
        LPCWSTR operation;
        CString file;
        std::string received;
    } cases[] = {
        {u"open", root + u"\\DOCS\\plan 1.PDF", "1\n" + (dir / "Docs/Plan 1.pdf").string() + "\n"},
        {nullptr, root + u"\\Docs\\", "1\n" + (dir / "Docs").string() + "/\n"},
        {u"OPEN", CString::FromUtf8(link), "1\n" + link + "\n"},
        {u"", u"mailto:someone@example.com", "1\nmailto:someone@example.com\n"},
        {u"open", root + u"\\Docs\\missing.pdf", "not started: 2"},
        {u"open", u"", "not started: 2"},
        {u"print", root + u"\\Docs\\Plan 1.pdf", "not started: 31"},
    };
    for (const auto& c : cases) EXPECT_EQ(Open(c.operation, c.file), c.received) << c.file.ToUtf8();

    // Declared in the test's scope, this replaces the fixture's QV_OPENER for the rest of the
    // test; an opener file that doesn't exist yields 5.
    ScopedVariable missingOpener("QV_OPENER", (dir / "no-opener").string());
    EXPECT_EQ(Open(u"open", u"https://example.com/"), "not started: 5");
}

TEST(ShellDelete, DeletesEveryListedEntryAndReportsTheFirstFailure) {
    qvtest::TempDir dir, data;
    // Pointing XDG_DATA_HOME at an empty folder lets the test check that a delete without
    // FOF_ALLOWUNDO puts nothing in a Trash folder.
    ScopedVariable xdg("XDG_DATA_HOME", data.path().string());
    qvtest::WriteFile(dir / "a.txt", "a");
    qvtest::WriteFile(dir / "b/c.txt", "c");
    // Each path ends with a NUL and one more NUL ends the list. std::u16string keeps the embedded
    // NULs, so c_str() hands the whole list over.
    const std::u16string list = CString::FromUtf8((dir / "a.txt").string()).str() + u'\0' +
                                CString::FromUtf8((dir / "missing").string()).str() + u'\0' +
                                CString::FromUtf8((dir / "b").string()).str() + u'\0' + u'\0';
    SHFILEOPSTRUCTW op;
    op.wFunc = FO_DELETE;
    op.pFrom = list.c_str();
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
    // The missing middle entry doesn't stop the deletion of b that follows it. The result is the
    // first failure, and the folder ends up empty.
    EXPECT_EQ(SHFileOperationW(&op), static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(fs::is_empty(dir.path()));
    EXPECT_FALSE(fs::exists(data / "Trash"));

    op.wFunc = 2;  // a rename: not provided
    EXPECT_EQ(SHFileOperationW(&op), static_cast<int>(ERROR_INVALID_PARAMETER));
    op.wFunc = FO_DELETE;
    // The literal is two NULs: an empty list.
    op.pFrom = u"\0";
    EXPECT_EQ(SHFileOperationW(&op), static_cast<int>(ERROR_INVALID_PARAMETER));
    op.pFrom = u"/\0";
    op.fFlags = FOF_ALLOWUNDO;
    // With FOF_ALLOWUNDO, the root "/" is refused with access denied.
    EXPECT_EQ(SHFileOperationW(&op), static_cast<int>(ERROR_ACCESS_DENIED));
}

TEST(ProcessSnapshot, ListsThisProcessAndWantsTheRecordSize) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    ASSERT_NE(snapshot, INVALID_HANDLE_VALUE);
    PROCESSENTRY32W entry;
    EXPECT_FALSE(Process32FirstW(snapshot, &entry));
    EXPECT_EQ(GetLastError(), ERROR_BAD_LENGTH);
    entry.dwSize = sizeof entry;
    bool found = false;
    DWORD previous = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        // previous starts at 0, so every process id must be above zero and above the one before
        // it.
        EXPECT_GT(entry.th32ProcessID, previous);
        previous = entry.th32ProcessID;
        if (entry.th32ProcessID == static_cast<DWORD>(::getpid())) {
            found = true;
            // The snapshot's name for this process must be the file name that /proc/self/exe
            // points to.
            EXPECT_EQ(CString(entry.szExeFile).ToUtf8(), fs::read_symlink("/proc/self/exe").filename().string());
            EXPECT_EQ(entry.th32ParentProcessID, static_cast<DWORD>(::getppid()));
        }
    }
    // Walking past the last record must leave ERROR_NO_MORE_FILES as the last error.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_TRUE(found);
    EXPECT_TRUE(CloseHandle(snapshot));
    // Once the handle is closed, the snapshot can no longer be walked.
    EXPECT_FALSE(Process32FirstW(snapshot, &entry));
    // Asking for no kind of snapshot (flags 0) yields no handle.
    EXPECT_EQ(CreateToolhelp32Snapshot(0, 0), INVALID_HANDLE_VALUE);
}

TEST(FileAttributes, ALinkIsAReparsePointWithItsTargetsAttributes) {
    qvtest::TempDir dir;
    qvtest::WriteFile(dir / "target/file.txt", "x");
    fs::create_directory_symlink(dir / "target", dir / "link");
    const CString link = CString::FromUtf8((dir / "link").string());
    // The link reports the directory bit of its target plus the reparse-point bit; the target
    // itself reports only the directory bit.
    EXPECT_EQ(GetFileAttributesW(link), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(GetFileAttributesW(CString::FromUtf8((dir / "target").string())), FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace
