/*
 * Keeps the server, port and secure flag a connection was made with, and has OpenRequest build a
 * full URL from them for each request, then hand it, with the session and flags, to a new
 * CHttpFile. The referer, context, accept types and version are not used.
 */
#include "platform/net/CHttpConnection.h"

#include "platform/net/CHttpFile.h"

CHttpConnection::CHttpConnection(CInternetSession* session, LPCTSTR server, INTERNET_PORT port, DWORD flags)
    : m_session(session), m_server(server), m_port(port), m_secure((flags & INTERNET_FLAG_SECURE) != 0) {}

// Only HTTP_VERB_POST becomes "POST"; every other verb number becomes "GET".
CHttpFile* CHttpConnection::OpenRequest(int verb, LPCTSTR objectName, LPCTSTR referer, DWORD_PTR context,
                                        LPCTSTR* acceptTypes, LPCTSTR version, DWORD flags) {
    return OpenRequest(verb == HTTP_VERB_POST ? u"POST" : u"GET", objectName, referer, context, acceptTypes, version,
                       flags);
}

CHttpFile* CHttpConnection::OpenRequest(LPCTSTR verb, LPCTSTR objectName, LPCTSTR referer, DWORD_PTR context,
                                        LPCTSTR* acceptTypes, LPCTSTR version, DWORD flags) {
    (void)referer;
    (void)context;
    (void)acceptTypes;
    (void)version;
    // Either the connection's secure flag or the request's INTERNET_FLAG_SECURE is enough for
    // https.
    const bool secure = m_secure || (flags & INTERNET_FLAG_SECURE);
    CString url = secure ? u"https://" : u"http://";
    // A numeric IPv6 host needs its brackets inside a URL.
    if (m_server.Find(u':') >= 0 && m_server.Left(1) != u"[")
        url += u"[" + m_server + u"]";
    else
        url += m_server;
    if (m_port != (secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT)) url.AppendFormat(u":%u", m_port);
    CString object(objectName);
    // A name without a leading slash gets one, so "a/b" becomes "/a/b" and an empty name becomes
    // "/".
    if (object.IsEmpty() || object[0] != u'/') object = u"/" + object;
    url += object;
    return new CHttpFile(m_session, CString(verb ? verb : u"GET"), url, flags);
}
