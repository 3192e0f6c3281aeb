// FTP uploads against real FTP servers on 127.0.0.1 (pyftpdlib, and vsftpd requiring TLS, both
// started by the test): the bytes arrive as they are, over TLS too, a refused login and a server
// that goes away fail with their codes, active mode falls back to passive where the server refuses
// our address, TLS is asked for and a certificate nobody vouches for gets no password, a server
// without TLS gets none unless plain FTP is allowed, and a remote path cannot smuggle commands.
// Against proftpd and pure-ftpd (unpacked by scripts/fetch-test-servers) and through squid: TLS
// 1.2 and TLS 1.3-only servers both take the file whole, certificate failures and refusals say
// what was refused, and through a proxy the upload tunnels, the proxy seeing no password.
#include "platform/net/CFtpConnection.h"
#include "platform/net/CInternetException.h"
#include "platform/net/CInternetSession.h"
#include "platform/sys/LastError.h"
#include "tests/support/FtpTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using qvtest::FtpServerOptions;
using qvtest::FtpTestServer;

// Every byte value, line ends of both kinds and a DOS end-of-file mark: what a text-mode transfer
// would change.
std::string DrawingBytes(std::size_t size) {
    // Twelve fixed bytes come first: a CRLF, a lone LF, a lone CR, 0x1A and a NUL. The NUL is
    // pushed separately because the const char* constructor stops at a NUL. A size below 12 still
    // returns these 12 bytes.
    std::string bytes = "AC1032\r\n\n\r\x1a";
    bytes.push_back('\0');
    // The seed is fixed, so a given size always gives the same bytes. Each step is a 32-bit linear
    // congruential update, and the top byte of the new state is appended.
    std::uint32_t state = 20240601;
    while (bytes.size() < size) {
        state = state * 1664525u + 1013904223u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    return bytes;
}

// Matches whole entries exactly, with no prefix matching; the vsftpd test below tests prefixes
// with rfind instead.
bool Contains(const std::vector<std::string>& commands, const std::string& word) {
    return std::find(commands.begin(), commands.end(), word) != commands.end();
}

// Each test gets a fresh temp dir holding ftproot/up/2024, served as the FTP root, and a local
// file to upload. dir is declared first so that it exists before root and local are derived from
// it.
class FtpConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir / "ftproot";
        fs::create_directories(root / "up" / "2024");
        local = dir / "a.dwg";
        // 300 KiB plus 7 bytes, so the file does not end on a 1 KiB boundary.
        qvtest::WriteFile(local, DrawingBytes(300 * 1024 + 7));
        // The test server speaks plain FTP: the cases below are about other things.
        session.SetOption(QV_INTERNET_OPTION_FTP_PLAIN, 1);
    }
    FtpServerOptions Options() const {
        FtpServerOptions o;
        o.root = root;
        return o;
    }
    CString LocalPath() const { return CString::FromUtf8(local.string()); }
    // Takes ownership of the connection. A failed connect or login throws a CInternetException*
    // instead, which the tests below catch. The default password is the one the test servers
    // accept.
    std::unique_ptr<CFtpConnection> Connect(const FtpTestServer& server, const char16_t* password = u"up-2024") {
        return std::unique_ptr<CFtpConnection>(
            session.GetFtpConnection(u"127.0.0.1", u"drawings", password, static_cast<INTERNET_PORT>(server.Port())));
    }

    qvtest::TempDir dir;
    fs::path root;
    fs::path local;
    CInternetSession session;
};

