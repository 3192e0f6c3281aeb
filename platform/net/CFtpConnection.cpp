#include "platform/net/CFtpConnection.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/CInternetException.h"
#include "platform/net/CInternetSession.h"
#include "platform/sys/LastError.h"
#include "platform/sys/PathResolve.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

DWORD FtpError(CURLcode code) {
    switch (code) {
    case CURLE_OK: return 0;
    case CURLE_LOGIN_DENIED: return ERROR_INTERNET_LOGIN_FAILURE;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_PEER_FAILED_VERIFICATION: return ERROR_INTERNET_SEC_INVALID_CERT;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_USE_SSL_FAILED: return ERROR_INTERNET_SECURITY_CHANNEL_ERROR;
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_QUOTE_ERROR: return ERROR_INTERNET_EXTENDED_ERROR;
    case CURLE_SEND_ERROR:
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

// The OpenSSL verification results (X509_V_ERR_*) the messages tell apart.
constexpr long kCertNotYetValid = 9;
constexpr long kCertExpired = 10;
constexpr long kUnknownIssuer[] = {2, 18, 19, 20, 21};
constexpr long kHostMismatch = 62;

// A failed handshake that the server ended because it does not speak the version offered.
bool VersionRefused(CURLcode code, const char* text) {
    if (code != CURLE_SSL_CONNECT_ERROR || !text) return false;
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("protocol version") != std::string::npos || lower.find("unsupported protocol") != std::string::npos;
}

// Failures of the data connection's setup in active mode, when nothing has been stored yet: the
// server refused our address (behind NAT it is not the one it sees) or could not connect back.
bool ActiveModeFailed(CURLcode code) {
    return code == CURLE_FTP_PORT_FAILED || code == CURLE_FTP_ACCEPT_FAILED || code == CURLE_FTP_ACCEPT_TIMEOUT;
}

bool Unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The remote path as the path of an ftp URL: each byte outside the unreserved set escaped, the
// separators kept; a leading "/" (a path from the server's root) becomes "%2F" after the URL's own.
std::string RemoteUrlPath(const std::string& remote) {
    std::string out;
    std::size_t i = 0;
    if (!remote.empty() && remote[0] == '/') {
        out = "%2F";
        i = 1;
    }
    static const char hex[] = "0123456789ABCDEF";
    for (; i < remote.size(); ++i) {
        const auto c = static_cast<unsigned char>(remote[i]);
        if (Unreserved(c) || c == '/') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

bool HasControlCharacter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// A host name or address as it may stand in a URL; empty when it cannot (a user part, a path,
// blanks or control characters would change what the URL names).
std::string UrlHost(const std::string& server) {
    if (server.empty() || HasControlCharacter(server)) return {};
    if (server.find_first_of("/?#@ \\") != std::string::npos) return {};
    if (server.find(':') != std::string::npos && server.front() != '[') return "[" + server + "]";
    return server;
}

}  // namespace

struct CFtpConnection::Impl {
    const qv::net::CurlApi* curl = qv::net::Curl();
    CURL* easy = nullptr;
    std::string base;  // ftp://host:port/
    std::string user;
    std::string password;
    bool passive = false;
    bool plainAllowed = false;
    // The server took AUTH TLS: the control connection, and with it the data connections, are in TLS.
    bool tlsAccepted = false;
    // The OpenSSL convention: SSL_CERT_FILE names the trusted authorities in place of the system's
    // bundle (the system's certificate folder stays trusted); empty when unset.
    std::string caFile;
    long connectTimeoutMs = 60000;
    long stallSeconds = 30;
    // TLS 1.2 first; TLS 1.3 once the server refused 1.2 on the version (see Prepare).
    bool tls13 = false;
    // The proxy refused the tunnel: the connection goes to the server directly.
    bool direct = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string lastError;
    // The last exchange failed: the next one starts on a new connection, whatever state libcurl
    // left the old one in (after a refused STOR it may still wait for a data connection).
    bool failed = false;
    // The last refusal the server sent (a reply line of code 4xx or 5xx), for the failure's text.
    std::string refusal;

    ~Impl() { Release(); }

    void Release() {
        if (easy) curl->easy_cleanup(easy);
        easy = nullptr;
        // The password leaves memory with the connection.
        std::fill(password.begin(), password.end(), '\0');
    }

    // The options of every exchange; the connection itself stays open across the reset.
    void Prepare(const std::string& url) {
        curl->easy_reset(easy);
        errorBuffer[0] = '\0';
        curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
        curl->easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
        curl->easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
        curl->easy_setopt(easy, CURLOPT_USE_SSL, static_cast<long>(plainAllowed ? CURLUSESSL_TRY : CURLUSESSL_ALL));
        curl->easy_setopt(easy, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
        if (!caFile.empty()) curl->easy_setopt(easy, CURLOPT_CAINFO, caFile.c_str());
        // TLS 1.2 where the server takes it: a TLS 1.3 server may send session tickets on each data
        // connection, which an upload never reads, and libcurl 7.88.1 closes the connection with them
        // unread; on some servers (vsftpd) the reset that follows throws away what the server had
        // not yet read, and the file arrives cut short. A server that speaks only TLS 1.3 gets 1.3.
        curl->easy_setopt(easy, CURLOPT_SSLVERSION,
                          tls13 ? static_cast<long>(CURL_SSLVERSION_TLSv1_3)
                                : static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
        // Through an HTTP proxy only as a tunnel (CONNECT), so that the login and the file go to the
        // server itself, in TLS end to end: a proxy asked for ftp:// URLs in plain HTTP would log in
        // for us (the password in its request) and store the file in plain FTP.
        curl->easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
        curl->easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (direct) curl->easy_setopt(easy, CURLOPT_PROXY, "");
        if (failed) curl->easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        // Nothing of a reply is a file's content here: an upload's exchanges write nothing.
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::Discard);
        // The server's replies come through the header callback.
        curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnReply);
        curl->easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
        curl->easy_setopt(easy, CURLOPT_ACCEPTTIMEOUT_MS, connectTimeoutMs);
        curl->easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, stallSeconds);
        // A transfer that moves nothing for the stall time has lost its server.
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, stallSeconds);
        curl->easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
        // The remote path goes to the server as one path, as it was given.
        curl->easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
        if (passive) {
            curl->easy_setopt(easy, CURLOPT_FTPPORT, nullptr);
            curl->easy_setopt(easy, CURLOPT_FTP_USE_EPSV, 1L);
        } else {
            // "-": the address of the control connection's own end.
            curl->easy_setopt(easy, CURLOPT_FTPPORT, "-");
            curl->easy_setopt(easy, CURLOPT_FTP_USE_EPRT, 1L);
        }
    }

    static size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

    // Each line of the server's replies (libcurl hands over only what the server sent, never our commands).
    static size_t OnReply(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        const size_t n = size * count;
        // 234: the answer to AUTH TLS that starts the TLS handshake (a failed handshake fails the exchange).
        if (n >= 3 && data[0] == '2' && data[1] == '3' && data[2] == '4') self->tlsAccepted = true;
        // The last line of a reply ("550 ..." after any "550-..." lines) of a refusal.
        if (n >= 4 && (data[0] == '4' || data[0] == '5') && std::isdigit(static_cast<unsigned char>(data[1])) &&
            std::isdigit(static_cast<unsigned char>(data[2])) && data[3] == ' ') {
            std::string line(data, n);
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
            for (char& c : line)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
            self->refusal = line.substr(0, 200);
        }
        return n;
    }

    // One exchange; a proxy that refuses the tunnel is left out and the exchange made again
    // directly (never a plain request through it).
    CURLcode Perform() {
        refusal.clear();
        CURLcode result = curl->easy_perform(easy);
        long connectCode = 0;
        if (result != CURLE_OK && !direct && curl->easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &connectCode) == CURLE_OK &&
            connectCode >= 300) {
            direct = true;
            curl->easy_setopt(easy, CURLOPT_PROXY, "");
            refusal.clear();
            errorBuffer[0] = '\0';
            result = curl->easy_perform(easy);
        }
        failed = result != CURLE_OK;
        return result;
    }

    // The WinINet code of a failure, with the certificate's fault told apart.
    DWORD FailureCode(CURLcode code) const {
        if (code == CURLE_PEER_FAILED_VERIFICATION) {
            long verify = 0;
            curl->easy_getinfo(easy, CURLINFO_SSL_VERIFYRESULT, &verify);
            if (verify == kCertExpired || verify == kCertNotYetValid) return ERROR_INTERNET_SEC_CERT_DATE_INVALID;
            if (std::find(std::begin(kUnknownIssuer), std::end(kUnknownIssuer), verify) != std::end(kUnknownIssuer))
                return ERROR_INTERNET_INVALID_CA;
            // libcurl checks the host name itself, after a chain the authorities accepted.
            if (verify == kHostMismatch || std::strstr(errorBuffer, "subject name") || std::strstr(errorBuffer, "host name"))
                return ERROR_INTERNET_SEC_CERT_CN_INVALID;
            return ERROR_INTERNET_SEC_INVALID_CERT;
        }
        if (VersionRefused(code, errorBuffer)) return QV_ERROR_INTERNET_TLS_VERSION;
        const DWORD error = FtpError(code);
        // The server said no (to the STOR, a folder...): its reply says why, whatever libcurl made of it.
        if (!refusal.empty() && (error == ERROR_INTERNET_CONNECTION_ABORTED || error == ERROR_INTERNET_INTERNAL_ERROR))
            return ERROR_INTERNET_EXTENDED_ERROR;
        return error;
    }

    // The size the server gives for the remote file (SIZE); -1 when it gives none.
    curl_off_t StoredSize(const std::string& url) {
        Prepare(url);
        curl->easy_setopt(easy, CURLOPT_NOBODY, 1L);
        curl_off_t size = -1;
        if (Perform() != CURLE_OK || curl->easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK)
            return -1;
        return size;
    }

    void NoteFailure(CURLcode code) {
        // The server's own words where it refused; the library's where it did not answer so.
        lastError = !refusal.empty() ? refusal : errorBuffer[0] ? errorBuffer : curl->easy_strerror(code);
    }
};

