#include "tests/support/FtpTestServer.h"

#include "tests/support/TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace qvtest {

FtpTestServer::FtpTestServer(FtpServerOptions options) : m_options(std::move(options)) {
    m_log = m_options.root.parent_path() / ("ftp-commands-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".log");
    std::vector<std::string> args = {"/usr/bin/python3",
                                     (SourceDir() / "tests" / "support" / "ftp_test_server.py").string(),
                                     "--root", m_options.root.string(),
                                     "--user", m_options.user,
                                     "--password", m_options.password,
                                     "--log", m_log.string()};
    if (m_options.refuseActive) args.push_back("--refuse-active");
    if (m_options.dieAfterBytes >= 0) {
        args.push_back("--die-after-bytes");
        args.push_back(std::to_string(m_options.dieAfterBytes));
    }
    if (m_options.tls) args.push_back("--tls");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return;
    }
    m_pid = pid;
    // The first line is the port; making the certificate may take a moment.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[64];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    if (line.find('\n') != std::string::npos) m_port = std::atoi(line.c_str());
}

FtpTestServer::~FtpTestServer() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove(m_log, ignored);
}

std::vector<std::string> FtpTestServer::Commands() const {
    std::vector<std::string> out;
    std::ifstream in(m_log);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

bool FtpTestServer::WaitForExit(int seconds) {
    if (m_pid <= 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace qvtest
