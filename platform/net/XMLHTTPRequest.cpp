#include "platform/net/XMLHTTPRequest.h"

#include "platform/base/CodePage.h"
#include "platform/net/CurlTransfer.h"
#include "platform/net/WinInet.h"

XMLHTTPRequest::XMLHTTPRequest() = default;
XMLHTTPRequest::~XMLHTTPRequest() = default;

HRESULT XMLHTTPRequest::open(LPCTSTR method, LPCTSTR url, BOOL async, LPCTSTR user, LPCTSTR password) {
    (void)user;
    (void)password;
    if (!method || !url || async) return E_INVALIDARG;
    DWORD service = 0;
    CString server, object;
    INTERNET_PORT port = 0;
    if (!AfxParseURL(url, service, server, object, port) ||
        (service != AFX_INET_SERVICE_HTTP && service != AFX_INET_SERVICE_HTTPS))
        return E_INVALIDARG;
    CString m(method);
    m.MakeUpper();
    m_method = m.ToUtf8();
    CString u(url);
    u.Trim();
    m_url = qv::EscapeUrlForRequest(u).ToUtf8();
    m_headers.clear();
    m_opened = true;
    m_status = 0;
    m_response.clear();
    m_contentType.clear();
    return S_OK;
}

HRESULT XMLHTTPRequest::setRequestHeader(LPCTSTR header, LPCTSTR value) {
    if (!m_opened || !header) return E_FAIL;
    m_headers.push_back(CString(header).ToUtf8() + ": " + CString(value).ToUtf8());
    return S_OK;
}

namespace {
constexpr std::size_t kMaxReplyBytes = 64u << 20;
}  // namespace

HRESULT XMLHTTPRequest::send(const CString& body) {
    if (!m_opened) return E_FAIL;
    qv::net::TransferRequest r;
    r.url = m_url;
    r.method = m_method;
    r.headers = m_headers;
    if (m_method == "POST") {
        r.body = body.ToUtf8();
        r.hasBody = true;
    }
    r.userAgent = "Mozilla/4.0 (compatible; XMLHTTP)";
    const qv::NetTimeouts limits = qv::GetNetTimeouts();
    r.connectTimeoutMs = limits.connectMs;
    r.stallTimeoutMs = limits.stallMs;
    r.deadlineMs = limits.deadlineMs;

    qv::net::CurlTransfer transfer;
    if (!transfer.Start(r)) return E_FAIL;
    std::string reply;
    char block[16384];
    for (;;) {
        const std::int64_t n = transfer.Read(block, sizeof block);
        if (n < 0) return E_FAIL;
        if (n == 0) break;
        // Replies are read whole into memory: a server that never stops sending is cut off.
        if (reply.size() + static_cast<std::size_t>(n) > kMaxReplyBytes) return E_FAIL;
        reply.append(block, static_cast<std::size_t>(n));
    }
    m_status = transfer.Status();
    m_contentType = transfer.Header("Content-Type");
    m_response = std::move(reply);
    return S_OK;
}

CString XMLHTTPRequest::responseText() const {
    std::string type;
    for (char c : m_contentType) type += static_cast<char>((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);
    const bool gbk = type.find("charset=gb") != std::string::npos;
    if (gbk) return CString(m_response.c_str(), static_cast<int>(m_response.size()));
    std::string_view text = m_response;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return CString::FromUtf8(text);
}
