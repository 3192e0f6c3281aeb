/*
 * Checks for an office lock file beside the path, then tries a non-blocking exclusive flock on the
 * file; finding either one means the file is held.
 */
#include "platform/office/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace qv::office {

bool FileHeldByAnotherProgram(const std::string& nativePath) {
    namespace fs = std::filesystem;
    const fs::path p(nativePath);
    const std::string name = p.filename().string();
    std::error_code ec;
    if (fs::exists(p.parent_path() / (".~lock." + name + "#"), ec) || fs::exists(p.parent_path() / ("~$" + name), ec)) return true;
    const int fd = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened counts as not held.
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held) ::flock(fd, LOCK_UN);
    ::close(fd);
    return held;
}

}  // namespace qv::office
