/*
 * Starts each test server or proxy as a child process: a Python helper script run by
 * /usr/bin/python3, with command-line flags built from the options. The port is read from the
 * first line the helper writes to its stdout. Each class keeps the child's pid and port. Its
 * destructor sends SIGTERM, reaps the child and deletes the log file or work folder, so the object
 * must outlive every use of its port. Log and work paths carry the process id and the object's
 * address, so several servers can share one parent folder.
 */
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
#include <iterator>
#include <thread>

// Declared so that posix_spawn hands the helper the test's own environment unchanged.
extern char** environ;

namespace qvtest {

namespace {

// Starts the helper and reads the port it prints on its first line once its server listens; the
// port and the helper's process id (-1 when it could not start).
int StartPrintingPort(std::vector<std::string> args, int* pidOut) {
    *pidOut = -1;
    // argv points into the buffers of args, the by-value parameter, so they stay valid until
    // posix_spawn returns; exec needs the trailing null.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // O_CLOEXEC keeps both pipe ends out of the child. The dup2 file action gives the child a
    // fresh descriptor 1 without that flag. If the pipe fails, the result is port 0 with pid -1.
    if (::pipe2(out, O_CLOEXEC) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // posix_spawn returns an error number instead of setting errno. On failure no child exists, so
    // pid stays -1 and the port 0.
    if (rc != 0) {
        ::close(out[0]);
        return 0;
    }
    *pidOut = pid;
    // The first line is the port; making the certificates may take a moment.
    std::string line;
    // Polls in 200 ms slices for up to 60 s until a newline arrives. A read of 0 or an error means
    // the helper closed stdout first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[64];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    // atoi reads the leading digits, so "2121\n" gives 2121. A line without digits gives 0, the
    // same as a timeout. In both cases pid stays set, so the destructor still ends the child.
    return line.find('\n') != std::string::npos ? std::atoi(line.c_str()) : 0;
}

}  // namespace

FtpTestServer::FtpTestServer(FtpServerOptions options) : m_options(std::move(options)) {
    // The log lands beside the root, not inside it, named for example
    // ftp-commands-4242-<address>.log, so it is not one of the user's files.
    m_log = m_options.root.parent_path() / ("ftp-commands-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".log");
    std::vector<std::string> args = {"/usr/bin/python3",
                                     (SourceDir() / "tests" / "support" / "ftp_test_server.py").string(),
                                     "--root", m_options.root.string(),
                                     "--user", m_options.user,
                                     "--password", m_options.password,
                                     "--log", m_log.string()};
    if (m_options.refuseActive) args.push_back("--refuse-active");
    // The default of -1, or any negative value, leaves the flag out.
    if (m_options.dieAfterBytes >= 0) {
        args.push_back("--die-after-bytes");
        args.push_back(std::to_string(m_options.dieAfterBytes));
    }
    if (m_options.tls) args.push_back("--tls");
    // Port() then reports 0 when the helper did not start or printed no port.
    m_port = StartPrintingPort(std::move(args), &m_pid);
}

FtpTestServer::~FtpTestServer() {
    // Skips a helper that never started and one that WaitForExit already reaped. waitpid blocks
    // until the child has ended, so no zombie is left.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    // The error_code overload keeps the destructor from throwing when the helper never created the
    // log.
    std::error_code ignored;
    std::filesystem::remove(m_log, ignored);
}

std::vector<std::string> FtpTestServer::Commands() const {
    std::vector<std::string> out;
    std::ifstream in(m_log);
    // A missing log fails the stream at once and gives an empty list. Blank lines are skipped.
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

bool FtpTestServer::WaitForExit(int seconds) {
    // A helper that never started, or that was already reaped, counts as ended.
    if (m_pid <= 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // WNOHANG checks without blocking. Clearing m_pid after reaping keeps the destructor from
        // signalling a pid that may since belong to another process.
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

VsftpdTestServer::VsftpdTestServer(std::filesystem::path root) {
    m_work = root.parent_path() / ("vsftpd-" + std::to_string(::getpid()) + "-" +
                                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // Created before the start because the helper is handed this folder; the destructor removes
    // the whole tree.
    std::filesystem::create_directories(m_work);
    m_port = StartPrintingPort({"/usr/bin/python3", (SourceDir() / "tests" / "support" / "vsftpd_test_server.py").string(),
                                "--root", root.string(), "--work", m_work.string()},
                               &m_pid);
}

VsftpdTestServer::~VsftpdTestServer() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_work, ignored);
}

std::vector<std::string> VsftpdTestServer::Commands() const {
    // Lines such as: ... [pid 12] [ftp] FTP command: Client "127.0.0.1", "STOR a.dwg"
    static const std::string kMark = "FTP command: Client \"";
    std::vector<std::string> out;
    std::ifstream in(m_work / "vsftpd.log");
    for (std::string line; std::getline(in, line);) {
        const std::size_t mark = line.find(kMark);
        if (mark == std::string::npos) continue;
        // Finds the quote that opens the command, after the client address.
        const std::size_t open = line.find(", \"", mark + kMark.size());
        // The line needs room for ', "' plus a closing quote and must end in that quote; other
        // lines are skipped.
        if (open == std::string::npos || line.size() < open + 4 || line.back() != '"') continue;
        out.push_back(line.substr(open + 3, line.size() - open - 4));
    }
    return out;
}

namespace {

// Names the folder kind-pid-address, so each object gets its own folder under parent.
std::filesystem::path WorkFolder(const std::filesystem::path& parent, const char* kind, const void* self) {
    std::filesystem::path work = parent / (std::string(kind) + "-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(reinterpret_cast<std::uintptr_t>(self)));
    std::filesystem::create_directories(work);
    return work;
}

// Shared shutdown for the TLS server and the proxy: SIGTERM, reap, then remove the work folder
// without throwing.
void EndHelper(int pid, const std::filesystem::path& work) {
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
}

// Reads the whole file as bytes; a missing file gives an empty string.
std::string WholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TlsFtpTestServer::TlsFtpTestServer(TlsFtpServerOptions options) {
    m_work = WorkFolder(options.root.parent_path(), "ftps", this);
    std::vector<std::string> args = {"/usr/bin/python3",
                                     (SourceDir() / "tests" / "support" / "tls_ftp_test_server.py").string(),
                                     "--kind", options.kind == TlsFtpServerOptions::Kind::Proftpd ? "proftpd" : "pure-ftpd",
                                     "--root", options.root.string(),
                                     "--work", m_work.string(),
                                     "--user", options.user,
                                     "--password", options.password,
                                     "--tls-protocol", options.tlsProtocol,
                                     "--certificate-host", options.certificateHost};
    if (options.expiredCertificate) args.push_back("--expired");
    // An empty lockedFolder leaves --locked out.
    if (!options.lockedFolder.empty()) {
        args.push_back("--locked");
        args.push_back(options.lockedFolder);
    }
    m_port = StartPrintingPort(std::move(args), &m_pid);
}

TlsFtpTestServer::~TlsFtpTestServer() { EndHelper(m_pid, m_work); }

std::string TlsFtpTestServer::Log() const { return WholeFile(m_work / "commands.log"); }

SquidTestProxy::SquidTestProxy(const std::filesystem::path& parent, bool denyConnect) {
    m_work = WorkFolder(parent, "squid", this);
    std::vector<std::string> args = {"/usr/bin/python3", (SourceDir() / "tests" / "support" / "squid_test_proxy.py").string(),
                                     "--work", m_work.string()};
    // Only with denyConnect is --deny-connect passed.
    if (denyConnect) args.push_back("--deny-connect");
    m_port = StartPrintingPort(std::move(args), &m_pid);
}

SquidTestProxy::~SquidTestProxy() { EndHelper(m_pid, m_work); }

std::string SquidTestProxy::AccessLog() const { return WholeFile(m_work / "access.log"); }

}  // namespace qvtest
