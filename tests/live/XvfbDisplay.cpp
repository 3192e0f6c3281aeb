/*
 * Starts a private Xvfb as a child process, learns through a pipe the display number it picked,
 * and points DISPLAY at it until destruction, when the server is terminated and reaped. Spawn is
 * shared with RunTool, which runs a helper to its end while collecting its stdout, kills it at a
 * deadline, and lets the caller's pump run meanwhile. PumpOnce and PumpUntil turn the
 * WindowManager and Host loop in real time.
 */
#include "tests/live/XvfbDisplay.h"

#include "platform/win/Host.h"
#include "platform/win/WindowManager.h"

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qvtest {

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Runs argv[0] as a path, without a PATH search. The child's stdin and stderr go to /dev/null, and
// its stdout goes to outFd, or to /dev/null when outFd is negative. Returns -1 when the spawn
// fails.
pid_t Spawn(const std::vector<std::string>& argv, int outFd) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, devnull, 0);
    posix_spawn_file_actions_adddup2(&actions, outFd >= 0 ? outFd : devnull, 1);
    posix_spawn_file_actions_adddup2(&actions, devnull, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(devnull);
    return pid;
}

}  // namespace

bool XvfbDisplay::Installed() { return access(kXvfb, X_OK) == 0; }

XvfbDisplay::XvfbDisplay(int width, int height) {
    if (!Installed()) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // -displayfd: the server picks a free display and writes its number once it accepts clients.
    // The write end is handed over as the child's stdout (fd 1).
    m_pid = Spawn({kXvfb, "-displayfd", "1", "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                   "-noreset"},
                  fds[1]);
    // Dropping the parent's write end lets an Xvfb that dies without writing give EOF, instead of
    // holding the loop for the full 30 s.
    close(fds[1]);
    std::string number;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (m_pid > 0 && std::chrono::steady_clock::now() < until) {
        pollfd p{fds[0], POLLIN, 0};
        // Kept at 1 ms or more, because a zero timeout would poll without waiting and a negative
        // one would wait forever.
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
        if (poll(&p, 1, std::max(1, left)) <= 0) break;
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') break;
        number += c;
    }
    close(fds[0]);
    // Nothing was read, so the server is terminated and reaped. Setting m_pid to -1 keeps the
    // destructor from signalling it again, and m_name stays empty, so Started() is false.
    if (number.empty()) {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        return;
    }
    m_name = ":" + number;
    setenv("DISPLAY", m_name.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    if (!m_name.empty()) unsetenv("DISPLAY");
}

// Returns the exit code, or -1 when the pipe or spawn fails, when the deadline passes (the child
// is then killed), or when a signal ends the child.
int RunTool(const std::vector<std::string>& argv, std::string* out, void (*pump)(), int timeoutMs) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    pid_t pid = Spawn(argv, fds[1]);
    close(fds[1]);
    if (pid <= 0) {
        close(fds[0]);
        return -1;
    }
    // The read end is non-blocking so each drain stops at an empty pipe. Draining on every turn
    // keeps the child from stalling on a full pipe before waitpid sees it end.
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = -1;
    for (;;) {
        char buf[512];
        ssize_t n;
        while ((n = read(fds[0], buf, sizeof buf)) > 0)
            if (out) out->append(buf, static_cast<size_t>(n));
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (std::chrono::steady_clock::now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        if (pump) pump();
        else {
            pollfd p{fds[0], POLLIN, 0};
            poll(&p, 1, 10);
        }
    }
    // Picks up output the child wrote just before it exited.
    ssize_t n;
    char buf[512];
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        if (out) out->append(buf, static_cast<size_t>(n));
    close(fds[0]);
    if (status == -1) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PumpOnce() {
    auto& wm = qv::WindowManager::Get();
    wm.PumpUntilIdle();
    qv::Host& host = qv::GetHost();
    host.WaitForInput(std::min(wm.NextTimerDue(), host.Now() + 20));
    wm.PumpUntilIdle();
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        // The deadline is checked only between turns, so a slow turn can overrun it. A condition
        // that already holds returns at once without pumping.
        if (std::chrono::steady_clock::now() > until) return false;
        PumpOnce();
    }
    return true;
}

}  // namespace qvtest
