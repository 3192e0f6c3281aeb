/*
 * Runs one HTTP exchange through a libcurl easy handle inside a multi handle, driven entirely by
 * the calling thread. Start steps the transfer until the final reply's headers arrive, and Read
 * steps it further until enough body bytes are buffered. The header and body callbacks fill the
 * Impl with the final reply's status, headers and unread body. Step enforces an overall deadline
 * and a stall limit on top of libcurl's connect timeout. Start repeats the whole setup after
 * connect failures, up to connectRetries times.
 */
#include "platform/net/CurlTransfer.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/WinInet.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace qv::net {
namespace {

using Clock = std::chrono::steady_clock;

// Lowers ASCII letters only; other bytes pass through unchanged.
std::string Lower(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// Strips spaces, tabs, carriage returns and newlines from both ends.
std::string TrimBlanks(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}

// Any code not listed here becomes ERROR_INTERNET_INTERNAL_ERROR.
DWORD WinInetError(CURLcode code) {
    switch (code) {
    case CURLE_OK: return 0;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR: return ERROR_INTERNET_CONNECTION_ABORTED;
    case CURLE_RECV_ERROR: return ERROR_INTERNET_CONNECTION_RESET;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_WEIRD_SERVER_REPLY: return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    default: return ERROR_INTERNET_INTERNAL_ERROR;
    }
}

}  // namespace

// All state of one exchange. Setup rebuilds the handles on each attempt, while the deadline set by
// Start spans all attempts.
struct CurlTransfer::Impl {
    const CurlApi* curl = Curl();
    CURL* easy = nullptr;
    CURLM* multi = nullptr;
    curl_slist* headerList = nullptr;
    // libcurl writes its message here, and Step writes its own limit messages here. ResetState
    // empties it so that ErrorText can fall back to libcurl's generic text.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Copied from the request so that OnHeader can tell a redirect it must skip from a final
    // reply.
    bool follow = true;
    bool done = false;
    bool headersDone = false;
    CURLcode result = CURLE_OK;
    // Overwritten by Setup from the request; 0 there disables the stall check.
    DWORD stallMs = 30000;
    Clock::time_point lastActivity;
    // Set by Start, not Setup, so retries do not extend the deadline. 0 means no deadline.
    DWORD deadlineMs = 0;
    Clock::time_point deadline;

    // The header block being received, and the one of the final reply.
    long blockStatus = 0;
    bool blockHasLocation = false;
    // Headers of the block now arriving; copied to finalHeaders when a block is taken as the final
    // reply. Names are lower-cased and duplicates are kept in arrival order.
    std::vector<std::pair<std::string, std::string>> blockHeaders, finalHeaders;

    std::string body;  // received and not yet read
    // Bytes of body already handed to Read; both are reset once everything is consumed.
    std::size_t readPos = 0;

    ~Impl() { Release(); }

    // Removes the easy handle from the multi handle before cleaning up either, and nulls every
    // pointer so that a second call does nothing.
    void Release() {
        if (multi && easy) curl->multi_remove_handle(multi, easy);
        if (easy) curl->easy_cleanup(easy);
        if (multi) curl->multi_cleanup(multi);
        if (headerList) curl->slist_free_all(headerList);
        easy = nullptr;
        multi = nullptr;
        headerList = nullptr;
    }

    void ResetState() {
        done = false;
        headersDone = false;
        result = CURLE_OK;
        blockStatus = 0;
        blockHasLocation = false;
        blockHeaders.clear();
        finalHeaders.clear();
        body.clear();
        readPos = 0;
        errorBuffer[0] = '\0';
    }

