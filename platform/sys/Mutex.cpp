#include "platform/sys/Mutex.h"

#include "platform/base/CString.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

class MutexObject : public qv::KernelObject {
public:
    explicit MutexObject(int fd) : m_fd(fd) {}
    ~MutexObject() override {
        if (m_fd >= 0) ::close(m_fd);
    }

private:
    int m_fd;
};

bool IsFolder(const char* path) {
    struct stat st;
    return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (IsFolder(runtime)) return runtime;
    const char* temp = std::getenv("TMPDIR");
    return IsFolder(temp) ? temp : "/tmp";
}

// The lock file of a mutex name. The user id keeps users apart in a shared temporary
// folder; bytes outside a safe set are written in hexadecimal so that no name ("Global\x",
// "../x") can leave the folder.
std::string LockFilePath(const CString& name) {
    std::string file = "qv-mutex-" + std::to_string(::getuid()) + "-";
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : name.ToUtf8()) {
        const bool safe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (safe) {
            file += static_cast<char>(c);
        } else {
            file += '%';
            file += hex[c >> 4];
            file += hex[c & 0xF];
        }
    }
    return RuntimeFolder() + "/" + file + ".lock";
}

}  // namespace

HANDLE CreateMutexW(const void*, BOOL, LPCWSTR name) {
    if (!name) {
        SetLastError(ERROR_SUCCESS);
        return qv::RegisterKernelObject(std::make_unique<MutexObject>(-1));
    }
    const std::string path = LockFilePath(CString(name));
    // Close-on-exec: a program started from here must not keep the lock after we end.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qv::SetLastErrorFromErrno(errno);
        return nullptr;
    }
    DWORD error = ERROR_SUCCESS;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            const int saved = errno;
            ::close(fd);
            qv::SetLastErrorFromErrno(saved);
            return nullptr;
        }
        error = ERROR_ALREADY_EXISTS;
    }
    HANDLE handle = qv::RegisterKernelObject(std::make_unique<MutexObject>(fd));
    SetLastError(error);
    return handle;
}
