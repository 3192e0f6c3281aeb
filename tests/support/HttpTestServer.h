// A small scripted HTTP server for tests, on 127.0.0.1 with a port of the system's choosing,
// served from its own thread. Each request is answered by the test's handler and the
// connection is closed. Every wait is bounded: the server stops by itself after its lifetime.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qvtest {

struct HttpRequest {
    std::string method;
    std::string target;  // as sent: "/a/b?x" or, to a proxy, "http://host:port/a"
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string Header(const std::string& lowerName) const {
        auto it = headers.find(lowerName);
        return it == headers.end() ? std::string() : it->second;
    }
};

struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool contentLength = true;         // send a Content-Length of the whole body
    long long closeAfterBytes = -1;    // close after this many body bytes (a truncated reply)
    bool stallBeforeReply = false;     // read the request, then send nothing until the client gives up
    long long stallAfterBytes = -1;    // send headers and this many body bytes, then send nothing
    std::string raw;                   // when set, sent as it is instead of the above
    int trickleMs = 0;                 // send the status line, then one more header line every trickleMs, without end
    long long pauseAfterBytes = -1;    // send headers and this many body bytes, then the rest once resume() says so
    std::function<bool()> resume;
    int paceMs = 0;                    // with a pause: the bytes before it go out in 8 KB pieces, one every paceMs
    // With stallBeforeReply or trickleMs: after this long the reply is sent whole after all (0: never),
    // so a client without a deadline of its own succeeds late instead of hanging the test.
    int finishAfterMs = 0;

    static HttpResponse Text(int status, std::string body) {
        HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        return r;
    }
};

class HttpTestServer {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    explicit HttpTestServer(Handler handler, int lifetimeSeconds = 60);
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    int Port() const { return m_port; }
    std::string Url(const std::string& path = "/") const;
    std::vector<HttpRequest> Requests() const;
    void SetHandler(Handler handler);

private:
    void Run();
    void Serve(int client);

    int m_listen = -1;
    int m_port = 0;
    int m_lifetimeSeconds;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    Handler m_handler;
    std::vector<HttpRequest> m_requests;
    std::thread m_thread;
};

std::string Base64(const std::string& bytes);
// Date text of an HTTP header ("Sun, 06 Nov 1994 08:49:37 GMT").
std::string HttpDate(long long unixTime);

}  // namespace qvtest
