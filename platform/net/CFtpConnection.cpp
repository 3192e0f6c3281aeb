#include "platform/net/CFtpConnection.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/CInternetException.h"
#include "platform/net/CInternetSession.h"
#include "platform/sys/LastError.h"
#include "platform/sys/PathResolve.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    char errorBuffer[CURL_ERROR_SIZE] = {};
    std::string lastError;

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
        // TLS 1.2 exactly: a TLS 1.3 server sends session tickets on each data connection, which an
        // upload never reads, and libcurl 7.88.1 closes the connection with them unread: the reset
        // that follows throws away what the server had not yet read, and the file arrives cut short.
        curl->easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2) | static_cast<long>(CURL_SSLVERSION_MAX_TLSv1_2));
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

    static size_t OnReply(char* data, size_t size, size_t count, void* self) {
        const size_t n = size * count;
        // 234: the answer to AUTH TLS that starts the TLS handshake (a failed handshake fails the exchange).
        if (n >= 3 && data[0] == '2' && data[1] == '3' && data[2] == '4') static_cast<Impl*>(self)->tlsAccepted = true;
        return n;
    }

    void NoteFailure(CURLcode code) {
        lastError = errorBuffer[0] ? errorBuffer : curl->easy_strerror(code);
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
    const CURLcode result = s.curl->easy_perform(s.easy);
    if (result != CURLE_OK) {
        s.NoteFailure(result);
        auto* e = new CInternetException(FtpError(result), CString::FromUtf8(s.lastError));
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
    CURLcode result = CURLE_OK;
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::rewind(input);
        s.Prepare(url);
        s.curl->easy_setopt(s.easy, CURLOPT_UPLOAD, 1L);
        s.curl->easy_setopt(s.easy, CURLOPT_READDATA, input);  // read with fread, libcurl's default
        s.curl->easy_setopt(s.easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(info.st_size));
        s.curl->easy_setopt(s.easy, CURLOPT_TRANSFERTEXT, (flags & FTP_TRANSFER_TYPE_ASCII) ? 1L : 0L);
        result = s.curl->easy_perform(s.easy);
        if (result == CURLE_OK || s.passive || !ActiveModeFailed(result)) break;
        s.passive = true;
    }
    std::fclose(input);
    if (result != CURLE_OK) {
        s.NoteFailure(result);
        SetLastError(FtpError(result));
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
