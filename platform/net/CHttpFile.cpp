/*
 * Builds a qv::net::TransferRequest from the verb, URL, flags, caller headers and body of one
 * request, adds the session's agent, proxy and time limits, and hands it to a CurlTransfer.
 * Status, header and body queries are then answered from that transfer. A request is sent either
 * directly by SendRequest, or in composed form: SendRequestEx, then Write calls that fill m_body,
 * then EndRequest, which sends it. Each send replaces the previous transfer. Before a successful
 * send, queries return FALSE or 0 and Read throws. Failures are thrown as a heap-allocated
 * CInternetException*.
 */
#include "platform/net/CHttpFile.h"

#include "platform/net/CInternetException.h"
#include "platform/net/CInternetSession.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/CurlTransfer.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Without an agent of its own a session introduces itself with the program's name.
std::string DefaultAgent() {
    // program_invocation_short_name is the GNU libc basename the program was started under; a null
    // or empty name falls back to the fixed name below.
    const char* name = program_invocation_short_name;
    return (name && *name) ? name : "Quarvelin";
}

// Splits the header text at each '\n', trims each piece and appends every non-empty one followed
// by a single '\n'; for example "A: 1\n\nB: 2" yields "A: 1\nB: 2\n".
void AppendHeaderLines(std::string& out, const CString& headers) {
    CString text = headers;
    int pos = 0;
    while (pos < text.GetLength()) {
        int end = text.Find(u'\n', pos);
        // A last line with no newline runs to the end of the text.
        if (end < 0) end = text.GetLength();
        CString line = text.Mid(pos, end - pos);
        line.Trim();
        if (!line.IsEmpty()) {
            out += line.ToUtf8();
            out += '\n';
        }
        // Skips the newline; after the last line pos passes the length and the loop ends.
        pos = end + 1;
    }
}

}  // namespace

// The URL is escaped once here, so every send of this request uses the same escaped text.
CHttpFile::CHttpFile(CInternetSession* session, CString verb, CString url, DWORD flags)
    : m_session(session), m_verb(std::move(verb)), m_url(qv::EscapeUrlForRequest(url)), m_flags(flags) {}

CHttpFile::~CHttpFile() { Close(); }

// Destroying the transfer releases its libcurl handles, and later queries behave as before a send.
void CHttpFile::Close() { m_transfer.reset(); }

// Only the two proxy credential options are accepted; any other option returns FALSE and changes
// nothing. Setting either one marks credentials as present, so a user name set alone goes out with
// an empty password.
BOOL CHttpFile::SetOption(DWORD option, LPVOID buffer, DWORD bufferLength, DWORD flags) {
    (void)flags;
    if (option != INTERNET_OPTION_PROXY_USERNAME && option != INTERNET_OPTION_PROXY_PASSWORD) return FALSE;
    const auto* text = static_cast<LPCTSTR>(buffer);
    CString value = text ? (bufferLength ? CString(text, static_cast<int>(bufferLength)) : CString(text)) : CString();
    // A length that counts the terminator leaves it in the copy.
    const int nul = value.Find(u'\0');
    // For example, a length of 5 for "user" plus its terminator keeps just "user".
    if (nul >= 0) value.Truncate(nul);
    (option == INTERNET_OPTION_PROXY_USERNAME ? m_proxyUser : m_proxyPassword) = value;
    m_hasProxyCredentials = true;
    return TRUE;
}

// Reads the session's settings at this moment, so proxy or timeout changes made since the last
// send apply to a resend. Only "POST", in any letter case, is sent as POST; every other verb goes
// out as GET.
BOOL CHttpFile::SendRequest(LPCTSTR headers, DWORD headersLength, LPVOID optional, DWORD optionalLength) {
    qv::net::TransferRequest r;
    r.url = m_url.ToUtf8();
    r.method = m_verb.CompareNoCase(u"POST") == 0 ? "POST" : "GET";
    std::string lines;
    if (headers) AppendHeaderLines(lines, headersLength ? CString(headers, static_cast<int>(headersLength)) : CString(headers));
    // Turns the normalised text back into one entry per header. AppendHeaderLines ends every line
    // with '\n', so find never returns npos here.
    for (std::size_t pos = 0; pos < lines.size();) {
        const std::size_t end = lines.find('\n', pos);
        r.headers.push_back(lines.substr(pos, end - pos));
        pos = end + 1;
    }
    // A composed body takes precedence, and optional is ignored while composing.
    if (m_composing) {
        r.body = m_body;
        r.hasBody = true;
    } else if (optional && optionalLength) {
        r.body.assign(static_cast<const char*>(optional), optionalLength);
        r.hasBody = true;
    }
    // An empty session agent falls back to the program's name.
    r.userAgent = m_session->Agent().IsEmpty() ? DefaultAgent() : m_session->Agent().ToUtf8();
    // Any access type other than direct or named proxy, such as the default
    // PRE_CONFIG_INTERNET_ACCESS, leaves proxy choice to the environment.
    switch (m_session->AccessType()) {
    case INTERNET_OPEN_TYPE_DIRECT: r.proxyMode = qv::net::ProxyMode::Direct; break;
    case INTERNET_OPEN_TYPE_PROXY:
        r.proxyMode = qv::net::ProxyMode::Named;
        r.proxy = m_session->ProxyName().ToUtf8();
        break;
    default: r.proxyMode = qv::net::ProxyMode::Environment; break;
    }
    if (m_hasProxyCredentials) {
        r.hasProxyCredentials = true;
        r.proxyUser = m_proxyUser.ToUtf8();
        r.proxyPassword = m_proxyPassword.ToUtf8();
    }
    // Redirects are followed unless the request was opened with INTERNET_FLAG_NO_AUTO_REDIRECT.
    // Either the reload or the no-cache flag asks for a fresh copy.
    r.followRedirects = (m_flags & INTERNET_FLAG_NO_AUTO_REDIRECT) == 0;
    r.reload = (m_flags & (INTERNET_FLAG_RELOAD | INTERNET_FLAG_PRAGMA_NOCACHE)) != 0;
    r.connectTimeoutMs = m_session->ConnectTimeoutMs();
    r.connectRetries = m_session->ConnectRetries();
    r.stallTimeoutMs = m_session->StallTimeoutMs();
    r.deadlineMs = m_session->DeadlineMs();

    // A fresh transfer is made for every send. Replacing the old one here frees it before the new
    // exchange starts.
    m_transfer = std::make_unique<qv::net::CurlTransfer>();
    if (!m_transfer->Start(r)) {
        // Error() is 0 when libcurl reported no failure code, for example when the library could
        // not be loaded, so a nonzero code is substituted. The text is copied first because it
        // belongs to the transfer that reset() destroys; afterwards m_transfer is null, so queries
        // return FALSE.
        const DWORD error = m_transfer->Error() ? m_transfer->Error() : ERROR_INTERNET_INTERNAL_ERROR;
        CString text = CString::FromUtf8(m_transfer->ErrorText());
        m_transfer.reset();
        throw new CInternetException(error, text);
    }
    return TRUE;
}