TEST_F(FtpConnectionTest, PutsTheFileByteForByteInBinaryMode) {
    FtpTestServer server(Options());
    // A port of 0 means the server could not start.
    ASSERT_NE(0, server.Port()) << "the FTP test server needs python3-pyftpdlib (scripts/install-deps)";
    auto ftp = Connect(server);
    struct Case {
        const char16_t* remote;
        fs::path stored;
    };
    // A nested relative path, an absolute one with non-ASCII letters and a space, and a name with
    // # and ?. The absolute path lands under root, which the server serves as /.
    const Case cases[] = {
        {u"up/2024/a.dwg", root / "up" / "2024" / "a.dwg"},
        {u"/up/图纸 一.dwg", root / "up" / "图纸 一.dwg"},
        {u"b#1?.dwg", root / "b#1?.dwg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.remote).ToUtf8());
        // Every put goes over the same connection, and each stored copy must equal the local file
        // byte for byte.
        ASSERT_TRUE(ftp->PutFile(LocalPath(), c.remote, FTP_TRANSFER_TYPE_BINARY)) << ftp->GetLastErrorText().ToUtf8();
        EXPECT_EQ(qvtest::ReadFile(local), qvtest::ReadFile(c.stored));
    }
    // Checked after all three puts: nothing switched the connection to passive, and the server saw
    // an active-mode command.
    EXPECT_FALSE(ftp->IsPassive()) << "the server takes our address: active mode as asked";
    EXPECT_TRUE(Contains(server.Commands(), "EPRT") || Contains(server.Commands(), "PORT"));
}

TEST_F(FtpConnectionTest, FallsBackToPassiveWhenTheServerRefusesOurAddress) {
    FtpServerOptions o = Options();
    // The server rejects the address we offer for active mode, yet the upload must still succeed,
    // now over EPSV or PASV.
    o.refuseActive = true;
    FtpTestServer server(o);
    ASSERT_NE(0, server.Port());
    auto ftp = Connect(server);
    ASSERT_TRUE(ftp->PutFile(LocalPath(), u"up/a.dwg")) << ftp->GetLastErrorText().ToUtf8();
    EXPECT_EQ(qvtest::ReadFile(local), qvtest::ReadFile(root / "up" / "a.dwg"));
    EXPECT_TRUE(ftp->IsPassive());
    const auto commands = server.Commands();
    EXPECT_TRUE(Contains(commands, "EPSV") || Contains(commands, "PASV"));
}

TEST_F(FtpConnectionTest, ARefusedLoginThrowsTheLoginFailure) {
    FtpTestServer server(Options());
    ASSERT_NE(0, server.Port());
    try {
        // Connect is expected to throw; the exception is a heap object released with Delete().
        Connect(server, u"wrong");
        FAIL() << "the login was taken";
    } catch (CInternetException* e) {
        EXPECT_EQ(ERROR_INTERNET_LOGIN_FAILURE, e->m_dwError);
        // Find returns -1 when the text is absent.
        EXPECT_EQ(-1, e->GetErrorMessage().Find(u"wrong")) << "the password is never part of the error text";
        e->Delete();
    }
    // No upload command reached the server after the refused login.
    EXPECT_FALSE(Contains(server.Commands(), "STOR"));
}

TEST_F(FtpConnectionTest, NobodyListeningThrowsCannotConnect) {
    int port = 0;
    {
        FtpTestServer gone(Options());
        // The port comes from a server destroyed at the end of this block, so nothing is expected
        // to listen on it when the connect is tried.
        port = gone.Port();
    }
    ASSERT_NE(0, port);
    try {
        // The unique_ptr is only there to free a connection, should one be made.
        std::unique_ptr<CFtpConnection>(
            session.GetFtpConnection(u"127.0.0.1", u"drawings", u"up-2024", static_cast<INTERNET_PORT>(port)));
        FAIL() << "connected to nobody";
    } catch (CInternetException* e) {
        EXPECT_EQ(ERROR_INTERNET_CANNOT_CONNECT, e->m_dwError);
        e->Delete();
    }
}

TEST_F(FtpConnectionTest, AServerThatGoesAwayMidTransferFailsTheUpload) {
    // An 8 MiB file against a server that dies after 64 KiB, so the transfer is cut off long
    // before its end.
    qvtest::WriteFile(local, DrawingBytes(8 * 1024 * 1024));
    FtpServerOptions o = Options();
    o.dieAfterBytes = 64 * 1024;
    FtpTestServer server(o);
    ASSERT_NE(0, server.Port());
    auto ftp = Connect(server);
    // Cleared first, so that the check below proves PutFile itself set a code.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(ftp->PutFile(LocalPath(), u"up/a.dwg"));
    EXPECT_NE(ERROR_SUCCESS, GetLastError());
    EXPECT_FALSE(ftp->GetLastErrorText().IsEmpty());
    EXPECT_TRUE(server.WaitForExit(60));
}

TEST_F(FtpConnectionTest, AsksForTlsAndSendsNoPasswordToAnUntrustedCertificate) {
    FtpServerOptions o = Options();
    o.tls = true;
    FtpTestServer server(o);
    ASSERT_NE(0, server.Port());
    try {
        // The server offers a certificate the default trust does not vouch for. The login must
        // fail with INVALID_CA after AUTH, but before USER or PASS.
        Connect(server);
        FAIL() << "a self-signed certificate was trusted";
    } catch (CInternetException* e) {
        EXPECT_EQ(ERROR_INTERNET_INVALID_CA, e->m_dwError);
        e->Delete();
    }
    const auto commands = server.Commands();
    EXPECT_TRUE(Contains(commands, "AUTH"));
    EXPECT_FALSE(Contains(commands, "USER"));
    EXPECT_FALSE(Contains(commands, "PASS"));
}

TEST_F(FtpConnectionTest, APlainServerGetsNoPasswordUnlessPlainFtpIsAllowed) {
    {
        FtpTestServer server(Options());
        ASSERT_NE(0, server.Port());
        // A fresh session without the plain-FTP option: a server that does not take TLS must get
        // no login at all.
        CInternetSession strict;
        try {
            std::unique_ptr<CFtpConnection>(
                strict.GetFtpConnection(u"127.0.0.1", u"drawings", u"up-2024", static_cast<INTERNET_PORT>(server.Port())));
            FAIL() << "a server without TLS was given the password";
        } catch (CInternetException* e) {
            EXPECT_EQ(ERROR_INTERNET_SECURITY_CHANNEL_ERROR, e->m_dwError);
            e->Delete();
        }
        const auto commands = server.Commands();
        EXPECT_TRUE(Contains(commands, "AUTH"));
        EXPECT_FALSE(Contains(commands, "USER"));
        EXPECT_FALSE(Contains(commands, "PASS"));
    }
    // Allowed explicitly (the fixture's session): TLS is still asked for first.
    FtpTestServer server(Options());
    ASSERT_NE(0, server.Port());
    // The fixture's session allows plain FTP, so the login goes ahead even without TLS, but AUTH
    // must still be the first command sent.
    auto ftp = Connect(server);
    ASSERT_TRUE(ftp->PutFile(LocalPath(), u"a.dwg"));
    const auto commands = server.Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ("AUTH", commands.front()) << "TLS is asked for before the user name";
    EXPECT_TRUE(Contains(commands, "PASS"));
}

TEST_F(FtpConnectionTest, OverTlsTheFileArrivesWholeThroughPassiveDataConnections) {
    // vsftpd requires TLS for the login and the data; its certificate comes from the test's own
    // authority.
    qvtest::VsftpdTestServer server(root);
    ASSERT_NE(0, server.Port()) << "the FTPS test server needs vsftpd and python3-openssl (scripts/install-deps)";
    const auto port = static_cast<INTERNET_PORT>(server.Port());
    {
        // Until the authority is trusted its certificate is nobody's: no user name leaves.
        CInternetSession strict;
        // This session runs before SSL_CERT_FILE is set, so the test's authority is not trusted
        // yet.
        try {
            std::unique_ptr<CFtpConnection>(strict.GetFtpConnection(u"127.0.0.1", u"anonymous", u"drawings@example.org", port));
            FAIL() << "a certificate nobody vouches for was trusted";
        } catch (CInternetException* e) {
            EXPECT_EQ(ERROR_INTERNET_INVALID_CA, e->m_dwError);
            e->Delete();
        }
        // Matches the whole command line, user name included.
        EXPECT_FALSE(Contains(server.Commands(), "USER anonymous"));
    }
    // From here on, SSL_CERT_FILE names the test authority's file, so its certificate is trusted.
    qvtest::ScopedVariable trust("SSL_CERT_FILE", server.CaFile().string());
    // With plain FTP allowed too: the server takes TLS, so the data goes as it does under TLS.
    for (const bool plainAllowed : {false, true}) {
        SCOPED_TRACE(plainAllowed);
        CInternetSession tls;
        if (plainAllowed) tls.SetOption(QV_INTERNET_OPTION_FTP_PLAIN, 1);
        std::unique_ptr<CFtpConnection> ftp;
        try {
            ftp.reset(tls.GetFtpConnection(u"127.0.0.1", u"anonymous", u"drawings@example.org", port));
        } catch (CInternetException* e) {
            // A failed login is recorded and the pass is skipped, so an empty ftp is never used.
            ADD_FAILURE() << "no login: " << e->m_dwError << " " << e->GetErrorMessage().ToUtf8();
            e->Delete();
            continue;
        }
        // Each pass writes its own remote name, so the second comparison cannot pass on the first
        // pass's file.
        const char16_t* remote = plainAllowed ? u"up/2024/图纸 二.dwg" : u"up/2024/a.dwg";
        ASSERT_TRUE(ftp->PutFile(LocalPath(), remote)) << ftp->GetLastErrorText().ToUtf8();
        // The remote path is converted from UTF-16, so the non-ASCII name maps to the stored file
        // under root.
        EXPECT_TRUE(qvtest::ReadFile(local) == qvtest::ReadFile(root / fs::path(std::u16string(remote))));
        EXPECT_TRUE(ftp->IsPassive());
    }
    const auto commands = server.Commands();
    // PROT P shows that the data connections were protected too. No command starting with EPRT or
    // PORT means every transfer went passive; rfind(prefix, 0) == 0 is a prefix test.
    EXPECT_TRUE(Contains(commands, "PROT P"));
    EXPECT_FALSE(std::any_of(commands.begin(), commands.end(), [](const std::string& c) {
        return c.rfind("EPRT", 0) == 0 || c.rfind("PORT", 0) == 0;
    }));
}

TEST_F(FtpConnectionTest, RefusesWhatIsNoFileAndPathsThatWouldEndTheCommand) {
    FtpTestServer server(Options());
    ASSERT_NE(0, server.Port());
    auto ftp = Connect(server);
    struct Case {
        CString localFile;
        const char16_t* remote;
        DWORD error;
    };
    // PutFile must refuse all four before sending anything: a remote with a CRLF that would end
    // STOR and start a DELE, an empty remote, a local path that is a directory, and a local file
    // that does not exist.
    const Case cases[] = {
        {LocalPath(), u"a.dwg\r\nDELE up", ERROR_INVALID_PARAMETER},
        {LocalPath(), u"", ERROR_INVALID_PARAMETER},
        {CString::FromUtf8(dir.path().string()), u"x.dwg", ERROR_FILE_NOT_FOUND},
        {CString::FromUtf8((dir / "missing.dwg").string()), u"x.dwg", ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.remote).ToUtf8());
        EXPECT_FALSE(ftp->PutFile(c.localFile, c.remote));
        EXPECT_EQ(c.error, GetLastError());
    }
    // Neither STOR nor the smuggled DELE reached the server.
    EXPECT_FALSE(Contains(server.Commands(), "STOR"));
    EXPECT_FALSE(Contains(server.Commands(), "DELE"));
}