    // libcurl calls this once per header line, including status lines and the blank line that ends
    // each block. Every status line starts a new block, so redirects and interim replies each get
    // their own block.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        const std::size_t n = size * count;
        std::string line(data, n);
        self->lastActivity = Clock::now();
        if (line.rfind("HTTP/", 0) == 0) {
            self->blockHeaders.clear();
            self->blockHasLocation = false;
            const std::size_t sp = line.find(' ');
            // Takes the number after the first space; for example, "HTTP/1.1 301 Moved" gives 301
            // and "HTTP/2 200" gives 200.
            self->blockStatus = sp == std::string::npos ? 0 : std::atol(line.c_str() + sp + 1);
            return n;
        }
        // At the end of a block, it becomes final when its status is 200 or more and it is not a
        // redirect that libcurl will follow. A 100 block is skipped. A 302 with Location is
        // skipped while following, but becomes final when following is off or Location is absent.
        if (line == "\r\n" || line == "\n") {
            const bool redirected = self->follow && self->blockStatus >= 300 && self->blockStatus < 400 && self->blockHasLocation;
            if (self->blockStatus >= 200 && !redirected) {
                self->headersDone = true;
                self->finalHeaders = self->blockHeaders;
            }
            return n;
        }
        // Lines without a colon are ignored.
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = Lower(TrimBlanks(line.substr(0, colon)));
            if (name == "location") self->blockHasLocation = true;
            self->blockHeaders.emplace_back(std::move(name), TrimBlanks(line.substr(colon + 1)));
        }
        return n;
    }

    // Arriving body data also marks the headers done, so Start returns even when no block was
    // taken as final.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        const std::size_t n = size * count;
        self->lastActivity = Clock::now();
        self->headersDone = true;
        self->body.append(data, n);
        return n;
    }

    // Returns false when the library is missing, a handle cannot be made, or the easy handle
    // cannot join the multi handle.
    bool Setup(const TransferRequest& r) {
        Release();
        ResetState();
        if (!curl) return false;
        easy = curl->easy_init();
        multi = curl->multi_init();
        if (!easy || !multi) return false;
        follow = r.followRedirects;
        stallMs = r.stallTimeoutMs;

        curl->easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        // Only http and https are allowed, both for the first request and for any redirect.
        curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
        // libcurl stops with an error after 10 followed redirects.
        curl->easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
        // The object goes out exactly as the caller wrote it.
        curl->easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
        // Keeps libcurl from using signals for its timeouts.
        curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // 0 leaves libcurl's own connect timeout in force.
        curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeoutMs));
        curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
        curl->easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
        curl->easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // Headers of a proxy's CONNECT reply are not passed to OnHeader, so they never form a
        // block.
        curl->easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (!r.userAgent.empty()) curl->easy_setopt(easy, CURLOPT_USERAGENT, r.userAgent.c_str());

        switch (r.proxyMode) {
        case ProxyMode::Environment:
            break;  // libcurl reads http_proxy, https_proxy, all_proxy and no_proxy itself
        case ProxyMode::Direct:
            // An empty proxy makes libcurl connect directly, ignoring proxy environment variables.
            curl->easy_setopt(easy, CURLOPT_PROXY, "");
            break;
        case ProxyMode::Named:
            curl->easy_setopt(easy, CURLOPT_PROXY, ("http://" + r.proxy).c_str());
            curl->easy_setopt(easy, CURLOPT_NOPROXY, "");
            break;
        }
        if (r.hasProxyCredentials) {
            curl->easy_setopt(easy, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl->easy_setopt(easy, CURLOPT_PROXYUSERNAME, r.proxyUser.c_str());
            curl->easy_setopt(easy, CURLOPT_PROXYPASSWORD, r.proxyPassword.c_str());
        }

        bool hasContentType = false;
        for (const std::string& h : r.headers) {
            // A caller's Content-Type header is detected in any letter case.
            if (Lower(h).rfind("content-type:", 0) == 0) hasContentType = true;
            headerList = curl->slist_append(headerList, h.c_str());
        }
        if (r.reload) {
            headerList = curl->slist_append(headerList, "Cache-Control: no-cache");
            headerList = curl->slist_append(headerList, "Pragma: no-cache");
        }
        // The size is set before the copy, so libcurl copies exactly body.size() bytes, zero bytes
        // included. An empty "Content-Type:" or "Expect:" entry tells libcurl to drop that header.
        if (r.method == "POST") {
            curl->easy_setopt(easy, CURLOPT_POST, 1L);
            curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl->easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
            // A POST carries only the content type its caller names, and never waits for 100-continue.
            if (!hasContentType) headerList = curl->slist_append(headerList, "Content-Type:");
            headerList = curl->slist_append(headerList, "Expect:");
        } else {
            // Every method other than POST is sent as GET.
            curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        // libcurl keeps the list pointer, so the list stays owned by Impl until Release.
        if (headerList) curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);

        lastActivity = Clock::now();
        // Starts the stall clock from this moment.
        return curl->multi_add_handle(multi, easy) == CURLM_OK;
    }

    // CONNECT_TIME_T stays 0 until a connection has been made.
    bool Connected() const {
        curl_off_t t = 0;
        return curl->easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &t) == CURLE_OK && t > 0;
    }

    // One round of the transfer: moves what the sockets have, then waits briefly for more.
    void Step() {
        // Drives the transfer without blocking, then records completion from the multi handle's
        // messages. Because this multi handle holds one easy handle, a DONE message always belongs
        // to this transfer.
        if (done) return;
        int running = 0;
        // A failure of the multi handle itself is reported as a receive error.
        if (curl->multi_perform(multi, &running) != CURLM_OK) {
            done = true;
            result = CURLE_RECV_ERROR;
            return;
        }
        int queued = 0;
        while (CURLMsg* m = curl->multi_info_read(multi, &queued)) {
            if (m->msg == CURLMSG_DONE) {
                done = true;
                result = m->data.result;
            }
        }
        if (done) return;
        const auto now = Clock::now();
        // The whole exchange has its limit, whatever trickles in.
        if (deadlineMs > 0 && now >= deadline) {
            done = true;
            result = CURLE_OPERATION_TIMEDOUT;
            std::snprintf(errorBuffer, sizeof errorBuffer, "no complete reply within %u ms", static_cast<unsigned>(deadlineMs));
            return;
        }
        // The connect phase has its own limit; the stall limit counts from the connection on.
        if (!Connected()) lastActivity = now;
        // Idle time since the last header or body data, counted only once a connection exists.
        const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastActivity).count();
        if (stallMs > 0 && idle >= static_cast<long long>(stallMs)) {
            done = true;
            result = CURLE_OPERATION_TIMEDOUT;
            std::snprintf(errorBuffer, sizeof errorBuffer, "no data received for %u ms", static_cast<unsigned>(stallMs));
            return;
        }
        // Waits at most 100 ms, cut short to wake when the stall limit or the deadline falls due.
        // For example, with stallMs 30000 and idle 29950, the wait is 50. The +1 lets the deadline
        // pass before the next check, and the floor of 1 avoids a busy loop.
        long long wait = 100;
        if (stallMs > 0) wait = std::min<long long>(wait, static_cast<long long>(stallMs) - idle);
        if (deadlineMs > 0)
            wait = std::min<long long>(wait, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1);
        curl->multi_poll(multi, nullptr, 0, static_cast<int>(std::max<long long>(wait, 1)), nullptr);
    }

    std::size_t Buffered() const { return body.size() - readPos; }
};

