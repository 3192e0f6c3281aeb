#include "platform/sys/Shell.h"

#include "platform/base/CString.h"
#include "platform/sys/LastError.h"
#include "platform/sys/PathResolve.h"
#include "platform/sys/Process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

HINSTANCE Result(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

std::atomic<qv::ShellFailureNotifier> g_notifier{nullptr};

bool IsLink(const CString& file) {
    const int colon = file.Find(u':');
    if (colon < 2) return false;
    for (int i = 0; i < colon; ++i) {
        const char16_t c = file[i];
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool other = i > 0 && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.');
        if (!letter && !other) return false;
    }
    return true;
}

// The opener program: QV_OPENER when set, else xdg-open found on PATH.
std::string OpenerProgram() {
    const char* configured = std::getenv("QV_OPENER");
    if (configured && *configured) return configured;
    const char* path = std::getenv("PATH");
    std::string folders = (path && *path) ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        if (!folder.empty()) {
            const std::string candidate = folder + "/xdg-open";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return std::string();
}

HINSTANCE Open(const CString& target, const CString& note) {
    if (target.IsEmpty()) return Result(SE_ERR_FNF);

    std::string argument;
    // What the failure names: a link as given, a file as it is on disk.
    CString named = target;
    if (IsLink(target)) {
        argument = target.ToUtf8();
    } else {
        const std::string native = qv::ResolvePath(target);
        named = qv::FromNativePath(native);
        std::error_code ec;
        if (native.empty() || !std::filesystem::exists(native, ec)) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return Result(SE_ERR_FNF);
        }
        // Absolute, so that the opener never takes a name starting with "-" for an option.
        argument = std::filesystem::absolute(native, ec).lexically_normal().string();
    }

    const long pid = qv::StartProcess(OpenerProgram(), {argument});
    if (pid < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return Result(SE_ERR_ACCESSDENIED);
    }
    // The desktop's opener may take seconds to find that it has no application for the document;
    // the window does not wait for it. It is reaped when it ends, and a failure is told then,
    // however late, so that the user never clicks without an answer.
    CString text;
    text.Format(u"<%s>文件无法打开!", named.GetString());
    if (!note.IsEmpty()) text += u"\n" + note;
    std::thread([pid, text] {
        int status = 0;
        pid_t done = -1;
        do done = ::waitpid(static_cast<pid_t>(pid), &status, 0);
        while (done < 0 && errno == EINTR);
        if (done != static_cast<pid_t>(pid) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) return;
        if (qv::ShellFailureNotifier notifier = g_notifier.load()) notifier(text);
    }).detach();
    return Result(42);
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR operation, LPCWSTR file, LPCWSTR, LPCWSTR, INT) {
    const CString verb = operation ? operation : u"";
    if (!verb.IsEmpty() && verb.CompareNoCase(u"open") != 0) return Result(SE_ERR_NOASSOC);
    return Open(file ? file : u"", CString());
}

namespace qv {

void SetShellFailureNotifier(ShellFailureNotifier notifier) { g_notifier = notifier; }

HINSTANCE OpenWrittenFile(const CString& file) {
    const std::string native = ResolvePath(file);
    const std::string folder = std::filesystem::path(native).parent_path().string();
    return Open(file, u"文件已保存在: " + CString::FromUtf8(folder.empty() ? native : folder));
}

}  // namespace qv
