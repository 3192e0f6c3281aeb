#include "tests/support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace qvtest {
namespace {

using Clock = std::chrono::steady_clock;

// Going through unsigned char keeps tolower defined for bytes above 127; header names are stored
// in lower case.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    std::size_t e = s.find_last_not_of(" \t\r\n");
    // A string of only whitespace gives an empty string.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Waits at most timeoutMs for the socket to become readable (or closed).
bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    // poll also reports a hangup as readable, so the caller's recv then returns 0.
    return ::poll(&p, 1, timeoutMs) > 0;
}

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a send to a closed client fail with EPIPE instead of raising SIGPIPE,
        // which would end the test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SendAll(int fd, const std::string& s) { return SendAll(fd, s.data(), s.size()); }

// Reads one request (headers and a body of Content-Length bytes); false when none arrives in time.
bool ReadRequest(int fd, HttpRequest& out, const std::atomic<bool>& stop) {
    std::string data;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::size_t headerEnd = std::string::npos;
    std::size_t bodyLength = 0;
    char buf[8192];
    while (!stop && Clock::now() < deadline) {
        // Done once the header, its 4-byte blank line and the body are buffered. For example, a
        // header ending at 100 with Content-Length 5 needs 109 bytes.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) break;
        if (!WaitReadable(fd, 50)) continue;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // If the peer closes before a complete request arrives, nothing is recorded.
        if (n <= 0) return false;
        data.append(buf, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                // pos starts at the end of the request line. Each pass takes the text between pos
                // + 2 and the next CRLF, until pos reaches the blank line.
                std::size_t pos = data.find("\r\n");
                const std::string first = data.substr(0, pos);
                const std::size_t sp1 = first.find(' ');
                const std::size_t sp2 = first.find(' ', sp1 + 1);
                out.method = first.substr(0, sp1);
                // "GET /a HTTP/1.1" gives method GET and target /a, the text between the first two
                // spaces.
                out.target = first.substr(sp1 + 1, sp2 - sp1 - 1);
                while (pos < headerEnd) {
                    const std::size_t next = data.find("\r\n", pos + 2);
                    const std::string line = data.substr(pos + 2, next - pos - 2);
                    const std::size_t colon = line.find(':');
                    if (colon != std::string::npos) out.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
                    pos = next;
                }
                // A Content-Length that atoll reads as 0 means no body is awaited.
                bodyLength = static_cast<std::size_t>(std::atoll(out.Header("content-length").c_str()));
            }
        }
    }
    if (headerEnd == std::string::npos || data.size() < headerEnd + 4 + bodyLength) return false;
    // Bytes beyond the announced body are dropped.
    out.body = data.substr(headerEnd + 4, bodyLength);
    return true;
}

// Holds the connection open without sending, until the client closes it (false), the server stops
// (false) or, when ms > 0, ms have passed (true).
bool Stall(int fd, const std::atomic<bool>& stop, int ms = 0) {
    // With ms <= 0 only the client closing or a stop ends the wait. Anything the client sends
    // meanwhile is read and discarded.
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    char buf[1024];
    while (!stop && (ms <= 0 || Clock::now() < end)) {
        if (!WaitReadable(fd, 50)) continue;
        if (::recv(fd, buf, sizeof buf, 0) <= 0) return false;
    }
    return !stop;
}

// Codes without a phrase here get the generic "Status".
const char* Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

}  // namespace

HttpTestServer::HttpTestServer(Handler handler, int lifetimeSeconds)
    : m_lifetimeSeconds(lifetimeSeconds), m_handler(std::move(handler)) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listen < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname reads back into m_port.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listen, 16) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(m_listen);
        throw std::runtime_error("bind");
    }
    m_port = ntohs(addr.sin_port);
    // Started last because Run reads m_listen, m_port and the lifetime set just before.
    m_thread = std::thread([this] { Run(); });
}

HttpTestServer::~HttpTestServer() {
    // Run and every wait in Serve check m_stop, so the join returns once the current sleep or poll
    // slice ends. The listening socket is closed only after the thread is done with it.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    ::close(m_listen);
}

std::string HttpTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<HttpRequest> HttpTestServer::Requests() const {
    std::lock_guard lock(m_lock);
    return m_requests;
}

void HttpTestServer::SetHandler(Handler handler) {
    std::lock_guard lock(m_lock);
    m_handler = std::move(handler);
}

void HttpTestServer::Run() {
    // The lifetime bounds the thread even when a test never destroys the server.
    const auto end = Clock::now() + std::chrono::seconds(m_lifetimeSeconds);
    while (!m_stop && Clock::now() < end) {
        if (!WaitReadable(m_listen, 50)) continue;
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0) continue;
        // Connections are served in turn, so a stalled reply holds up every later client until it
        // ends.
        Serve(client);
        ::close(client);
    }
}

