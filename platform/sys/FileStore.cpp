/*
 * Writes files by replacement. WriteFileAtomically writes a hidden temporary beside the target,
 * syncs it and renames it into place, then removes temporaries that dead processes left behind.
 * Files below the program folder may instead live as a per-user copy in the user data folder.
 * PerUserCopyPath maps the path to that copy, PreferredReadPath picks the copy when it exists, and
 * WriteSettingsFile writes the copy when it exists or when the original refuses the write.
 * Canonical folders found while normalizing paths are cached under a mutex.
 */
#include "platform/sys/FileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

namespace qv {
namespace fs = std::filesystem;

// Loops over short writes and EINTR. A write of zero bytes is reported as ENOSPC, and on any
// failure errno holds the cause.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

namespace {

std::mutex g_folderLock;
std::string g_programFolder;

// The file a write replaces: a symbolic link stands for its target.
std::string ReplacedFile(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        // Resolves the whole chain of links, so the file behind the link is replaced and the link
        // itself stays.
        const fs::path target = fs::weakly_canonical(path, ec);
        if (!ec) return target.string();
    }
    return path;
}

fs::path UserDataFolder() {
    // A relative XDG_DATA_HOME is ignored in favour of ~/.local/share. With no HOME either, the
    // result is empty.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/') return fs::path(xdg);
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share";
    return fs::path();
}

fs::path WeaklyCanonical(const fs::path& path) {
    std::error_code ec;
    fs::path p = fs::weakly_canonical(path, ec);
    // On error the path is only tidied lexically, without asking the file system.
    if (ec) p = path.lexically_normal();
    return p;
}

// A folder's canonical form, found once: finding it asks about every folder from the root, and
// every settings read asks about the same few folders.
fs::path CanonicalFolder(const fs::path& folder) {
    static std::mutex lock;
    static std::map<std::string, fs::path> known;
    std::lock_guard<std::mutex> guard(lock);
    const auto it = known.find(folder.string());
    if (it != known.end()) return it->second;
    // The cache is emptied whole once it holds 256 folders.
    if (known.size() >= 256) known.clear();
    return known[folder.string()] = WeaklyCanonical(folder);
}

fs::path Normal(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return fs::path(path).lexically_normal();
    // Example: "/etc/q/a.ini" is plain, so "/etc/q" is made canonical once and cached, and "a.ini"
    // is appended.
    bool plain = absolute.has_filename() && absolute.has_parent_path();
    for (const fs::path& part : absolute) plain = plain && part != "." && part != "..";
    struct stat st;
    // A link as the last part, or "." and ".." on the way, need the whole walk.
    if (!plain || (::lstat(absolute.c_str(), &st) == 0 && S_ISLNK(st.st_mode))) return WeaklyCanonical(absolute);
    return CanonicalFolder(absolute.parent_path()) / absolute.filename();
}

// Removes the temporary files a write of this file left behind in processes that died during
// it (".name.new<pid>-<n>" whose process is gone). Once per file and process: a process that
// lives on removes its own.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& name) {
    static std::mutex lock;
    static std::set<std::string> swept;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!swept.insert((folder / name).string()).second) return;
    }
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = "." + name + ".new";
    while (const dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = entry.substr(prefix.size());
        const std::size_t dash = rest.find('-');
        // Only "<pid>-<n>" passes: digits on both sides of a single dash, and at most nine pid
        // digits, so stol cannot overflow. ".a.ini.new4321-7" gives pid 4321.
        if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() ||
            rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos || dash > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, dash)));
        // kill with signal 0 only checks that the process exists. ESRCH means it is gone; EPERM
        // means it runs under another user, and its file is kept.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        const std::string path = (folder / entry).string();
        struct stat st;
        // Only regular files are removed, never a link or folder of that name.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
    }
    ::closedir(dir);
}

}  // namespace

