/*
 * Carries out the delete of SHFileOperation. Each name in the list of NUL-ended names (closed by
 * an empty one) is resolved as a Windows path. It is then removed for good, or, with
 * FOF_ALLOWUNDO, moved into the user's home trash in the freedesktop layout: the entry goes to
 * files/ and a .trashinfo record to info/. DeleteOne picks the way for each entry. A trash move
 * that crosses file systems falls back to a copy followed by removal of the original.
 */
#include "platform/sys/ShellFileOperation.h"

#include "platform/base/CString.h"
#include "platform/sys/LastError.h"
#include "platform/sys/PathResolve.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Records the errno as the thread's last error and returns the Windows code it was mapped to.
DWORD ErrorOf(int error) {
    qv::SetLastErrorFromErrno(error);
    return GetLastError();
}

// A relative XDG_DATA_HOME is ignored. Without HOME the trash falls under "/".
fs::path TrashFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return fs::path(data) / "Trash";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/") / ".local" / "share" / "Trash";
}

// The path as a .trashinfo Path value: percent-encoded bytes except unreserved ones and "/".
std::string EscapeTrashPath(const std::string& path) {
    // For example, a space (0x20) becomes "%20". Each byte of a multi-byte UTF-8 character is
    // escaped on its own.
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

DWORD RemovePermanently(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);  // does not follow symbolic links
    // remove_all on a path that is already gone reports no error.
    return ec ? ErrorOf(ec.value()) : ERROR_SUCCESS;
}

// Moves an entry into another file system's trash folder: a copy, then the original removed.
DWORD CopyThenRemove(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    // copy_symlinks copies links as links, as rename would move them, and never copies their
    // targets.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    if (ec) {
        // A partial copy is removed so the trash holds no half entry. The caller then removes the
        // info file too.
        fs::remove_all(to, ec);
        return ERROR_ACCESS_DENIED;
    }
    // The original is removed only after the whole copy succeeded.
    return RemovePermanently(from);
}

DWORD MoveToTrash(const fs::path& path) {
    const fs::path trash = TrashFolder();
    std::error_code ec;
    // Errors here are ignored; the is_directory checks below decide.
    fs::create_directories(trash / "files", ec);
    fs::create_directories(trash / "info", ec);
    if (!fs::is_directory(trash / "files") || !fs::is_directory(trash / "info")) return ERROR_ACCESS_DENIED;

    // The info file is made first and exclusively: it reserves the name in files/.
    const std::string name = path.filename().string();
    const std::string stem = path.stem().string();
    const std::string extension = path.extension().string();
    std::string trashName;
    fs::path infoPath;
    int fd = -1;
    // Tries "name", then "stem.2ext" and so on, e.g. "report.txt", then "report.2.txt". A name is
    // skipped when files/ already holds it (a dangling link too, hence symlink_status). EEXIST on
    // the info file moves on to the next name, while any other open failure ends the move. After
    // 9999 names are taken, the move fails.
    for (int n = 1; n < 10000 && fd < 0; ++n) {
        trashName = n == 1 ? name : stem + "." + std::to_string(n) + extension;
        infoPath = trash / "info" / (trashName + ".trashinfo");
        if (fs::exists(fs::symlink_status(trash / "files" / trashName, ec))) continue;
        fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) return ErrorOf(errno);
    }
    if (fd < 0) return ERROR_ACCESS_DENIED;

    char date[32] = {};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    // The local time without a zone, e.g. "2024-01-31T09:05:00" in this format.
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string info = "[Trash Info]\nPath=" + EscapeTrashPath(path.string()) + "\nDeletionDate=" + date + "\n";
    // A short write counts as failure: nothing is moved and the info file is removed.
    const bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
    ::close(fd);

    const fs::path target = trash / "files" / trashName;
    DWORD result = ERROR_ACCESS_DENIED;
    if (written) {
        if (::rename(path.c_str(), target.c_str()) == 0) {
            result = ERROR_SUCCESS;
        } else {
            // EXDEV: the trash is on another file system than the entry, so rename cannot move it
            // there.
            result = errno == EXDEV ? CopyThenRemove(path, target) : ErrorOf(errno);
        }
    }
    // On any failure the reserved info file is removed, so no record points at an entry that is
    // not in the trash.
    if (result != ERROR_SUCCESS) fs::remove(infoPath, ec);
    return result;
}

DWORD DeleteOne(const CString& entry, bool toTrash) {
    const std::string native = qv::ResolvePath(entry);
    std::error_code ec;
    fs::path path = fs::absolute(native, ec).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();  // "folder\" and "folder\.." name a folder
    // symlink_status lets a dangling symbolic link count as existing, and the link itself is what
    // gets deleted.
    if (native.empty() || ec || !fs::exists(fs::symlink_status(path, ec))) return ERROR_FILE_NOT_FOUND;
    // The file system root is never removed or trashed.
    if (path == path.root_path()) return ERROR_ACCESS_DENIED;
    return toTrash ? MoveToTrash(path) : RemovePermanently(path);
}

}  // namespace

int SHFileOperationW(SHFILEOPSTRUCTW* operation) {
    // Only FO_DELETE with a nonempty list is handled.
    if (!operation || operation->wFunc != FO_DELETE || !operation->pFrom || !*operation->pFrom)
        return static_cast<int>(ERROR_INVALID_PARAMETER);
    const bool toTrash = (operation->fFlags & FOF_ALLOWUNDO) != 0;
    DWORD first = ERROR_SUCCESS;
    for (LPCWSTR p = operation->pFrom; *p;) {
        const CString entry = p;
        // Steps past the name and its NUL. The loop ends at the empty name that closes the list.
        p += entry.GetLength() + 1;
        const DWORD result = DeleteOne(entry, toTrash);
        // Every entry is attempted. The first failure code is kept, so the result is ERROR_SUCCESS
        // only when all succeeded.
        if (first == ERROR_SUCCESS) first = result;
    }
    // FALSE even when an entry failed: failures show only in the return value.
    operation->fAnyOperationsAborted = FALSE;
    return static_cast<int>(first);
}
