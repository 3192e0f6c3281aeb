// A forwarding HTTP proxy for tests on 127.0.0.1, served from its own thread.
#pragma once

#include "tests/support/HttpTestServer.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace qvtest {

// A forwarding HTTP proxy for tests that demands Basic credentials with 407 and forwards only
// to servers on 127.0.0.1.
class ProxyTestServer {
public:
    ProxyTestServer(std::string user, std::string password);
    int Port() const { return m_server.Port(); }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(Port()); }
    // Requests seen, with whether their credentials were accepted.
    std::vector<std::pair<HttpRequest, bool>> Seen() const;

private:
    HttpResponse Handle(const HttpRequest& request);
    std::string m_expected;  // the Proxy-Authorization value that is accepted
    mutable std::mutex m_lock;
    std::vector<std::pair<HttpRequest, bool>> m_seen;
    HttpTestServer m_server;
};

}  // namespace qvtest
