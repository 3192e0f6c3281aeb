#include "platform/sys/PathResolve.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

namespace qv {

namespace {

bool Exists(const std::string& native) {
    struct stat st;
    return !native.empty() && ::lstat(native.c_str(), &st) == 0;
}

// The entry of folder whose name equals name without regard to case; empty when none does.
std::atomic<unsigned long> g_folderScans{0};

std::string FindNoCase(const std::string& folder, const std::string& name) {
    ++g_folderScans;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::string();
    const CString wanted = CString::FromUtf8(name);
    std::string found;
    while (struct dirent* e = ::readdir(dir)) {
        const std::string entry = e->d_name;
        if (entry == "." || entry == "..") continue;
        if (CString::FromUtf8(entry).CompareNoCase(wanted) == 0) {
            found = entry;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// Folder paths as written (absolute or relative, "/" separated) and the folders they matched.
std::mutex g_matchedLock;
std::map<std::string, std::string> g_matched;

// The path as the file system resolves it: its longest existing part by its real path (every
// symbolic link followed), the rest as written. Nothing when an existing part cannot be resolved
// (a link to nowhere, a loop).
std::optional<std::filesystem::path> ResolveExisting(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path whole = fs::absolute(path, ec);
    if (ec) return std::nullopt;
    fs::path head = whole, tail;
    for (;;) {
        struct stat st;
        if (::lstat(head.c_str(), &st) == 0) {
            char* real = ::realpath(head.c_str(), nullptr);
            if (!real) return std::nullopt;
            fs::path resolved(real);
            std::free(real);
            return (tail.empty() ? resolved : resolved / tail).lexically_normal();
        }
        if (!head.has_relative_path()) return std::nullopt;
        tail = tail.empty() ? head.filename() : head.filename() / tail;
        head = head.parent_path();
    }
}

}  // namespace

std::string ResolvePath(const CString& path) {
    std::string text = path.ToUtf8();
    for (char& c : text)
        if (c == '\\') c = '/';
    bool absolute = false;
    if (text.size() >= 2 && text[1] == ':' &&
        ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
        text.erase(0, 2);
        absolute = true;
    }
    if (!text.empty() && text[0] == '/') absolute = true;

    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const bool trailingSlash = !text.empty() && text.back() == '/' && !parts.empty();

    std::string written = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) written += (i ? "/" : "") + parts[i];
    if (written.empty()) return absolute ? "/" : std::string();
    if (Exists(written)) return trailingSlash ? written + "/" : written;

    // Folders matched before start the walk where they are still there: the program names its
    // own folder in upper case (as Windows reports it), and would otherwise search every folder
    // from the root for each of its files. Relative paths depend on the current folder: not kept.
    std::string result = absolute ? "/" : "";
    size_t first = 0;
    std::string key = absolute ? "/" : "";
    {
        std::vector<std::string> prefixes;
        for (size_t i = 0; absolute && i + 1 < parts.size(); ++i) {
            key += (i ? "/" : "") + parts[i];
            prefixes.push_back(key);
        }
        std::lock_guard<std::mutex> lock(g_matchedLock);
        for (size_t i = prefixes.size(); i-- > 0;) {
            const auto it = g_matched.find(prefixes[i]);
            if (it != g_matched.end() && Exists(it->second)) {
                result = it->second + "/";
                first = i + 1;
                break;
            }
        }
    }
    key = absolute ? "/" : "";
    for (size_t i = 0; i < first; ++i) key += (i ? "/" : "") + parts[i];
    bool matching = true;
    for (size_t i = first; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string candidate = result + part;
        if (matching && part != "." && part != ".." && !Exists(candidate)) {
            const std::string found = FindNoCase(result, part);
            if (!found.empty()) {
                candidate = result + found;
            } else {
                matching = false;
            }
        }
        result = candidate;
        key += (i ? "/" : "") + part;
        if (absolute && matching && i + 1 < parts.size() && part != "." && part != ".." && key != result) {
            std::lock_guard<std::mutex> lock(g_matchedLock);
            if (g_matched.size() >= 1024) g_matched.clear();
            g_matched[key] = result;
        }
        if (i + 1 < parts.size()) result += "/";
    }
    if (trailingSlash) result += "/";
    return result;
}

unsigned long FolderScans() { return g_folderScans.load(); }

bool StaysInsideFolder(const std::string& folder, const std::string& path) {
    const auto root = ResolveExisting(folder);
    const auto target = ResolveExisting(path);
    if (!root || !target) return false;
    auto r = root->begin();
    auto t = target->begin();
    for (; r != root->end() && !r->empty(); ++r, ++t)
        if (t == target->end() || *r != *t) return false;
    return t != target->end();
}

CString FromNativePath(const std::string& native) { return CString::FromUtf8(native); }

CString PathOnDisk(const CString& path) { return path.IsEmpty() ? CString() : FromNativePath(ResolvePath(path)); }

BOOL GetCurrentFolder(CString* out) {
    char buffer[4096];
    if (!::getcwd(buffer, sizeof buffer)) return FALSE;
    *out = FromNativePath(buffer);
    return TRUE;
}

BOOL PathExists(const CString& path) {
    if (path.IsEmpty()) return FALSE;
    struct stat st;
    return ::stat(ResolvePath(path).c_str(), &st) == 0;
}

}  // namespace qv