CFtpConnection::CFtpConnection(CInternetSession* session, LPCTSTR server, LPCTSTR userName, LPCTSTR password,
                               INTERNET_PORT port, BOOL passive)
    : m_impl(std::make_unique<Impl>()) {
    Impl& s = *m_impl;
    const std::string host = UrlHost(CString(server).Trim().ToUtf8());
    if (host.empty()) throw new CInternetException(ERROR_INTERNET_INVALID_URL);
    if (port == INTERNET_INVALID_PORT_NUMBER) port = INTERNET_DEFAULT_FTP_PORT;
    s.base = "ftp://" + host + ":" + std::to_string(port) + "/";
    s.user = CString(userName).ToUtf8();
    s.password = CString(password).ToUtf8();
    s.passive = passive != FALSE;
    if (session) {
        s.connectTimeoutMs = static_cast<long>(session->ConnectTimeoutMs());
        s.stallSeconds = std::max<long>(1, static_cast<long>(session->StallTimeoutMs() / 1000));
        s.plainAllowed = session->FtpPlainAllowed();
    }
    if (const char* caFile = std::getenv("SSL_CERT_FILE")) s.caFile = caFile;
    s.easy = s.curl ? s.curl->easy_init() : nullptr;
    if (!s.easy) throw new CInternetException(ERROR_INTERNET_INTERNAL_ERROR);

    // Log in now, so that a wrong password or an unreachable server is known before any transfer.
    s.Prepare(s.base);
    s.curl->easy_setopt(s.easy, CURLOPT_NOBODY, 1L);
    CURLcode result = s.Perform();
    if (VersionRefused(result, s.errorBuffer)) {
        // The handshake ends before anything of ours is sent: TLS 1.3 is asked for in its place.
        s.tls13 = true;
        s.tlsAccepted = false;
        s.Prepare(s.base);
        s.curl->easy_setopt(s.easy, CURLOPT_NOBODY, 1L);
        result = s.Perform();
    }
    if (result != CURLE_OK) {
        s.NoteFailure(result);
        auto* e = new CInternetException(s.FailureCode(result), CString::FromUtf8(s.lastError));
        s.Release();
        throw e;
    }
    // libcurl 7.88.1 (Debian 12) cannot make an active data connection over TLS: the server gets
    // the STOR and an empty file, the transfer fails. Passive ones work, so a connection in TLS
    // makes every data connection passive.
    if (!s.plainAllowed || s.tlsAccepted) s.passive = true;
}