CurlTransfer::CurlTransfer() : m_impl(std::make_unique<Impl>()) {}
CurlTransfer::~CurlTransfer() = default;

// Returns true once the final headers arrive, and false once the transfer fails. A retry follows
// only a connect failure: a refused connection, or a timeout before any connection was made. For
// example, connectRetries 2 allows 3 attempts. No retry is made once the deadline has passed.
bool CurlTransfer::Start(const TransferRequest& request) {
    m_impl->deadlineMs = request.deadlineMs;
    m_impl->deadline = Clock::now() + std::chrono::milliseconds(request.deadlineMs);
    for (DWORD attempt = 0;; ++attempt) {
        if (!m_impl->Setup(request)) {
            m_impl->done = true;
            m_impl->result = CURLE_FAILED_INIT;
            return false;
        }
        while (!m_impl->headersDone && !m_impl->done) m_impl->Step();
        if (m_impl->headersDone) return true;
        const bool connectFailed = m_impl->result == CURLE_COULDNT_CONNECT ||
                                   (m_impl->result == CURLE_OPERATION_TIMEDOUT && !m_impl->Connected());
        if (!connectFailed || attempt >= request.connectRetries) return false;
        if (request.deadlineMs > 0 && Clock::now() >= m_impl->deadline) return false;
    }
}

// 0 until the headers are in. Otherwise libcurl's response code is used, or the last parsed status
// when libcurl has none.
long CurlTransfer::Status() const {
    if (!m_impl->headersDone) return 0;
    long code = 0;
    if (m_impl->easy) m_impl->curl->easy_getinfo(m_impl->easy, CURLINFO_RESPONSE_CODE, &code);
    return code ? code : m_impl->blockStatus;
}

// The last of any duplicate headers wins. An absent header gives an empty string, which HasHeader
// distinguishes from an empty value.
std::string CurlTransfer::Header(const std::string& name) const {
    const std::string key = Lower(name);
    std::string value;
    for (const auto& [k, v] : m_impl->finalHeaders) {
        if (k == key) value = v;
    }
    return value;
}

bool CurlTransfer::HasHeader(const std::string& name) const {
    const std::string key = Lower(name);
    return std::any_of(m_impl->finalHeaders.begin(), m_impl->finalHeaders.end(),
                       [&](const auto& kv) { return kv.first == key; });
}

// Buffered bytes are returned before any failure is reported. For example, with 10 bytes buffered
// and the transfer failed, Read(100) returns 10 and the next call returns -1. A clean end returns
// 0.
std::int64_t CurlTransfer::Read(void* buffer, std::size_t size) {
    Impl& s = *m_impl;
    while (s.Buffered() < size && !s.done) s.Step();
    const std::size_t n = std::min(size, s.Buffered());
    if (n == 0 && s.done && s.result != CURLE_OK) return -1;
    std::memcpy(buffer, s.body.data() + s.readPos, n);
    s.readPos += n;
    // Once everything has been read, the buffer is emptied so that it does not hold the whole
    // body.
    if (s.readPos == s.body.size()) {
        s.body.clear();
        s.readPos = 0;
    }
    return static_cast<std::int64_t>(n);
}

// 0 while the transfer is still running.
DWORD CurlTransfer::Error() const { return m_impl->done ? WinInetError(m_impl->result) : 0; }

// A message from libcurl or from Step comes first; then a missing library; then libcurl's generic
// text for the result code.
std::string CurlTransfer::ErrorText() const {
    if (m_impl->errorBuffer[0]) return m_impl->errorBuffer;
    if (!m_impl->curl) return "the HTTP library cannot be loaded";
    return m_impl->curl->easy_strerror(m_impl->result);
}

}  // namespace qv::net