// Reuses the fixture's root and local file. TryConnect's sessions do not set the plain-FTP option,
// so these servers must be reached over TLS.
class TlsServersTest : public FtpConnectionTest {
protected:
    static constexpr const char* kMissing = "the test servers are unpacked by scripts/fetch-test-servers (scripts/install-deps)";

    qvtest::TlsFtpServerOptions Tls(qvtest::TlsFtpServerOptions::Kind kind = qvtest::TlsFtpServerOptions::Kind::Proftpd) const {
        qvtest::TlsFtpServerOptions o;
        o.kind = kind;
        o.root = root;
        return o;
    }
    // Logs in over TLS; the exception's code, or 0 with the connection made.
    DWORD TryConnect(const qvtest::TlsFtpTestServer& server, std::unique_ptr<CFtpConnection>* ftp,
                     const char16_t* password = u"up-2024", CString* message = nullptr) {
        // The session is local to this call, while *ftp keeps the connection. Returns 0 on
        // success, else the exception's code; message is filled only on failure.
        CInternetSession tls;
        try {
            ftp->reset(tls.GetFtpConnection(u"127.0.0.1", u"drawings", password, static_cast<INTERNET_PORT>(server.Port())));
            return 0;
        } catch (CInternetException* e) {
            const DWORD code = e->m_dwError;
            if (message) *message = e->GetErrorMessage();
            e->Delete();
            return code;
        }
    }
};