CFtpConnection::~CFtpConnection() { Close(); }

void CFtpConnection::Close() { m_impl->Release(); }

CString CFtpConnection::GetLastErrorText() const { return CString::FromUtf8(m_impl->lastError); }

BOOL CFtpConnection::IsPassive() const { return m_impl->passive ? TRUE : FALSE; }

BOOL CFtpConnection::PutFile(LPCTSTR localFile, LPCTSTR remoteFile, DWORD flags, DWORD_PTR context) {
    (void)context;
    Impl& s = *m_impl;
    s.lastError.clear();
    if (!s.easy) {
        SetLastError(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
        return FALSE;
    }
    const std::string remote = CString(remoteFile).ToUtf8();
    if (remote.empty() || HasControlCharacter(remote)) {
        // A line break in the path would end the command and start another on the server.
        s.lastError = "invalid remote path";
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::FILE* input = std::fopen(qv::ResolvePath(CString(localFile)).c_str(), "rb");
    struct stat info {};
    if (!input || fstat(fileno(input), &info) != 0 || !S_ISREG(info.st_mode)) {
        if (input) std::fclose(input);
        s.lastError = "the local file cannot be read";
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }

    const std::string url = s.base + RemoteUrlPath(remote);
    const bool binary = !(flags & FTP_TRANSFER_TYPE_ASCII);
    CURLcode result = CURLE_OK;
    long reply = 0;
    curl_off_t stored = -1;
    // A transfer the server took whole is not made again; one it holds cut short is, on a new
    // connection (see Stored()), at most twice more.
    for (int round = 0; round < 3; ++round) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            std::rewind(input);
            s.Prepare(url);
            // Over TLS 1.3 libcurl 7.88.1 cuts uploads short that follow another on the same
            // connection; each one gets a connection of its own.
            if (s.tls13 || round > 0) s.curl->easy_setopt(s.easy, CURLOPT_FRESH_CONNECT, 1L);
            s.curl->easy_setopt(s.easy, CURLOPT_UPLOAD, 1L);
            s.curl->easy_setopt(s.easy, CURLOPT_READDATA, input);  // read with fread, libcurl's default
            s.curl->easy_setopt(s.easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
            s.curl->easy_setopt(s.easy, CURLOPT_TRANSFERTEXT, binary ? 0L : 1L);
            result = s.Perform();
            if (result == CURLE_OK || s.passive || !ActiveModeFailed(result)) break;
            s.passive = true;
        }
        if (result != CURLE_OK) break;
        // Stored only when the server says so (226 or 250 to the STOR), whatever came before it.
        reply = 0;
        s.curl->easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &reply);
        if (reply != 226 && reply != 250) break;
        // The server takes the end of the data connection for the end of the file: its size says
        // whether all of it came (a text-mode file changes its size on the way).
        stored = binary ? s.StoredSize(url) : -1;
        if (stored < 0 || stored == static_cast<curl_off_t>(info.st_size)) break;
    }
    std::fclose(input);
    if (result == CURLE_OK && reply != 226 && reply != 250) {
        s.lastError = "the server did not confirm the file (reply " + std::to_string(reply) + ")";
        SetLastError(ERROR_INTERNET_CONNECTION_ABORTED);
        return FALSE;
    }
    if (result == CURLE_OK && stored >= 0 && stored != static_cast<curl_off_t>(info.st_size)) {
        s.lastError = "the server holds " + std::to_string(stored) + " of " + std::to_string(info.st_size) + " bytes";
        SetLastError(ERROR_INTERNET_CONNECTION_ABORTED);
        return FALSE;
    }
    if (result != CURLE_OK) {
        s.NoteFailure(result);
        SetLastError(s.FailureCode(result));
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
