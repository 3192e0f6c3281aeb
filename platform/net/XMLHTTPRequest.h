// The XMLHTTP request object: a synchronous HTTP request whose reply is read as text.
// Calls report failure through their HRESULT. Belongs to one thread.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

#include <memory>
#include <string>
#include <vector>

class XMLHTTPRequest {
public:
    XMLHTTPRequest();
    ~XMLHTTPRequest();
    XMLHTTPRequest(const XMLHTTPRequest&) = delete;
    XMLHTTPRequest& operator=(const XMLHTTPRequest&) = delete;

    // Only synchronous requests (async FALSE) are supported.
    HRESULT open(LPCTSTR method, LPCTSTR url, BOOL async = FALSE, LPCTSTR user = nullptr, LPCTSTR password = nullptr);
    HRESULT setRequestHeader(LPCTSTR header, LPCTSTR value);
    // Sends the body (as UTF-8) and waits for the whole reply. Fails when no complete reply arrives
    // (refused, unresolved, the connect or stall time-out of qv::GetNetTimeouts(), closed early).
    HRESULT send(const CString& body = CString());
    // The reply's status code; 0 before a successful send.
    long status() const { return m_status; }
    // The reply decoded by its charset (GBK for gb2312/gbk/gb18030, else UTF-8).
    CString responseText() const;

private:
    std::string m_method;
    std::string m_url;
    std::vector<std::string> m_headers;
    bool m_opened = false;
    long m_status = 0;
    std::string m_contentType;
    std::string m_response;
};
