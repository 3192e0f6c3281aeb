// The program itself with a user who answers every question Yes and every message OK, for tests
// that run it as a process (and as the copies it starts of itself). Its start, every message box
// it shows and its end are appended to the file named by QV_TEST_SESSION_LOG, one line each:
//   <pid> start <program file>|<argument>...
//   <pid> box <text>
//   <pid> end <exit code>
// With QV_TEST_CANCEL_UPDATE set, the user of the program copy (the process started with an
// argument) presses 取消 in the first progress window of a download that shows:
//   <pid> cancel
#include "app/CQuarvelinExeApp.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/ScriptedUser.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

CQuarvelinExeApp theApp;

namespace {

// One write per line on a file opened for appending: the lines of the processes never mix.
void Record(const std::string& what) {
    const char* log = std::getenv("QV_TEST_SESSION_LOG");
    if (!log || !*log) return;
    const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::string line = std::to_string(::getpid()) + " " + what + "\n";
    if (::write(fd, line.data(), line.size()) < 0) line.clear();
    ::close(fd);
}

std::string ProgramFile() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

// Message box texts on one line: line breaks written as "\n".
std::string OneLine(const CString& text) {
    std::string out;
    for (char c : text.ToUtf8()) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// Looks at the screen when the thread's messages are first pumped: by then the download's
// progress window shows.
class CCancelWatcher : public CWnd {
public:
    afx_msg LRESULT OnLook(WPARAM, LPARAM) {
        for (HWND w = ::GetTopWindow(nullptr); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
            char16_t caption[256] = {};
            ::GetWindowText(w, caption, 256);
            if (!::IsWindowVisible(w) || CString(caption).Left(6) != u"正在下载文件") continue;
            Record("cancel");
            qv::ScriptedUser().Click(::GetDlgItem(w, 10));
            return 0;
        }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCancelWatcher, CWnd)
    ON_MESSAGE(WM_APP, OnLook)
END_MESSAGE_MAP()

}  // namespace

int main(int argc, char** argv) {
    std::string start = "start " + ProgramFile();
    for (int i = 1; i < argc; ++i) start += std::string("|") + argv[i];
    Record(start);
    qv::Headless().SetMessageBoxResponder([](const qv::MessageBoxRecord& box) {
        Record("box " + OneLine(box.text));
        return (box.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
    CCancelWatcher watcher;
    if (argc > 1 && std::getenv("QV_TEST_CANCEL_UPDATE") &&
        watcher.CreateEx(0, nullptr, u"watcher", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0))
        watcher.PostMessage(WM_APP);
    const int code = AfxWinMain(argc, argv);
    Record("end " + std::to_string(code));
    return code;
}
