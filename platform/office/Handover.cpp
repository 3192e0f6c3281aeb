/*
 * Picks a fresh time-stamped path in the output folder, lets the caller's write callback fill it,
 * records each written path under a mutex, then opens it with the desktop opener when one can run,
 * or else prints the path on stderr. A failed write removes whatever it left, and the path is not
 * recorded.
 */
#include "platform/office/Handover.h"

#include "platform/sys/PathResolve.h"
#include "platform/sys/Shell.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace qv::office {

namespace fs = std::filesystem;

namespace {

// Guards g_handed for HandOver and HandedOverFiles.
std::mutex g_lock;
std::vector<std::string> g_handed;

}  // namespace

std::string OutputFolder() {
    if (const char* d = std::getenv("QV_DOCUMENTS_DIR"); d && *d) return d;
    // Unlike QV_DOCUMENTS_DIR, the XDG folder is used only when it already exists.
    if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"); d && *d && fs::is_directory(d)) return d;
    const char* home = std::getenv("HOME");
    const std::string h = home && *home ? home : "/tmp";
    std::error_code ec;
    if (fs::is_directory(h + "/Documents", ec)) return h + "/Documents";
    return h;
}

std::string NewOutputPath(const std::string& stem, const std::string& extension) {
    const fs::path folder(OutputFolder());
    std::error_code ec;
    fs::create_directories(folder, ec);
    const time_t now = ::time(nullptr);
    struct tm local{};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // An empty stem falls back to a fixed default name.
    const std::string base = (stem.empty() ? std::string("文档") : stem) + " " + stamp;
    // Counts up from 1 until a name is free; the first try has no number, so the second is " (2)".
    for (int n = 1;; ++n) {
        const std::string name = base + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + "." + extension;
        const fs::path p = folder / name;
        if (!fs::exists(p, ec)) return p.string();
    }
}

bool HandOver(const std::string& stem, const std::string& extension, const std::function<bool(const std::string&, std::string&)>& write,
              std::string& path, std::string& error) {
    path = NewOutputPath(stem, extension);
    if (!write(path, error)) {
        std::error_code ec;
        fs::remove(path, ec);
        path.clear();
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_handed.push_back(path);
    }
    const char* opener = std::getenv("QV_OPENER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Any display, or an explicitly set opener, is taken to mean the file can be opened for the
    // user.
    if ((opener && *opener) || (display && *display) || (wayland && *wayland)) {
        qv::OpenWrittenFile(qv::FromNativePath(path));
    } else {
        std::fprintf(stderr, "office: the finished file is %s\n", path.c_str());
    }
    return true;
}

std::vector<std::string> HandedOverFiles() {
    std::lock_guard<std::mutex> guard(g_lock);
    // Returns the vector by value, so the caller's list is not touched by later appends.
    return g_handed;
}

}  // namespace qv::office
