// The WinINet names the program's network code is written with: handle types, flags, options,
// query levels and the flat functions of the internet probe. Implemented on libcurl.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

using INTERNET_PORT = WORD;
// An open internet handle (a session or an opened URL); closed with InternetCloseHandle.
using HINTERNET = void*;

constexpr INTERNET_PORT INTERNET_INVALID_PORT_NUMBER = 0;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;
constexpr INTERNET_PORT INTERNET_DEFAULT_FTP_PORT = 21;

// FTP transfer types of CFtpConnection::PutFile.
constexpr DWORD FTP_TRANSFER_TYPE_ASCII = 0x00000001;
constexpr DWORD FTP_TRANSFER_TYPE_BINARY = 0x00000002;

// Access types of a session.
constexpr DWORD INTERNET_OPEN_TYPE_PRECONFIG = 0;  // the proxy settings of the environment
constexpr DWORD INTERNET_OPEN_TYPE_DIRECT = 1;
constexpr DWORD INTERNET_OPEN_TYPE_PROXY = 3;      // the named proxy of the session
constexpr DWORD PRE_CONFIG_INTERNET_ACCESS = INTERNET_OPEN_TYPE_PRECONFIG;

// Request flags. We keep no cache, so the cache flags change nothing on the wire except
// INTERNET_FLAG_RELOAD, which asks proxies on the way for a fresh copy.
constexpr DWORD INTERNET_FLAG_RELOAD = 0x80000000;
constexpr DWORD INTERNET_FLAG_RAW_DATA = 0x40000000;
constexpr DWORD INTERNET_FLAG_EXISTING_CONNECT = 0x20000000;
constexpr DWORD INTERNET_FLAG_SECURE = 0x00800000;
constexpr DWORD INTERNET_FLAG_KEEP_CONNECTION = 0x00400000;
constexpr DWORD INTERNET_FLAG_NO_AUTO_REDIRECT = 0x00200000;
constexpr DWORD INTERNET_FLAG_NO_CACHE_WRITE = 0x04000000;
constexpr DWORD INTERNET_FLAG_DONT_CACHE = INTERNET_FLAG_NO_CACHE_WRITE;
constexpr DWORD INTERNET_FLAG_PRAGMA_NOCACHE = 0x00000100;
constexpr DWORD INTERNET_FLAG_TRANSFER_ASCII = 0x00000001;
constexpr DWORD INTERNET_FLAG_TRANSFER_BINARY = 0x00000002;

// Options.
constexpr DWORD INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr DWORD INTERNET_OPTION_CONNECT_RETRIES = 3;
constexpr DWORD INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
constexpr DWORD INTERNET_OPTION_PROXY = 38;
constexpr DWORD INTERNET_OPTION_PROXY_USERNAME = 43;
constexpr DWORD INTERNET_OPTION_PROXY_PASSWORD = 44;
// Ours: the overall deadline (ms) of each transfer of a session, connect to last body byte.
constexpr DWORD QV_INTERNET_OPTION_DEADLINE = 0x7F000001;
// Ours: non-zero lets the FTP connections of a session log in without TLS where the server
// refuses it (the password then travels unencrypted); zero, the default, refuses such servers.
constexpr DWORD QV_INTERNET_OPTION_FTP_PLAIN = 0x7F000002;

// Query levels of CHttpFile::QueryInfo.
constexpr DWORD HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr DWORD HTTP_QUERY_LAST_MODIFIED = 11;
constexpr DWORD HTTP_QUERY_STATUS_CODE = 19;

constexpr DWORD HTTP_STATUS_OK = 200;
constexpr DWORD HTTP_STATUS_NOT_FOUND = 404;
constexpr DWORD HTTP_STATUS_PROXY_AUTH_REQ = 407;
constexpr DWORD HTTP_STATUS_SERVER_ERROR = 500;

// Service types of AfxParseURL.
constexpr DWORD AFX_INET_SERVICE_UNK = 0x1000;
constexpr DWORD AFX_INET_SERVICE_FTP = 0x0001;
constexpr DWORD AFX_INET_SERVICE_HTTP = 0x0003;
constexpr DWORD AFX_INET_SERVICE_HTTPS = 0x1005;
// AfxParseURL flag: the object part is taken as it is written (no escaping added).
constexpr DWORD ICU_NO_ENCODE = 0x20000000;

