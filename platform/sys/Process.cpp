/*
 * Starts a program through posix_spawn, with no shell in between. Its arguments are the path
 * followed by the given arguments. Its environment is this process's own, where each given
 * "NAME=value" entry replaces the inherited entry of that name or is added when there is none.
 */
#include "platform/sys/Process.h"

#include <signal.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace qv {

long StartProcess(const std::string& nativePath, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment) {
    // A missing or non-executable file gives -1 before anything is built or spawned.
    if (nativePath.empty() || ::access(nativePath.c_str(), X_OK) != 0) return -1;
    std::vector<std::string> args;
    args.reserve(arguments.size() + 1);
    args.push_back(nativePath);
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv and envp point into the storage of args and entries, so those vectors must stay alive
    // and unchanged until posix_spawn returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // An inherited entry is dropped when a given entry starts with its whole name plus "=".
        // "PATH=/x" replaces "PATH=..." but leaves "PATHEXT=..." alone.
        for (const std::string& added : environment)
            replaced = replaced || added.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) entries.push_back(entry);
    }
    // A given entry without "=" is neither added nor able to replace anything.
    for (const std::string& added : environment)
        if (added.find('=') != std::string::npos) entries.push_back(added);
    std::vector<char*> envp;
    for (std::string& e : entries) envp.push_back(e.data());
    envp.push_back(nullptr);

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
    const int rc = ::posix_spawn(&pid, nativePath.c_str(), nullptr, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    return rc == 0 ? static_cast<long>(pid) : -1;
}

}  // namespace qv