BOOL CHttpFile::SendRequestEx(DWORD totalLength, DWORD flags, DWORD_PTR context) {
    (void)flags;
    (void)context;
    // totalLength only reserves space and is not checked. EndRequest sends whatever Write
    // appended.
    m_composing = true;
    m_body.clear();
    m_body.reserve(totalLength);
    return TRUE;
}

void CHttpFile::Write(const void* buffer, UINT count) {
    // Write is only valid between SendRequestEx and EndRequest.
    if (!m_composing) throw new CInternetException(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    m_body.append(static_cast<const char*>(buffer), count);
}

BOOL CHttpFile::EndRequest(DWORD flags, LPVOID buffersOut, DWORD_PTR context) {
    (void)flags;
    (void)buffersOut;
    (void)context;
    if (!m_composing) throw new CInternetException(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
    // If the send throws, the two lines below are skipped, so the request stays in composing state
    // with its body kept, and EndRequest can be called again.
    SendRequest();
    m_composing = false;
    m_body.clear();
    return TRUE;
}

void CHttpFile::ThrowIfNotSent() const {
    if (!m_transfer) throw new CInternetException(ERROR_INTERNET_INCORRECT_HANDLE_STATE);
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& statusCode) const {
    if (!m_transfer) return FALSE;
    statusCode = static_cast<DWORD>(m_transfer->Status());
    return TRUE;
}

// Header lookup ignores letter case and sees only the final reply's headers, not those of
// redirects that were followed.
BOOL CHttpFile::QueryInfo(DWORD infoLevel, CString& value) const {
    if (!m_transfer) return FALSE;
    const char* name = nullptr;
    switch (infoLevel) {
    case HTTP_QUERY_CONTENT_LENGTH: name = "Content-Length"; break;
    case HTTP_QUERY_LAST_MODIFIED: name = "Last-Modified"; break;
    case HTTP_QUERY_STATUS_CODE: value.Format(u"%ld", m_transfer->Status()); return TRUE;
    default: return FALSE;
    }
    if (!m_transfer->HasHeader(name)) return FALSE;
    value = CString::FromUtf8(m_transfer->Header(name));
    return TRUE;
}

// curl_getdate returns a negative value for text it cannot parse, which becomes FALSE.
BOOL CHttpFile::QueryInfo(DWORD infoLevel, CTime& value) const {
    if (!m_transfer || infoLevel != HTTP_QUERY_LAST_MODIFIED || !m_transfer->HasHeader("Last-Modified")) return FALSE;
    // A reply with headers came through libcurl, which is therefore loaded.
    const time_t t = qv::net::Curl()->getdate(m_transfer->Header("Last-Modified").c_str(), nullptr);
    if (t < 0) return FALSE;
    value = CTime(t);
    return TRUE;
}

// Blocks until count bytes are buffered or the body ends. A negative count means the transfer
// failed after the headers arrived, for example when the connection broke mid-body.
UINT CHttpFile::Read(void* buffer, UINT count) {
    ThrowIfNotSent();
    const std::int64_t n = m_transfer->Read(buffer, count);
    if (n < 0) throw new CInternetException(m_transfer->Error(), CString::FromUtf8(m_transfer->ErrorText()));
    return static_cast<UINT>(n);
}

// The header is parsed as a decimal number. A reply without it, or with text that is not a number,
// gives 0.
ULONGLONG CHttpFile::GetLength() const {
    if (!m_transfer) return 0;
    const std::string text = m_transfer->Header("Content-Length");
    return text.empty() ? 0 : std::strtoull(text.c_str(), nullptr, 10);
}
