/*
 * Holds the settings that each CHttpFile reads when it is sent, and creates connections and
 * requests that the caller then owns. Time limits start from qv::GetNetTimeouts(), retries start
 * at 0 and plain FTP starts disallowed; SetOption changes any of these, and the proxy, later.
 * OpenURL checks that the scheme is http or https and sends the GET at once, so the caller
 * receives a request whose reply headers have already arrived.
 */
#include "platform/net/CInternetSession.h"

#include "platform/net/CFtpConnection.h"
#include "platform/net/CHttpConnection.h"
#include "platform/net/CHttpFile.h"
#include "platform/net/CInternetException.h"

#include <memory>

// context, proxyBypass and flags are accepted but not stored.
CInternetSession::CInternetSession(LPCTSTR agent, DWORD_PTR context, DWORD accessType, LPCTSTR proxyName,
                                   LPCTSTR proxyBypass, DWORD flags)
    : m_agent(agent),
      m_accessType(accessType),
      m_proxyName(proxyName),
      m_connectTimeoutMs(qv::GetNetTimeouts().connectMs),
      m_stallTimeoutMs(qv::GetNetTimeouts().stallMs),
      m_deadlineMs(qv::GetNetTimeouts().deadlineMs) {
    (void)context;
    (void)proxyBypass;
    (void)flags;
}

CInternetSession::~CInternetSession() { Close(); }

void CInternetSession::Close() {}

// Unknown options return FALSE. RECEIVE_TIMEOUT sets the stall limit: the longest time without
// data once connected. The deadline caps the whole exchange.
BOOL CInternetSession::SetOption(DWORD option, DWORD value, DWORD flags) {
    (void)flags;
    switch (option) {
    case INTERNET_OPTION_CONNECT_TIMEOUT: m_connectTimeoutMs = value; return TRUE;
    case INTERNET_OPTION_CONNECT_RETRIES: m_connectRetries = value; return TRUE;
    case INTERNET_OPTION_RECEIVE_TIMEOUT: m_stallTimeoutMs = value; return TRUE;
    case QV_INTERNET_OPTION_DEADLINE: m_deadlineMs = value; return TRUE;
    case QV_INTERNET_OPTION_FTP_PLAIN: m_ftpPlainAllowed = value != 0; return TRUE;
    default: return FALSE;
    }
}

// A new proxy replaces the access type and proxy name, and takes effect at the next send of any
// request from this session.
BOOL CInternetSession::SetOption(DWORD option, LPVOID buffer, DWORD bufferLength, DWORD flags) {
    if (option == INTERNET_OPTION_PROXY) {
        if (!buffer || bufferLength < sizeof(INTERNET_PROXY_INFO)) return FALSE;
        const auto* info = static_cast<const INTERNET_PROXY_INFO*>(buffer);
        m_accessType = info->dwAccessType;
        m_proxyName = info->lpszProxy;
        return TRUE;
    }
    // Any other option is forwarded to the numeric overload only when the buffer holds exactly one
    // DWORD, for example a 4-byte buffer carrying INTERNET_OPTION_CONNECT_TIMEOUT.
    if (buffer && bufferLength == sizeof(DWORD)) return SetOption(option, *static_cast<const DWORD*>(buffer), flags);
    return FALSE;
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR server, INTERNET_PORT port, LPCTSTR userName,
                                                     LPCTSTR password) {
    return GetHttpConnection(server, 0, port, userName, password);
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR server, DWORD flags, INTERNET_PORT port,
                                                     LPCTSTR userName, LPCTSTR password) {
    (void)userName;
    (void)password;
    // An unspecified port becomes the default https port when INTERNET_FLAG_SECURE is set, and the
    // default http port otherwise.
    if (port == INTERNET_INVALID_PORT_NUMBER)
        port = (flags & INTERNET_FLAG_SECURE) ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
    return new CHttpConnection(this, server, port, flags);
}

CFtpConnection* CInternetSession::GetFtpConnection(LPCTSTR server, LPCTSTR userName, LPCTSTR password,
                                                   INTERNET_PORT port, BOOL passive) {
    return new CFtpConnection(this, server, userName, password, port, passive);
}

CHttpFile* CInternetSession::OpenURL(LPCTSTR url, DWORD_PTR context, DWORD flags, LPCTSTR headers,
                                     DWORD headersLength) {
    (void)context;
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    // The URL is parsed only to check it; a URL that parses, such as an ftp one, is still rejected
    // unless its service is http or https.
    if (!AfxParseURL(url, service, server, object, port)) throw new CInternetException(ERROR_INTERNET_INVALID_URL);
    if (service != AFX_INET_SERVICE_HTTP && service != AFX_INET_SERVICE_HTTPS)
        throw new CInternetException(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    // The request receives the trimmed original text rather than the parsed parts.
    CString text(url);
    text.Trim();
    // If SendRequest throws, the unique_ptr deletes the file; on success, ownership passes to the
    // caller.
    auto file = std::make_unique<CHttpFile>(this, CString(u"GET"), text, flags);
    file->SendRequest(headers, headersLength);
    return file.release();
}
