// One HTTP request and its reply: send it (again, after changing the session's proxy), read the
// status and headers, read the body in blocks. Failures to reach the server or to receive the
// whole body throw CInternetException*. Belongs to one thread.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/CTime.h"
#include "platform/net/WinInet.h"

#include <memory>
#include <string>

class CInternetSession;

namespace qv::net {
class CurlTransfer;
}

class CHttpFile {
public:
    CHttpFile(CInternetSession* session, CString verb, CString url, DWORD flags);
    virtual ~CHttpFile();
    CHttpFile(const CHttpFile&) = delete;
    CHttpFile& operator=(const CHttpFile&) = delete;

    // Sends the request and waits for the reply's headers.
    BOOL SendRequest(LPCTSTR headers = nullptr, DWORD headersLength = 0, LPVOID optional = nullptr,
                     DWORD optionalLength = 0);
    // A request whose body the caller writes: SendRequestEx, Write..., EndRequest (which sends it).
    BOOL SendRequestEx(DWORD totalLength, DWORD flags = 0, DWORD_PTR context = 1);
    void Write(const void* buffer, UINT count);
    BOOL EndRequest(DWORD flags = 0, LPVOID buffersOut = nullptr, DWORD_PTR context = 1);

    BOOL QueryInfoStatusCode(DWORD& statusCode) const;
    // HTTP_QUERY_CONTENT_LENGTH, HTTP_QUERY_LAST_MODIFIED, HTTP_QUERY_STATUS_CODE as text;
    // FALSE when the reply lacks the header.
    BOOL QueryInfo(DWORD infoLevel, CString& value) const;
    // HTTP_QUERY_LAST_MODIFIED as a time.
    BOOL QueryInfo(DWORD infoLevel, CTime& value) const;
    // INTERNET_OPTION_PROXY_USERNAME / INTERNET_OPTION_PROXY_PASSWORD: buffer is an LPCTSTR,
    // length in characters (0: up to the terminator). Used at the next send.
    BOOL SetOption(DWORD option, LPVOID buffer, DWORD bufferLength, DWORD flags = 0);

    // Reads up to count bytes; fewer only at the end of the body (0 = end).
    UINT Read(void* buffer, UINT count);
    // The length the reply announces (0 when it announces none).
    ULONGLONG GetLength() const;
    virtual void Close();

private:
    void ThrowIfNotSent() const;

    CInternetSession* m_session;
    CString m_verb;
    CString m_url;
    DWORD m_flags;
    std::string m_body;
    bool m_composing = false;
    CString m_proxyUser, m_proxyPassword;
    bool m_hasProxyCredentials = false;
    std::unique_ptr<qv::net::CurlTransfer> m_transfer;
};
