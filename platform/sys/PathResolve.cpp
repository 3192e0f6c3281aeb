#include "platform/sys/PathResolve.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
std::string FindNoCase(const std::string& folder, const std::string& name) {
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

    std::string result = absolute ? "/" : "";
    bool matching = true;
    for (size_t i = 0; i < parts.size(); ++i) {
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
        if (i + 1 < parts.size()) result += "/";
    }
    if (trailingSlash) result += "/";
    return result;
}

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
