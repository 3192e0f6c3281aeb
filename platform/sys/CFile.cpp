/*
 * Maps the framework's file calls onto POSIX descriptors, with paths resolved by qv::ResolvePath
 * and errno values turned into CFileException causes. A truncating create with write access is
 * done as a replacement. Open makes a hidden temporary ".name.new<pid>-<n>" beside the target and
 * writes go there. Finish then fsyncs it, closes it and renames it over the target, or deletes it
 * after Abort or a failed write. Symbolic links, and folders that refuse new files, skip this and
 * are written in place. Close, Abort, the destructor and a reopening Open all end in Finish, and
 * only Close lets Finish throw.
 */
#include "platform/sys/CFile.h"

#include "platform/sys/FileSystem.h"
#include "platform/sys/PathResolve.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <string>

void CFileException::SetFromErrno(int error, const CString& fileName) {
    m_lOsError = error;
    m_strFileName = fileName;
    // Any errno not listed becomes genericException; m_lOsError keeps the raw value either way.
    switch (error) {
    case ENOENT: m_cause = fileNotFound; break;
    case ENOTDIR: m_cause = badPath; break;
    case EACCES:
    case EPERM:
    case EROFS: m_cause = accessDenied; break;
    case EMFILE: m_cause = tooManyOpenFiles; break;
    case ENOSPC: m_cause = diskFull; break;
    case EISDIR: m_cause = invalidFile; break;
    default: m_cause = genericException; break;
    }
}

namespace {

[[noreturn]] void Throw(int error, const CString& fileName) {
    CFileException e;
    e.SetFromErrno(error, fileName);
    throw e;
}

}  // namespace

CFile::CFile(LPCTSTR fileName, UINT openFlags) {
    CFileException error;
    if (!Open(fileName, openFlags, &error)) throw error;
}

CFile::~CFile() { Finish(true, false); }

void CFile::Finish(bool commit, bool mayThrow) {
    if (m_fd < 0) return;
    // A file opened in place has nothing to rename; it is only closed.
    if (m_tempPath.empty()) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    bool ok = commit && !m_writeFailed && ::fsync(m_fd) == 0;
    // No error is recorded after a failed write or on Abort, so the later throw is skipped; the
    // failed Write has already raised its own exception.
    int error = ok ? 0 : (m_writeFailed || !commit ? 0 : errno);
    if (::close(m_fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    m_fd = -1;
    // rename replaces the target in one step, so readers see either the old file or the whole new
    // one.
    if (ok && ::rename(m_tempPath.c_str(), m_replaceTarget.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    m_replaceTarget.clear();
    // The destructor, Abort and a reopening Open pass mayThrow false, so on failure the old file
    // simply stays.
    if (!ok && commit && error != 0 && mayThrow) Throw(error, m_path);
}

BOOL CFile::Open(LPCTSTR fileName, UINT openFlags, CFileException* error) {
    // A file still open is committed silently, as the destructor would do.
    if (m_fd >= 0) Finish(true, false);
    m_writeFailed = false;
    m_path = fileName ? fileName : u"";
    m_flags = openFlags;
    int flags = O_CLOEXEC;
    // Only the two low bits choose the access mode; the share flags are not applied.
    switch (openFlags & 3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate)) flags |= O_TRUNC;
    }
    const std::string native = qv::ResolvePath(m_path);
    struct stat st;
    // A folder is refused before open, with EISDIR, which maps to invalidFile.
    if (!native.empty() && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (error) error->SetFromErrno(EISDIR, m_path);
        return FALSE;
    }
    const bool replaces = (openFlags & modeCreate) && !(openFlags & modeNoTruncate) && (openFlags & 3) != modeRead;
    struct stat link;
    // A symbolic link is not replaced, so the write goes through the link to its target.
    if (replaces && !native.empty() && !(::lstat(native.c_str(), &link) == 0 && S_ISLNK(link.st_mode))) {
        static unsigned counter = 0;
        const size_t slash = native.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
        const bool existed = ::stat(native.c_str(), &st) == 0;
        // Without this check, a read-only file in a writable folder would be swapped out by the
        // rename.
        if (existed && ::access(native.c_str(), W_OK) != 0) {
            // A file its user may not write is not replaced, though its folder would allow it.
            if (error) error->SetFromErrno(EACCES, m_path);
            return FALSE;
        }
        int fd = -1;
        std::string temp;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            // The pid and the counter keep names apart between processes and between opens. O_EXCL
            // with up to 100 tries skips names that already exist.
            temp = folder + "." + name + ".new" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
            fd = ::open(temp.c_str(), (flags & ~O_TRUNC) | O_EXCL, 0644);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd >= 0) {
            // Keeps the old file's permission bits; a file that did not exist gets 0644 less the
            // umask.
            if (existed) (void)::fchmod(fd, st.st_mode & 07777);
            m_fd = fd;
            m_tempPath = temp;
            m_replaceTarget = native;
            return TRUE;
        }
        // A folder that takes no new file (its file may still be writable): written in place.
        if (errno != EACCES && errno != EPERM && errno != EROFS) {
            if (error) error->SetFromErrno(errno, m_path);
            return FALSE;
        }
    }
    // An empty resolved path is reported as ENOENT.
    m_fd = native.empty() ? -1 : ::open(native.c_str(), flags, 0644);
    if (m_fd < 0) {
        if (error) error->SetFromErrno(native.empty() ? ENOENT : errno, m_path);
        return FALSE;
    }
    return TRUE;
}

void CFile::Close() { Finish(true, true); }

void CFile::Abort() { Finish(false, false); }

UINT CFile::Read(void* buffer, UINT count) {
    if (m_fd < 0 || !buffer) return 0;
    UINT total = 0;
    // Loops because read may return fewer bytes than asked for. The total is short only at end of
    // file or on an error other than EINTR.
    while (total < count) {
        const ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + total, count - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        total += static_cast<UINT>(n);
    }
    return total;
}

void CFile::Write(const void* buffer, UINT count) {
    if (m_fd < 0) Throw(EBADF, m_path);
    UINT total = 0;
    while (total < count) {
        const ssize_t n = ::write(m_fd, static_cast<const char*>(buffer) + total, count - total);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            m_writeFailed = true;
            // A write that makes no progress counts as a full disk. m_writeFailed makes Finish
            // keep the old file.
            Throw(n < 0 ? errno : ENOSPC, m_path);
        }
        total += static_cast<UINT>(n);
    }
}