TEST_F(TlsServersTest, ServersOfEitherTlsVersionTakeTheFileWhole) {
    using Kind = qvtest::TlsFtpServerOptions::Kind;
    struct Case {
        const char* name;
        Kind kind;
        const char* protocols;
    };
    const Case cases[] = {
        {"proftpd, TLS 1.3 only", Kind::Proftpd, "TLSv1.3"},
        {"proftpd, TLS 1.2 only", Kind::Proftpd, "TLSv1.2"},
        {"pure-ftpd", Kind::PureFtpd, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TlsFtpServerOptions o = Tls(c.kind);
        // A protocol is set only when the case names one; otherwise the options keep their own
        // tlsProtocol.
        if (*c.protocols) o.tlsProtocol = c.protocols;
        qvtest::TlsFtpTestServer server(o);
        ASSERT_NE(0, server.Port()) << kMissing;
        qvtest::ScopedVariable trust("SSL_CERT_FILE", server.CaFile().string());
        std::unique_ptr<CFtpConnection> ftp;
        ASSERT_EQ(0u, TryConnect(server, &ftp));
        // Twice on one connection: the second transfer reuses the TLS session of the first.
        for (const char16_t* remote : {u"up/2024/a.dwg", u"up/图纸 二.dwg"}) {
            // The root is shared by every case, so the target is removed first. Otherwise a file
            // left by an earlier case could satisfy the comparison.
            fs::remove(root / fs::path(std::u16string(remote)));
            ASSERT_TRUE(ftp->PutFile(LocalPath(), remote)) << ftp->GetLastErrorText().ToUtf8();
            // On a mismatch, the stored file's size and the server log are printed.
            EXPECT_TRUE(qvtest::ReadFile(local) == qvtest::ReadFile(root / fs::path(std::u16string(remote))))
                << qvtest::ReadFile(root / fs::path(std::u16string(remote))).size() << " " << server.Log();
        }
    }
}

TEST_F(TlsServersTest, CertificateFailuresNameTheirReasonAndNothingIsSent) {
    struct Case {
        const char* name;
        const char* host;  // the host the certificate names
        bool expired;
        bool trusted;
        DWORD error;
    };
    const Case cases[] = {
        {"expired", "127.0.0.1", true, true, ERROR_INTERNET_SEC_CERT_DATE_INVALID},
        {"another host", "ftp.example.org", false, true, ERROR_INTERNET_SEC_CERT_CN_INVALID},
        {"unknown authority", "127.0.0.1", false, false, ERROR_INTERNET_INVALID_CA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TlsFtpServerOptions o = Tls();
        o.certificateHost = c.host;
        o.expiredCertificate = c.expired;
        qvtest::TlsFtpTestServer server(o);
        ASSERT_NE(0, server.Port()) << kMissing;
        // Untrusted: the system's authorities.
        std::optional<qvtest::ScopedVariable> trust;
        // Only trusted cases set SSL_CERT_FILE, so the expired and wrong-host cases fail for their
        // own reason and not for the authority.
        if (c.trusted) trust.emplace("SSL_CERT_FILE", server.CaFile().string());
        std::unique_ptr<CFtpConnection> ftp;
        CString message;
        EXPECT_EQ(c.error, TryConnect(server, &ftp, u"up-2024", &message)) << message.ToUtf8();
        EXPECT_FALSE(message.IsEmpty()) << "the library's reason";
        // The failure must come before the login, so the server's log holds no USER.
        EXPECT_EQ(std::string::npos, server.Log().find("USER")) << server.Log();
    }
}

TEST_F(TlsServersTest, RefusalsCarryTheServersReply) {
    fs::create_directories(root / "locked");
    qvtest::TlsFtpServerOptions o = Tls();
    o.lockedFolder = "locked";
    qvtest::TlsFtpTestServer server(o);
    ASSERT_NE(0, server.Port()) << kMissing;
    qvtest::ScopedVariable trust("SSL_CERT_FILE", server.CaFile().string());

    std::unique_ptr<CFtpConnection> ftp;
    CString message;
    EXPECT_EQ(ERROR_INTERNET_LOGIN_FAILURE, TryConnect(server, &ftp, u"wrong", &message));
    // A refused login carries the server's reply text, which starts with the 530 code.
    EXPECT_EQ(0, message.Find(u"530 ")) << message.ToUtf8();

    // ftp is replaced by a working connection for the rest of the test.
    ASSERT_EQ(0u, TryConnect(server, &ftp));
    EXPECT_FALSE(ftp->PutFile(LocalPath(), u"locked/a.dwg"));
    // A refused STOR gives EXTENDED_ERROR with the server's 550 reply as the error text, and
    // leaves no file behind.
    EXPECT_EQ(ERROR_INTERNET_EXTENDED_ERROR, GetLastError());
    EXPECT_EQ(0, ftp->GetLastErrorText().Find(u"550 ")) << ftp->GetLastErrorText().ToUtf8();
    EXPECT_FALSE(fs::exists(root / "locked" / "a.dwg"));
    // The connection goes on after a refusal.
    ASSERT_TRUE(ftp->PutFile(LocalPath(), u"a.dwg")) << ftp->GetLastErrorText().ToUtf8();
    // A later successful put clears the earlier error text.
    EXPECT_TRUE(ftp->GetLastErrorText().IsEmpty());
}

TEST_F(TlsServersTest, ThroughAProxyTheUploadTunnelsOrGoesDirectlyAndTheProxySeesNoPassword) {
    qvtest::TlsFtpTestServer server(Tls());
    ASSERT_NE(0, server.Port()) << kMissing;
    qvtest::ScopedVariable trust("SSL_CERT_FILE", server.CaFile().string());
    // The line the proxy logs for a tunnel to this server.
    const std::string control = "CONNECT 127.0.0.1:" + std::to_string(server.Port());
    // A proxy that tunnels carries the upload; one that refuses tunnels is left out.
    for (const bool denyConnect : {false, true}) {
        SCOPED_TRACE(denyConnect ? "tunnels refused" : "tunnels");
        // A fresh proxy on each pass, keeping its files under the test's dir; denyConnect makes it
        // refuse CONNECT.
        qvtest::SquidTestProxy proxy(dir.path(), denyConnect);
        ASSERT_NE(0, proxy.Port()) << kMissing;
        // What a company network sets for everything.
        const std::string address = "http://127.0.0.1:" + std::to_string(proxy.Port());
        qvtest::ScopedVariable all("all_proxy", address), ftpProxy("ftp_proxy", address);
        qvtest::ScopedVariable none("no_proxy", ""), noneUpper("NO_PROXY", "");
        // Removed so that each pass compares its own upload.
        fs::remove(root / "up" / "a.dwg");
        {
            // The connection is scoped so it closes before the log is read, because the tunnel's
            // line appears only once the tunnel has closed.
            std::unique_ptr<CFtpConnection> ftp;
            ASSERT_EQ(0u, TryConnect(server, &ftp));
            ASSERT_TRUE(ftp->PutFile(LocalPath(), u"up/a.dwg")) << ftp->GetLastErrorText().ToUtf8();
        }
        // The upload succeeds in both passes; when the proxy refuses the tunnel, the client must
        // reach the server another way.
        EXPECT_TRUE(qvtest::ReadFile(local) == qvtest::ReadFile(root / "up" / "a.dwg"));
        // The proxy writes a tunnel's line once it has closed.
        for (int i = 0; i < 500 && proxy.AccessLog().find(control) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The wait above lasts at most 500 × 20 ms = 10 s.
        const std::string log = proxy.AccessLog();
        EXPECT_NE(std::string::npos, log.find(control)) << log;
        // A refused tunnel shows in the log as a 403, and only then.
        EXPECT_EQ(denyConnect, log.find("/403 ") != std::string::npos) << log;
        EXPECT_EQ(std::string::npos, log.find("up-2024")) << log;
        EXPECT_EQ(std::string::npos, log.find("ftp://")) << log;
    }
    // The server logged STOR up/a.dwg answered with 226.
    EXPECT_NE(std::string::npos, server.Log().find("\"STOR up/a.dwg\" 226")) << server.Log();
}

}  // namespace
