// A real FTP server for tests: Debian's pyftpdlib run by tests/support/ftp_test_server.py on
// 127.0.0.1, serving one user in a folder of the test's own. The server process is the test's
// own child; it is ended when the object goes (and ends by itself after its lifetime).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

struct FtpServerOptions {
    std::filesystem::path root;  // the user's folder
    std::string user = "drawings";
    std::string password = "up-2024";
    bool refuseActive = false;     // PORT and EPRT refused, as behind NAT
    long long dieAfterBytes = -1;  // the server goes away once an upload brought this many bytes
    bool tls = false;              // offers AUTH TLS with a self-signed certificate
};

class FtpTestServer {
public:
    explicit FtpTestServer(FtpServerOptions options);
    ~FtpTestServer();
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return m_port; }
    // The command words the server received, in order ("AUTH", "USER", "PASS", "STOR"...).
    std::vector<std::string> Commands() const;
    // Waits (bounded) until the server process has ended; true when it has.
    bool WaitForExit(int seconds);

private:
    FtpServerOptions m_options;
    std::filesystem::path m_log;
    int m_pid = -1;
    int m_port = 0;
};

// A real FTPS server for tests: Debian's vsftpd run by tests/support/vsftpd_test_server.py on
// 127.0.0.1, with a configuration of its own. TLS is required for the login and for every data
// connection, the server's certificate comes from an authority made for the test (CaFile(), for
// the client to trust), data connections are passive on ports of a range of the test's own.
// Anonymous users ("anonymous", any password) may upload into the root's existing folders. The
// server is the test's own child, ended when the object goes (and by itself after its lifetime).
class VsftpdTestServer {
public:
    explicit VsftpdTestServer(std::filesystem::path root);
    ~VsftpdTestServer();
    VsftpdTestServer(const VsftpdTestServer&) = delete;
    VsftpdTestServer& operator=(const VsftpdTestServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return m_port; }
    std::filesystem::path CaFile() const { return m_work / "ca.pem"; }
    // The commands the server received, in order, as its log shows them ("AUTH TLS", "USER
    // anonymous", "PASS <password>": vsftpd never logs the password; bytes outside ASCII as "?").
    std::vector<std::string> Commands() const;

private:
    std::filesystem::path m_work;
    int m_pid = -1;
    int m_port = 0;
};

// Other real FTPS servers for tests: Debian's proftpd (with mod_tls) or pure-ftpd, unpacked by
// scripts/fetch-test-servers and run by tests/support/tls_ftp_test_server.py on 127.0.0.1. TLS is
// required for the login and for every data connection; the certificate comes from an authority
// made for the test (CaFile()); one user logs in to the root folder and may upload into it.
struct TlsFtpServerOptions {
    enum class Kind { Proftpd, PureFtpd };
    Kind kind = Kind::Proftpd;
    std::filesystem::path root;
    std::string user = "drawings";
    std::string password = "up-2024";
    std::string tlsProtocol = "TLSv1.2 TLSv1.3";  // the versions proftpd takes (its TLSProtocol)
    std::string certificateHost = "127.0.0.1";    // the host the server's certificate names
    bool expiredCertificate = false;
    std::string lockedFolder;                     // a folder of the root where proftpd refuses stores (550)
};

class TlsFtpTestServer {
public:
    explicit TlsFtpTestServer(TlsFtpServerOptions options);
    ~TlsFtpTestServer();
    TlsFtpTestServer(const TlsFtpTestServer&) = delete;
    TlsFtpTestServer& operator=(const TlsFtpTestServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return m_port; }
    std::filesystem::path CaFile() const { return m_work / "ca.pem"; }
    // proftpd: each command with its reply code ("PASS (hidden)"); pure-ftpd: each upload.
    std::string Log() const;

private:
    std::filesystem::path m_work;
    int m_pid = -1;
    int m_port = 0;
};

// A real HTTP proxy for tests: Debian's squid, unpacked by scripts/fetch-test-servers and run by
// tests/support/squid_test_proxy.py on 127.0.0.1; it passes plain requests and tunnels CONNECT to
// any port, or refuses every CONNECT (403).
class SquidTestProxy {
public:
    explicit SquidTestProxy(const std::filesystem::path& parent, bool denyConnect = false);
    ~SquidTestProxy();
    SquidTestProxy(const SquidTestProxy&) = delete;
    SquidTestProxy& operator=(const SquidTestProxy&) = delete;

    // 0 when the proxy did not start.
    int Port() const { return m_port; }
    // The access log: one line per request ("CONNECT 127.0.0.1:2121", "PUT ftp://...").
    std::string AccessLog() const;

private:
    std::filesystem::path m_work;
    int m_pid = -1;
    int m_port = 0;
};

}  // namespace qvtest