bool WriteFileAtomically(const std::string& nativePath, std::string_view bytes) {
    if (nativePath.empty()) {
        errno = ENOENT;
        return false;
    }
    const std::string target = ReplacedFile(nativePath);
    const fs::path targetPath(target);
    const fs::path folder = targetPath.has_parent_path() ? targetPath.parent_path() : fs::path(".");
    struct stat old;
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return false;
    }
    // A file its user may not write is not replaced either, though its folder would allow it.
    if (existed && ::access(target.c_str(), W_OK) != 0) {
        errno = EACCES;
        return false;
    }

    static std::atomic<unsigned> counter{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = (folder / ("." + targetPath.filename().string() + ".new" + std::to_string(::getpid()) + "-" +
                          std::to_string(counter++)))
                   .string();
        // O_EXCL never reuses an existing name. The 0666 mode is reduced by the umask, and an
        // existing file's bits are copied onto it later.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && existed) {
        // The new file takes the old one's place with its permissions (and owner, where allowed).
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        // A failed chown, usual when not running as root, is ignored and its errno cleared so it
        // is not reported.
        if (ok && ::fchown(fd, old.st_uid, old.st_gid) != 0) errno = 0;
    }
    // errno is saved before close and unlink can change it, so the caller sees the first cause.
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = saved;
        return false;
    }
    // Runs only after a successful write, and once per file per process.
    RemoveStaleTemporaries(folder, targetPath.filename().string());
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string ProgramFolder() {
    std::lock_guard<std::mutex> lock(g_folderLock);
    if (!g_programFolder.empty()) return g_programFolder;
    // The executable does not move while it runs.
    static const std::string exeFolder = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.parent_path().string();
    }();
    return exeFolder;
}

void SetProgramFolder(const std::string& nativeFolder) {
    std::lock_guard<std::mutex> lock(g_folderLock);
    g_programFolder = nativeFolder;
}

std::string PerUserCopyPath(const std::string& nativePath) {
    const std::string program = ProgramFolder();
    const fs::path data = UserDataFolder();
    if (program.empty() || data.empty() || nativePath.empty()) return std::string();
    const fs::path file = Normal(nativePath);
    const fs::path below = file.lexically_relative(Normal(program));
    // ".." means the file is outside the program folder, and "." means it is the folder itself.
    // Example: with program folder /opt/q, the file /opt/q/conf/a.ini maps to
    // ~/.local/share/quarvelin/VirtualStore/conf/a.ini.
    if (below.empty() || *below.begin() == ".." || below == ".") return std::string();
    return (data / "quarvelin" / "VirtualStore" / below).string();
}

std::string PreferredReadPath(const std::string& nativePath) {
    const std::string copy = PerUserCopyPath(nativePath);
    struct stat st;
    // The copy is used only when it is a regular file; otherwise the original path is read.
    if (!copy.empty() && ::stat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return copy;
    return nativePath;
}

namespace {
std::atomic<unsigned long> g_settingsWrites{0};
}

void SweepStaleTemporaries(const std::string& nativePath) {
    if (nativePath.empty()) return;
    // Sweeps where writes land: the per-user copy if one exists and, behind a link, the link's
    // target.
    const fs::path target(ReplacedFile(PreferredReadPath(nativePath)));
    RemoveStaleTemporaries(target.has_parent_path() ? target.parent_path() : fs::path("."), target.filename().string());
}

unsigned long SettingsFileWrites() { return g_settingsWrites.load(); }

bool WriteSettingsFile(const std::string& nativePath, std::string_view bytes) {
    // Counts every call, whether or not the write succeeds.
    ++g_settingsWrites;
    const std::string copy = PerUserCopyPath(nativePath);
    struct stat st;
    // Once a copy exists it takes every write, and the original is left alone.
    if (!copy.empty() && ::stat(copy.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return WriteFileAtomically(copy, bytes);
    if (WriteFileAtomically(nativePath, bytes)) return true;
    const int why = errno;
    // Only permission or read-only failures move the write to the copy, and only for paths below
    // the program folder.
    if (copy.empty() || (why != EACCES && why != EPERM && why != EROFS)) return false;
    std::error_code ec;
    // Creates the copy's folders; on failure their error code becomes errno.
    fs::create_directories(fs::path(copy).parent_path(), ec);
    if (ec) {
        errno = ec.value();
        return false;
    }
    return WriteFileAtomically(copy, bytes);
}

}  // namespace qv
