// A connection to one HTTP server of a session; opens requests for objects on that server.
#pragma once

#include "platform/base/CString.h"
#include "platform/net/WinInet.h"

class CInternetSession;
class CHttpFile;

class CHttpConnection {
public:
    CHttpConnection(CInternetSession* session, LPCTSTR server, INTERNET_PORT port, DWORD flags = 0);
    virtual ~CHttpConnection() = default;

    enum { HTTP_VERB_POST = 0, HTTP_VERB_GET = 1 };

    // The object is sent as written. The caller deletes the returned request.
    CHttpFile* OpenRequest(int verb, LPCTSTR objectName, LPCTSTR referer = nullptr, DWORD_PTR context = 1,
                           LPCTSTR* acceptTypes = nullptr, LPCTSTR version = nullptr,
                           DWORD flags = INTERNET_FLAG_EXISTING_CONNECT);
    CHttpFile* OpenRequest(LPCTSTR verb, LPCTSTR objectName, LPCTSTR referer = nullptr, DWORD_PTR context = 1,
                           LPCTSTR* acceptTypes = nullptr, LPCTSTR version = nullptr,
                           DWORD flags = INTERNET_FLAG_EXISTING_CONNECT);
    virtual void Close() {}

    const CString& GetServerName() const { return m_server; }
    INTERNET_PORT GetPort() const { return m_port; }

private:
    CInternetSession* m_session;
    CString m_server;
    INTERNET_PORT m_port;
    bool m_secure;
};
