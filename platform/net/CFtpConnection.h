// An FTP connection opened from a CInternetSession: logged in when it is made, then files are put
// on the server. On libcurl.
//
// Mode: a connection in TLS makes its data connections passive, always (active ones over TLS fail
// with the libcurl of Debian 12). A plain connection is active as asked (the server connects back
// to us), and when the server cannot take our address or cannot reach it (the usual case behind
// NAT) the transfer is made again in passive mode, once; later transfers of the connection go
// passive at once. A connection asked to be passive never tries active.
//
// TLS: the control connection asks for TLS (AUTH TLS) first; a server that offers it gets the
// user name and password only inside TLS, with its certificate checked against the system's
// trusted authorities, or those of the file SSL_CERT_FILE names when it is set (an untrusted
// certificate fails the connection, nothing is sent in the clear); the data connections are
// protected too (PROT P). TLS 1.2 first (with TLS 1.3 that libcurl cuts uploads short on some
// servers); a server that refuses 1.2 on the version is asked for TLS 1.3. A server that
// refuses TLS fails the connection (ERROR_INTERNET_SECURITY_CHANNEL_ERROR) before the user name
// is sent, unless the session allows plain FTP (QV_INTERNET_OPTION_FTP_PLAIN): then it is used in
// plain FTP.
//
// Proxy: the environment's proxy for ftp (ftp_proxy, all_proxy, no_proxy) is used only as a
// tunnel (CONNECT to the server, for the control and the data connections), so TLS runs end to
// end and the proxy sees neither password nor file; a proxy that refuses the tunnel is left out
// and the server reached directly.
//
// Belongs to one thread; PutFile blocks until the transfer ends.
#pragma once

#include "platform/base/CString.h"
#include "platform/net/WinInet.h"

#include <memory>

class CInternetSession;

class CFtpConnection {
public:
    // Connects and logs in; throws CInternetException* on failure: ERROR_INTERNET_LOGIN_FAILURE for a
    // refused login, ERROR_INTERNET_CANNOT_CONNECT, QV_ERROR_INTERNET_TLS_VERSION, and for the
    // server's certificate ERROR_INTERNET_SEC_CERT_DATE_INVALID (expired), _CN_INVALID (another
    // host), ERROR_INTERNET_INVALID_CA (unknown authority) or ERROR_INTERNET_SEC_INVALID_CERT. The
    // exception's message is the server's refusal ("530 ...") or the library's reason.
    CFtpConnection(CInternetSession* session, LPCTSTR server, LPCTSTR userName, LPCTSTR password,
                   INTERNET_PORT port = INTERNET_DEFAULT_FTP_PORT, BOOL passive = FALSE);
    virtual ~CFtpConnection();
    CFtpConnection(const CFtpConnection&) = delete;
    CFtpConnection& operator=(const CFtpConnection&) = delete;

    // Stores the local file under the remote path (relative to the login folder; a leading "/"
    // makes it absolute). TRUE only when the server's last reply says the file is stored (226 or
    // 250). FALSE with the last error set on failure: ERROR_FILE_NOT_FOUND for a local file that
    // is not a readable regular file, ERROR_INVALID_PARAMETER for a remote path with control
    // characters, ERROR_INTERNET_EXTENDED_ERROR for a refusal (GetLastErrorText() holds the
    // server's reply, "550 ..."), another ERROR_INTERNET_* code for a failed transfer.
    BOOL PutFile(LPCTSTR localFile, LPCTSTR remoteFile, DWORD flags = FTP_TRANSFER_TYPE_BINARY, DWORD_PTR context = 1);
    virtual void Close();

    // The server's reply to the last failure ("550 ..."), else the library's words (never the
    // password); empty after success.
    CString GetLastErrorText() const;
    // TRUE once the connection has gone over to passive mode (asked for, in TLS, or fallen back to).
    BOOL IsPassive() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