void HttpTestServer::Serve(int client) {
    HttpRequest request;
    if (!ReadRequest(client, request, m_stop)) return;
    Handler handler;
    {
        std::lock_guard lock(m_lock);
        m_requests.push_back(request);
        // Copying the handler under the lock lets SetHandler replace it while this copy runs.
        handler = m_handler;
    }
    // With no handler set, the reply is 404 with an empty body.
    const HttpResponse r = handler ? handler(request) : HttpResponse::Text(404, "");
    // Raw bytes bypass every other field and are sent as they are.
    if (!r.raw.empty()) {
        SendAll(client, r.raw);
        return;
    }
    // The reply stays silent. With finishAfterMs > 0 it goes on after that time; otherwise only
    // the client closing or a stop ends it, and nothing is sent.
    if (r.stallBeforeReply && !Stall(client, m_stop, r.finishAfterMs)) return;
    // The status line is always 200, whatever r.status holds. Then one X-Wait-n header follows
    // every trickleMs. Once finishAfterMs (if above 0) has passed, Content-Length and the body
    // close the head; with finishAfterMs 0 it goes on until a stop or a failed send.
    if (r.trickleMs > 0) {
        // Always busy, never done: a reply that keeps a client waiting as long as it lets it.
        const auto finish = Clock::now() + std::chrono::milliseconds(r.finishAfterMs);
        if (!SendAll(client, "HTTP/1.1 200 OK\r\n")) return;
        for (int n = 0; !m_stop; ++n) {
            for (int waited = 0; waited < r.trickleMs && !m_stop; waited += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (r.finishAfterMs > 0 && Clock::now() >= finish) {
                SendAll(client, "Content-Length: " + std::to_string(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body);
                return;
            }
            if (!SendAll(client, "X-Wait-" + std::to_string(n) + ": 1\r\n")) return;
        }
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\n";
    for (const auto& [name, value] : r.headers) head += name + ": " + value + "\r\n";
    // Without Content-Length the client can tell the end of the body only by the close.
    if (r.contentLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    // The body is cut to the smallest limit set. For example, 100 bytes with closeAfterBytes 40
    // sends 40 bytes, and Run then closes, while Content-Length still announces 100.
    std::size_t bodyBytes = r.body.size();
    if (r.closeAfterBytes >= 0) bodyBytes = std::min(bodyBytes, static_cast<std::size_t>(r.closeAfterBytes));
    if (r.stallAfterBytes >= 0) bodyBytes = std::min(bodyBytes, static_cast<std::size_t>(r.stallAfterBytes));
    if (r.pauseAfterBytes >= 0) bodyBytes = std::min(bodyBytes, static_cast<std::size_t>(r.pauseAfterBytes));
    // Pacing sends the body in 8192-byte chunks with a paceMs sleep after each; 20000 bytes go as
    // 8192, 8192 and 3616.
    if (r.pauseAfterBytes >= 0 && r.paceMs > 0) {
        if (!SendAll(client, head)) return;
        for (std::size_t sent = 0; sent < bodyBytes && !m_stop; sent += 8192) {
            if (!SendAll(client, r.body.substr(sent, std::min<std::size_t>(8192, bodyBytes - sent)))) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(r.paceMs));
        }
    } else if (!SendAll(client, head + r.body.substr(0, bodyBytes))) {
        // One send for head and body: no wait for a delayed acknowledgement between them.
        return;
    }
    // After the cut body, the connection is held open until the client closes it or the server
    // stops.
    if (r.stallAfterBytes >= 0) Stall(client, m_stop);
    // Waits until resume() returns true, or not at all if none is set, then sends the rest of the
    // body from the cut onward.
    if (r.pauseAfterBytes >= 0) {
        while (!m_stop && r.resume && !r.resume()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SendAll(client, r.body.substr(bodyBytes));
    }
}

// Standard Base64 with padding: each 3 bytes give 4 characters ("Man" gives "TWFu"). A 1-byte tail
// gives 2 characters and "==", as in "M" to "TQ==". A 2-byte tail gives 3 characters and "=".
std::string Base64(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    if (i < bytes.size()) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Formats the date in UTC with fixed English names, so the locale has no effect; 0 gives "Thu, 01
// Jan 1970 00:00:00 GMT".
std::string HttpDate(long long unixTime) {
    const std::time_t t = static_cast<std::time_t>(unixTime);
    std::tm tm{};
    gmtime_r(&t, &tm);
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday, months[tm.tm_mon],
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace qvtest