void CFile::Flush() {
    // While a replacement is pending, fsync goes to the temporary file. Its result is ignored.
    if (m_fd >= 0) ::fsync(m_fd);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (m_fd < 0) return 0;
    const int whence = from == end ? SEEK_END : from == current ? SEEK_CUR : SEEK_SET;
    const off_t pos = ::lseek(m_fd, offset, whence);
    if (pos < 0) Throw(errno, m_path);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const {
    if (m_fd < 0) return 0;
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    return pos < 0 ? 0 : static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const {
    struct stat st;
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
    if (m_fd < 0 || ::ftruncate(m_fd, static_cast<off_t>(length)) != 0) {
        m_writeFailed = m_fd >= 0;
        Throw(m_fd < 0 ? EBADF : errno, m_path);
    }
}

CString CFile::GetFileName() const {
    CString p = m_path;
    // Both separators count: "C:\plans/a.dwg" gives "a.dwg".
    p.Replace(u'/', u'\\');
    const int last = p.ReverseFind(u'\\');
    return last < 0 ? p : p.Mid(last + 1);
}

CString CFile::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    // Only the last point counts: "a.b.dwg" gives "a.b", and ".cfg" gives an empty title.
    return dot < 0 ? name : name.Left(dot);
}

BOOL CFile::GetStatus(CFileStatus& status) const { return GetStatus(m_path, status); }

BOOL CFile::GetStatus(LPCTSTR fileName, CFileStatus& status) {
    if (!fileName || !*fileName) return FALSE;
    const std::string native = qv::ResolvePath(fileName);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) return FALSE;
    status.m_ctime = CTime(st.st_ctime);
    status.m_mtime = CTime(st.st_mtime);
    status.m_atime = CTime(st.st_atime);
    status.m_size = static_cast<ULONGLONG>(st.st_size);
    const DWORD attributes = GetFileAttributesW(fileName);
    // Only the six low attribute bits, readOnly through archive, are kept.
    status.m_attribute = static_cast<BYTE>(attributes == INVALID_FILE_ATTRIBUTES ? 0 : (attributes & 0x3F));
    status.m_szFullName = qv::FromNativePath(native);
    return TRUE;
}

void CFile::SetStatus(LPCTSTR fileName, const CFileStatus& status) {
    const CString name = fileName ? fileName : u"";
    // Only the readOnly bit is passed on, and a failure is reported as fileNotFound.
    if (!SetFileAttributesW(name, status.m_attribute & readOnly)) Throw(ENOENT, name);
    // A zero modification time leaves both times alone; a zero access time is replaced by the
    // modification time.
    if (status.m_mtime.GetTime() != 0) {
        struct utimbuf times;
        times.actime = status.m_atime.GetTime() ? status.m_atime.GetTime() : status.m_mtime.GetTime();
        times.modtime = status.m_mtime.GetTime();
        if (::utime(qv::ResolvePath(name).c_str(), &times) != 0) Throw(errno, name);
    }
}

void CFile::Remove(LPCTSTR fileName) {
    // Only access denied is told apart; every other failure is reported as fileNotFound.
    if (!DeleteFileW(fileName)) Throw(GetLastError() == ERROR_ACCESS_DENIED ? EACCES : ENOENT, fileName ? fileName : u"");
}

void CFile::Rename(LPCTSTR oldName, LPCTSTR newName) {
    // Only an existing destination is told apart; every other failure is reported as fileNotFound
    // against the old name.
    if (!MoveFileW(oldName, newName)) Throw(GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : ENOENT, oldName ? oldName : u"");
}
