// An internet session: user agent, proxy access and time limits shared by the connections and
// requests opened from it. Requests read the session's settings when they are sent, so a proxy
// set on the session after a request was opened applies to that request's next send.
// Belongs to one thread.
#pragma once

#include "platform/base/CString.h"
#include "platform/net/WinInet.h"

class CFtpConnection;
class CHttpConnection;
class CHttpFile;

class CInternetSession {
public:
    // No agent: the program's name is sent.
    explicit CInternetSession(LPCTSTR agent = nullptr, DWORD_PTR context = 1,
                              DWORD accessType = PRE_CONFIG_INTERNET_ACCESS, LPCTSTR proxyName = nullptr,
                              LPCTSTR proxyBypass = nullptr, DWORD flags = 0);
    virtual ~CInternetSession();
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // INTERNET_OPTION_CONNECT_TIMEOUT (ms), INTERNET_OPTION_CONNECT_RETRIES, INTERNET_OPTION_RECEIVE_TIMEOUT (ms),
    // QV_INTERNET_OPTION_DEADLINE (ms), QV_INTERNET_OPTION_FTP_PLAIN (0 or 1).
    BOOL SetOption(DWORD option, DWORD value, DWORD flags = 0);
    // INTERNET_OPTION_PROXY with an INTERNET_PROXY_INFO.
    BOOL SetOption(DWORD option, LPVOID buffer, DWORD bufferLength, DWORD flags = 0);

    // The caller deletes the returned objects. Flags: INTERNET_FLAG_SECURE for https.
    CHttpConnection* GetHttpConnection(LPCTSTR server, INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER,
                                       LPCTSTR userName = nullptr, LPCTSTR password = nullptr);
    CHttpConnection* GetHttpConnection(LPCTSTR server, DWORD flags, INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER,
                                       LPCTSTR userName = nullptr, LPCTSTR password = nullptr);
    // Connects and logs in (see CFtpConnection); throws CInternetException* on failure. The caller
    // deletes the connection.
    CFtpConnection* GetFtpConnection(LPCTSTR server, LPCTSTR userName = nullptr, LPCTSTR password = nullptr,
                                     INTERNET_PORT port = INTERNET_INVALID_PORT_NUMBER, BOOL passive = FALSE);
    // Sends a GET for an http or https URL and returns the opened reply; throws CInternetException*
    // when no reply arrives.
    CHttpFile* OpenURL(LPCTSTR url, DWORD_PTR context = 1, DWORD flags = INTERNET_FLAG_TRANSFER_ASCII,
                       LPCTSTR headers = nullptr, DWORD headersLength = 0);
    virtual void Close();

    // Read by the requests when they are sent.
    const CString& Agent() const { return m_agent; }
    DWORD AccessType() const { return m_accessType; }
    const CString& ProxyName() const { return m_proxyName; }
    DWORD ConnectTimeoutMs() const { return m_connectTimeoutMs; }
    DWORD ConnectRetries() const { return m_connectRetries; }
    DWORD StallTimeoutMs() const { return m_stallTimeoutMs; }
    DWORD DeadlineMs() const { return m_deadlineMs; }
    bool FtpPlainAllowed() const { return m_ftpPlainAllowed; }

private:
    CString m_agent;
    DWORD m_accessType;
    CString m_proxyName;
    DWORD m_connectTimeoutMs;
    DWORD m_connectRetries = 0;
    DWORD m_stallTimeoutMs;
    DWORD m_deadlineMs;
    bool m_ftpPlainAllowed = false;
};
