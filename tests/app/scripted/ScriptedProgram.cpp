// The program itself with a user who answers every question Yes and every message OK, for tests
// that run it as a process (and as the copies it starts of itself). Its start, every message box
// it shows and its end are appended to the file named by QV_TEST_SESSION_LOG, one line each:
//   <pid> start <program file>|<argument>...
//   <pid> box <text>
//   <pid> end <exit code>
#include "app/CQuarvelinExeApp.h"
#include "platform/host/HeadlessHost.h"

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

}  // namespace

int main(int argc, char** argv) {
    std::string start = "start " + ProgramFile();
    for (int i = 1; i < argc; ++i) start += std::string("|") + argv[i];
    Record(start);
    qv::Headless().SetMessageBoxResponder([](const qv::MessageBoxRecord& box) {
        Record("box " + OneLine(box.text));
        return (box.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
    });
    const int code = AfxWinMain(argc, argv);
    Record("end " + std::to_string(code));
    return code;
}
