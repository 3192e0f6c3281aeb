#include "tests/support/ProxyTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace qvtest {
namespace {

// Returns false on a timeout and on a poll error alike.
bool WaitReadable(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, timeoutMs) > 0;
}

// Loops because send may take only part of the data; MSG_NOSIGNAL turns a closed peer into an
// error return instead of SIGPIPE.
bool SendAll(int fd, const std::string& s) {
    const char* data = s.data();
    std::size_t size = s.size();
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// m_server is declared last, so the expected value, the lock and the record exist before its
// handler can run.
ProxyTestServer::ProxyTestServer(std::string user, std::string password)
    : m_expected("Basic " + Base64(user + ":" + password)),
      m_server([this](const HttpRequest& r) { return Handle(r); }) {}

std::vector<std::pair<HttpRequest, bool>> ProxyTestServer::Seen() const {
    std::lock_guard lock(m_lock);
    return m_seen;
}

HttpResponse ProxyTestServer::Handle(const HttpRequest& request) {
    const bool accepted = request.Header("proxy-authorization") == m_expected;
    {
        std::lock_guard lock(m_lock);
        m_seen.emplace_back(request, accepted);
    }
    if (!accepted) {
        HttpResponse r = HttpResponse::Text(407, "proxy credentials required");
        r.headers.emplace_back("Proxy-Authenticate", "Basic realm=\"test\"");
        return r;
    }
    // Absolute form only, and only to this machine.
    const std::string prefix = "http://127.0.0.1:";
    // rfind at position 0 is a starts-with test.
    if (request.target.rfind(prefix, 0) != 0) return HttpResponse::Text(403, "refused");
    const std::size_t slash = request.target.find('/', prefix.size());
    const int port = std::atoi(request.target.substr(prefix.size(), slash - prefix.size()).c_str());
    const std::string path = slash == std::string::npos ? "/" : request.target.substr(slash);

    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return HttpResponse::Text(502, "bad gateway");
    }
    // Sent with Connection: close so the origin closes after its reply, which ends the read loop;
    // the client's other headers are not passed on.
    std::string forward = request.method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nConnection: close\r\nContent-Length: " + std::to_string(request.body.size()) + "\r\n\r\n" +
                          request.body;
    HttpResponse r;
    if (SendAll(fd, forward)) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        char buf[8192];
        while (std::chrono::steady_clock::now() < deadline) {
            if (!WaitReadable(fd, 50)) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            r.raw.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // Setting raw makes the server send the origin's reply exactly as received.
    if (r.raw.empty()) return HttpResponse::Text(502, "bad gateway");
    return r;
}

}  // namespace qvtest
