/*
 * Emulates the process snapshot API over /proc. Creating a snapshot reads every numeric /proc
 * entry once into a list of id, parent id and executable name, sorted by id. That list is
 * registered as a kernel object, and its handle is returned. Process32FirstW rewinds the
 * snapshot's cursor and Process32NextW advances it, each copying one entry into the caller's
 * structure. The list never changes after creation, so a process started later is not seen.
 */
#include "platform/sys/ToolHelp.h"

#include "platform/base/CString.h"
#include "platform/sys/PathResolve.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct ProcessInfo {
    DWORD id = 0;
    DWORD parent = 0;
    CString name;
};

class Snapshot : public qv::KernelObject {
public:
    std::vector<ProcessInfo> processes;
    size_t next = 0;
};

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string ExecutableName(const std::string& folder) {
    char buffer[4096];
    const ssize_t n = ::readlink((folder + "/exe").c_str(), buffer, sizeof buffer - 1);
    // When the exe link cannot be read, the short command name from comm is used instead; if that
    // too is gone, the result is empty.
    if (n <= 0) return ReadFirstLine(folder + "/comm");
    std::string path(buffer, static_cast<size_t>(n));
    // The link of a program whose file was replaced or removed while it runs.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    // Only the file name is kept: "/usr/bin/bash" gives "bash".
    return path.substr(path.find_last_of('/') + 1);
}

DWORD ParentOf(const std::string& folder) {
    // "pid (comm) state ppid ...": the command may hold blanks and parentheses.
    const std::string stat = ReadFirstLine(folder + "/stat");
    // The last parenthesis ends the command: in "42 (a (b)) S 1 ..." it is the one after "b)", and
    // the fields after it give state S and parent 1.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    char state = 0;
    unsigned long parent = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %lu", &state, &parent) != 2) return 0;
    return static_cast<DWORD>(parent);
}

BOOL Fill(Snapshot* snapshot, PROCESSENTRY32W* entry) {
    // The caller must set dwSize to at least this structure's size.
    if (!entry || entry->dwSize < sizeof(PROCESSENTRY32W)) {
        SetLastError(ERROR_BAD_LENGTH);
        return FALSE;
    }
    if (snapshot->next >= snapshot->processes.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    const ProcessInfo& info = snapshot->processes[snapshot->next++];
    entry->th32ProcessID = info.id;
    entry->th32ParentProcessID = info.parent;
    // Longer names are cut to fit, leaving room for the terminator.
    const int n = std::min(info.name.GetLength(), MAX_PATH - 1);
    std::copy(info.name.GetString(), info.name.GetString() + n, entry->szExeFile);
    entry->szExeFile[n] = 0;
    return TRUE;
}

Snapshot* SnapshotOf(HANDLE handle) {
    // dynamic_cast rejects a handle of any other kernel object kind.
    Snapshot* snapshot = dynamic_cast<Snapshot*>(qv::FindKernelObject(handle));
    if (!snapshot) SetLastError(ERROR_INVALID_HANDLE);
    return snapshot;
}

}  // namespace

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
    if (!(flags & TH32CS_SNAPPROCESS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    DIR* proc = ::opendir("/proc");
    if (!proc) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto snapshot = std::make_unique<Snapshot>();
    while (struct dirent* e = ::readdir(proc)) {
        char* end = nullptr;
        const unsigned long id = std::strtoul(e->d_name, &end, 10);
        // Only all-digit names are processes: "self" and "." leave end equal to d_name and are
        // skipped.
        if (end == e->d_name || *end != 0) continue;
        const std::string folder = std::string("/proc/") + e->d_name;
        const std::string name = ExecutableName(folder);
        if (name.empty()) continue;  // ended while we looked
        snapshot->processes.push_back({static_cast<DWORD>(id), ParentOf(folder), qv::FromNativePath(name)});
    }
    ::closedir(proc);
    // readdir gives no fixed order, so sorting makes the walk go by ascending id.
    std::sort(snapshot->processes.begin(), snapshot->processes.end(),
              [](const ProcessInfo& a, const ProcessInfo& b) { return a.id < b.id; });
    return qv::RegisterKernelObject(std::move(snapshot));
}

BOOL Process32FirstW(HANDLE handle, PROCESSENTRY32W* entry) {
    Snapshot* snapshot = SnapshotOf(handle);
    if (!snapshot) return FALSE;
    snapshot->next = 0;
    return Fill(snapshot, entry);
}

BOOL Process32NextW(HANDLE handle, PROCESSENTRY32W* entry) {
    Snapshot* snapshot = SnapshotOf(handle);
    return snapshot ? Fill(snapshot, entry) : FALSE;
}
