/*
 * Implements the program's Windows file calls on POSIX. Each call turns its Windows-style path
 * into a native one through qv::ResolvePath, does the work with stat, open, rename, chmod or
 * std::filesystem, and on failure maps errno into the thread's last error through Fail or
 * SetLastErrorFromErrno. Strings go back through CopyOut, which cuts them to fit.
 */
#include "platform/sys/FileSystem.h"

#include "platform/base/CString.h"
#include "platform/sys/PathResolve.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

// A null path yields an empty string, which the calls below report as ENOENT or a null result.
std::string Native(LPCWSTR path) { return path ? qv::ResolvePath(CString(path)) : std::string(); }

// Returns FALSE so that a call can set its last error and fail in one return statement.
BOOL Fail(int error) {
    qv::SetLastErrorFromErrno(error);
    return FALSE;
}

// Copies at most size-1 characters plus a terminator and returns the count without the terminator.
// Example: 20 characters into size 10 copy 9 and return 9. A null buffer or size 0 copies nothing
// and returns 0.
DWORD CopyOut(const CString& text, LPWSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const DWORD n = static_cast<DWORD>(text.GetLength()) < size ? static_cast<DWORD>(text.GetLength()) : size - 1;
    std::copy(text.GetString(), text.GetString() + n, buffer);
    buffer[n] = 0;
    return n;
}

}  // namespace

DWORD GetModuleFileNameW(const void*, LPWSTR buffer, DWORD size) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    const CString text = qv::FromNativePath(exe.string());
    const DWORD n = CopyOut(text, buffer, size);
    // In the 20-into-10 case this returns 10, not the 9 characters copied, which tells a cut path
    // from one that fits.
    if (n < static_cast<DWORD>(text.GetLength())) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return n;
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
    const char* env = std::getenv("TMPDIR");
    // A lone "/" is kept. TMPDIR "/var/tmp//" becomes "/var/tmp\", so exactly one backslash ends
    // the result.
    std::string folder = (env && *env) ? env : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const CString text = qv::FromNativePath(folder) + u"\\";
    // With a null or short buffer nothing is copied and the terminator is counted: "/tmp\" asks
    // for 6, and a copy returns 5.
    if (!buffer || static_cast<DWORD>(text.GetLength()) + 1 > size) return static_cast<DWORD>(text.GetLength()) + 1;
    return CopyOut(text, buffer, size);
}

UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR buffer) {
    if (!folder || !buffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CString base = folder;
    // A separator is added only when missing, so "C:\Temp" and "C:\Temp\" give the same names.
    if (!base.IsEmpty() && base.Right(1) != u"\\" && base.Right(1) != u"/") base += u'\\';
    base += CString(prefix ? prefix : u"").Left(3);
    struct stat st;
    const std::string dir = qv::ResolvePath(folder);
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    auto nameOf = [&](UINT number) {
        CString name;
        name.Format(u"%s%X.tmp", base.GetString(), number);
        return name;
    };
    if (unique != 0) {
        // A caller-chosen number is only masked and formatted; no file is created and no collision
        // is checked. Example: 0x12345 gives "...2345.tmp" and returns 0x2345.
        CopyOut(nameOf(unique & 0xFFFF), buffer, MAX_PATH);
        return unique & 0xFFFF;
    }
    UINT number = static_cast<UINT>((std::time(nullptr) ^ (::getpid() << 4)) & 0xFFFF);
    for (int attempt = 0; attempt < 0x10000; ++attempt) {
        // 0 means "choose a number", so it is never used: a seed of 0, or 0xFFFF incremented to
        // 0x10000, becomes 1.
        number = (number & 0xFFFF) ? (number & 0xFFFF) : 1;
        const CString name = nameOf(number);
        // O_EXCL makes creation the claim: a name that already exists fails with EEXIST, and the
        // next number is tried.
        const int fd = ::open(qv::ResolvePath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            ::close(fd);
            CopyOut(name, buffer, MAX_PATH);
            return number;
        }
        // Any other open error, such as no permission, ends the search at once.
        if (errno != EEXIST) return Fail(errno);
        ++number;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

BOOL DeleteFileW(LPCWSTR path) {
    const std::string p = Native(path);
    struct stat st;
    // lstat, not stat: a symbolic link is removed itself, its target stays, and a dangling link
    // can still be deleted.
    if (::lstat(p.c_str(), &st) != 0) return Fail(errno);
    if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
    return ::unlink(p.c_str()) == 0 ? TRUE : Fail(errno);
}

BOOL CopyFileW(LPCWSTR source, LPCWSTR target, BOOL failIfExists) {
    std::error_code ec;
    const auto options = failIfExists ? std::filesystem::copy_options::none : std::filesystem::copy_options::overwrite_existing;
    const std::string from = Native(source);
    const std::string to = Native(target);
    if (from.empty() || to.empty()) return Fail(ENOENT);
    if (std::filesystem::is_directory(from, ec)) return Fail(EISDIR);
    // A false result without an error code is reported as EEXIST.
    if (!std::filesystem::copy_file(from, to, options, ec)) return Fail(ec.value() ? ec.value() : EEXIST);
    return TRUE;
}

BOOL MoveFileW(LPCWSTR source, LPCWSTR target) {
    const std::string from = Native(source);
    const std::string to = Native(target);
    struct stat st;
    if (from.empty() || ::lstat(from.c_str(), &st) != 0) return Fail(ENOENT);
    // rename would replace an existing target, so one is refused first; with lstat this includes a
    // dangling link.
    if (!to.empty() && ::lstat(to.c_str(), &st) == 0) return Fail(EEXIST);
    if (::rename(from.c_str(), to.c_str()) == 0) return TRUE;
    if (errno != EXDEV) return Fail(errno);
    // Another file system: copy, then remove the source.
    std::error_code ec;
    // rename cannot cross file systems, so a file or a whole folder is copied recursively and the
    // source removed.
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
    if (ec) return Fail(ec.value());
    std::filesystem::remove_all(from, ec);
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, const void*) {
    const std::string p = Native(path);
    if (p.empty()) return Fail(ENOENT);
    return ::mkdir(p.c_str(), 0755) == 0 ? TRUE : Fail(errno);
}

BOOL RemoveDirectoryW(LPCWSTR path) {
    const std::string p = Native(path);
    if (p.empty()) return Fail(ENOENT);
    return ::rmdir(p.c_str()) == 0 ? TRUE : Fail(errno);
}

DWORD GetFileAttributesW(LPCWSTR path) {
    const std::string p = Native(path);
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0) {
        qv::SetLastErrorFromErrno(p.empty() ? ENOENT : errno);
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit decides read-only.
    if ((st.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    std::string trimmed = p;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    // With trailing slashes trimmed, "/home/u/.cache/" yields ".cache"; for a bare name, npos plus
    // one is 0 and the whole string is kept.
    const std::string name = trimmed.substr(trimmed.find_last_of('/') + 1);
    // ".cache" is hidden; "." is too short and ".." is excluded.
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
    struct stat link;
    // stat above followed the link, so the other bits describe its target; lstat detects the link
    // itself.
    if (::lstat(trimmed.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) attributes |= FILE_ATTRIBUTE_REPARSE_POINT;
    // No bit set: a regular file reports ARCHIVE and anything else reports NORMAL, so the result
    // is never 0.
    if (attributes == 0) attributes = S_ISREG(st.st_mode) ? FILE_ATTRIBUTE_ARCHIVE : FILE_ATTRIBUTE_NORMAL;
    return attributes;
}

BOOL SetFileAttributesW(LPCWSTR path, DWORD attributes) {
    const std::string p = Native(path);
    struct stat st;
    if (p.empty() || ::stat(p.c_str(), &st) != 0) return Fail(p.empty() ? ENOENT : errno);
    mode_t mode = st.st_mode & 07777;
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        // Read-only clears every write bit, but clearing it restores only the owner's.
        mode &= static_cast<mode_t>(~(S_IWUSR | S_IWGRP | S_IWOTH));
    } else {
        mode |= S_IWUSR;
    }
    return ::chmod(p.c_str(), mode) == 0 ? TRUE : Fail(errno);
}

BOOL PathFileExistsW(LPCWSTR path) { return path ? qv::PathExists(CString(path)) : FALSE; }

std::FILE* _wfopen(LPCWSTR path, LPCWSTR mode) {
    if (!path || !mode) return nullptr;
    const std::string native = Native(path);
    if (native.empty()) return nullptr;
    std::string narrowMode;
    // "rt" becomes "r"; characters above 127 are dropped too.
    for (const char16_t* m = mode; *m; ++m)
        if (*m < 128 && *m != u't') narrowMode += static_cast<char>(*m);  // no text mode on this system
    std::FILE* file = std::fopen(native.c_str(), narrowMode.c_str());
    if (!file) qv::SetLastErrorFromErrno(errno);
    return file;
}

namespace qv {

BOOL IsReadableRegularFile(const CString& path) {
    const std::string p = ResolvePath(path);
    struct stat st;
    // stat follows links, so a link to a regular file passes and a dangling link fails.
    if (p.empty() || ::stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FALSE;
    return ::access(p.c_str(), R_OK) == 0 ? TRUE : FALSE;
}

}  // namespace qv