// Error codes carried by CInternetException.
constexpr DWORD ERROR_INTERNET_TIMEOUT = 12002;
constexpr DWORD ERROR_INTERNET_EXTENDED_ERROR = 12003;  // the server refused; its reply explains
constexpr DWORD ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr DWORD ERROR_INTERNET_INVALID_URL = 12005;
constexpr DWORD ERROR_INTERNET_UNRECOGNIZED_SCHEME = 12006;
constexpr DWORD ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr DWORD ERROR_INTERNET_LOGIN_FAILURE = 12015;
constexpr DWORD ERROR_INTERNET_INCORRECT_HANDLE_STATE = 12019;
constexpr DWORD ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr DWORD ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr DWORD ERROR_INTERNET_CONNECTION_RESET = 12031;
constexpr DWORD ERROR_INTERNET_SEC_CERT_DATE_INVALID = 12037;  // expired or not yet valid
constexpr DWORD ERROR_INTERNET_SEC_CERT_CN_INVALID = 12038;    // made out to another host
constexpr DWORD ERROR_INTERNET_INVALID_CA = 12045;             // signed by no trusted authority
constexpr DWORD ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr DWORD ERROR_INTERNET_SECURITY_CHANNEL_ERROR = 12157;
constexpr DWORD ERROR_INTERNET_SEC_INVALID_CERT = 12169;
// Ours: the server took TLS but none of the versions offered (TLS 1.2, then TLS 1.3).
constexpr DWORD QV_ERROR_INTERNET_TLS_VERSION = 0x7F000101;

// The proxy setting as INTERNET_OPTION_PROXY reports it: the texts point into the caller's buffer.
struct INTERNET_PROXY_INFO {
    DWORD dwAccessType;
    LPCTSTR lpszProxy;
    LPCTSTR lpszProxyBypass;
};

// Flat functions, as the probe uses them.
HINTERNET InternetOpenW(LPCTSTR agent, DWORD accessType, LPCTSTR proxy, LPCTSTR proxyBypass, DWORD flags);
// Sends a GET for the URL and returns once the reply's headers have arrived; NULL on failure.
HINTERNET InternetOpenUrlW(HINTERNET session, LPCTSTR url, LPCTSTR headers, DWORD headersLength,
                           DWORD flags, DWORD_PTR context);
BOOL InternetCloseHandle(HINTERNET handle);
// On a handle of InternetOpen: INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT
// and QV_INTERNET_OPTION_DEADLINE, each a DWORD of milliseconds.
BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length);
// Only INTERNET_OPTION_PROXY without a handle is supported: the proxy setting of the environment
// (http_proxy, https_proxy, ftp_proxy, all_proxy, no_proxy) as an INTERNET_PROXY_INFO followed by
// its texts. A buffer too small fails with *length set to the size needed.
BOOL InternetQueryOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD* length);
#define InternetOpen InternetOpenW
#define InternetOpenUrl InternetOpenUrlW
#define InternetQueryOption InternetQueryOptionW
#define InternetSetOption InternetSetOptionW

// Splits an http, https or ftp URL into service type, server, object ("/" when empty) and port
// (the scheme's default when none is given). FALSE for any other text.
BOOL AfxParseURL(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port);
BOOL AfxParseURLEx(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port,
                   CString& userName, CString& password, DWORD flags = 0);

namespace qv {

// Time limits of every transfer. Connect: the default of a session that sets none (a session
// can set its own with INTERNET_OPTION_CONNECT_TIMEOUT). Stall: a transfer that receives no
// byte for this long fails as timed out; it keeps a silent server from holding the program.
// Deadline: no transfer lasts longer than this from its start, however the server trickles
// (a session can set a shorter one with QV_INTERNET_OPTION_DEADLINE, as the start-up probe does).
struct NetTimeouts {
    DWORD connectMs = 60000;
    DWORD stallMs = 30000;
    DWORD deadlineMs = 30 * 60 * 1000;
};
NetTimeouts GetNetTimeouts();
void SetNetTimeouts(const NetTimeouts& timeouts);

// A URL made fit to send without changing what it names: blanks, control characters,
// characters outside ASCII (as UTF-8) and the ASCII characters a URL cannot carry (double
// quote, "<", ">", backslash, "^", "`", "{", "|", "}", DEL) are percent-encoded; the URL's own syntax (":", "/", "?", "&", "=", "%"...)
// is kept, so an address that is already encoded stays as it is.
CString EscapeUrlForRequest(const CString& url);

}  // namespace qv
