#include "platform/sys/Process.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace qv {

long StartProcess(const std::string& nativePath, const std::vector<std::string>& arguments) {
    if (nativePath.empty() || ::access(nativePath.c_str(), X_OK) != 0) return -1;
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(nativePath);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The child starts with default signal handling and an empty mask, whatever ours are.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, nativePath.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? static_cast<long>(pid) : -1;
}

}  // namespace qv
