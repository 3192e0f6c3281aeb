// The WinINet and XMLHTTP layer against a local scripted server and a local proxy.
#include "platform/net/CHttpConnection.h"
#include "platform/net/CHttpFile.h"
#include "platform/net/CInternetException.h"
#include "platform/net/CInternetSession.h"
#include "platform/net/WinInet.h"
#include "platform/net/XMLHTTPRequest.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ProxyTestServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using qvtest::HttpRequest;
using qvtest::HttpResponse;
using qvtest::HttpTestServer;

// Keeps the environment's proxy variables out of a test and restores them afterwards.
class ProxyEnvironment {
public:
    ProxyEnvironment() {
        for (const char* name : kNames) {
            const char* v = std::getenv(name);
            m_saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
            ::unsetenv(name);
        }
    }
    ~ProxyEnvironment() {
        for (const auto& [name, value] : m_saved) {
            if (value) ::setenv(name, value->c_str(), 1);
            else ::unsetenv(name);
        }
    }
    void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }

private:
    static constexpr const char* kNames[] = {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy",
                                             "FTP_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"};
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

std::string ReadAll(CHttpFile& file) {
    std::string out;
    char buf[10240];
    for (UINT n; (n = file.Read(buf, sizeof buf)) > 0;) out.append(buf, n);
    return out;
}

TEST(PlatformNet, ParsesUrls) {
    struct Case {
        const char16_t* url;
        BOOL ok;
        DWORD service;
        const char16_t* server;
        const char16_t* object;
        INTERNET_PORT port;
    } cases[] = {
        {u"http://example.org/a/b.txt?x=1", TRUE, AFX_INET_SERVICE_HTTP, u"example.org", u"/a/b.txt?x=1", 80},
        {u"HTTP://Host:8080", TRUE, AFX_INET_SERVICE_HTTP, u"Host", u"/", 8080},
        {u"https://h/p", TRUE, AFX_INET_SERVICE_HTTPS, u"h", u"/p", 443},
        {u"http://u:pw@h:81/p%20q", TRUE, AFX_INET_SERVICE_HTTP, u"h", u"/p%20q", 81},
        {u"file:///etc/passwd", FALSE, AFX_INET_SERVICE_UNK, u"", u"", 0},
        {u"http://h:99999/", FALSE, AFX_INET_SERVICE_HTTP, u"", u"", 0},
        {u"http:///nohost", FALSE, AFX_INET_SERVICE_HTTP, u"", u"", 0},
    };
    for (const Case& c : cases) {
        DWORD service = 0;
        CString server, object;
        INTERNET_PORT port = 0;
        EXPECT_EQ(AfxParseURL(c.url, service, server, object, port), c.ok) << CString(c.url).ToUtf8();
        if (!c.ok) continue;
        EXPECT_EQ(service, c.service);
        EXPECT_EQ(server, CString(c.server));
        EXPECT_EQ(object, CString(c.object));
        EXPECT_EQ(port, c.port);
    }
}

TEST(PlatformNet, GetReadsStatusHeadersAndBody) {
    ProxyEnvironment env;
    HttpTestServer server([](const HttpRequest& r) {
        HttpResponse resp = HttpResponse::Text(r.target == "/missing" ? 404 : 200, "body of " + r.target);
        resp.headers.emplace_back("Last-Modified", qvtest::HttpDate(1700000000));
        return resp;
    });
    CInternetSession session;
    std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(u"127.0.0.1", static_cast<INTERNET_PORT>(server.Port())));
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, u"/a%20b/c.txt", nullptr, 1,
                                                            nullptr, nullptr, INTERNET_FLAG_RELOAD));
    file->SendRequest();
    DWORD status = 0;
    ASSERT_TRUE(file->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 200u);
    CString length;
    ASSERT_TRUE(file->QueryInfo(HTTP_QUERY_CONTENT_LENGTH, length));
    EXPECT_EQ(length, CString(u"20"));
    CTime modified;
    ASSERT_TRUE(file->QueryInfo(HTTP_QUERY_LAST_MODIFIED, modified));
    EXPECT_EQ(modified.GetTime(), 1700000000);
    EXPECT_EQ(ReadAll(*file), "body of /a%20b/c.txt");
    const HttpRequest sent = server.Requests().at(0);
    EXPECT_EQ(sent.target, "/a%20b/c.txt");
    EXPECT_EQ(sent.Header("cache-control"), "no-cache");
    EXPECT_EQ(sent.Header("accept-encoding"), "");  // bytes arrive as the server sends them

    std::unique_ptr<CHttpFile> missing(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, u"/missing"));
    missing->SendRequest();
    ASSERT_TRUE(missing->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 404u);
}

TEST(PlatformNet, RedirectsAreFollowedToTheFinalReply) {
    ProxyEnvironment env;
    HttpTestServer server([](const HttpRequest& r) {
        if (r.target == "/old") {
            HttpResponse moved = HttpResponse::Text(302, "moved");
            moved.headers.emplace_back("Location", "/new");
            return moved;
        }
        HttpResponse r2 = HttpResponse::Text(200, "final");
        r2.headers.emplace_back("Last-Modified", qvtest::HttpDate(1500000000));
        return r2;
    });
    CInternetSession session;
    std::unique_ptr<CHttpFile> file(session.OpenURL(CString::FromUtf8(server.Url("/old"))));
    DWORD status = 0;
    ASSERT_TRUE(file->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 200u);
    EXPECT_EQ(file->GetLength(), 5u);
    CTime modified;
    EXPECT_TRUE(file->QueryInfo(HTTP_QUERY_LAST_MODIFIED, modified));
    EXPECT_EQ(ReadAll(*file), "final");
}

TEST(PlatformNet, RefusedServerThrowsAfterRetry) {
    ProxyEnvironment env;
    int port = 0;
    {
        HttpTestServer gone([](const HttpRequest&) { return HttpResponse(); });
        port = gone.Port();
    }
    CInternetSession session;
    session.SetOption(INTERNET_OPTION_CONNECT_TIMEOUT, 2000);
    session.SetOption(INTERNET_OPTION_CONNECT_RETRIES, 1);
    std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(u"127.0.0.1", static_cast<INTERNET_PORT>(port)));
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, u"/"));
    try {
        file->SendRequest();
        FAIL() << "a refused connection must throw";
    } catch (CInternetException* e) {
        EXPECT_EQ(e->m_dwError, ERROR_INTERNET_CANNOT_CONNECT);
        e->Delete();
    }
}

TEST(PlatformNet, TruncatedAndStalledBodiesThrowOnRead) {
    ProxyEnvironment env;
    const qv::NetTimeouts saved = qv::GetNetTimeouts();
    qv::SetNetTimeouts({2000, 1000});
    HttpTestServer server([](const HttpRequest& r) {
        HttpResponse resp = HttpResponse::Text(200, std::string(50000, 'x'));
        if (r.target == "/truncated") resp.closeAfterBytes = 20000;
        if (r.target == "/stalled") resp.stallAfterBytes = 20000;
        return resp;
    });
    for (const char16_t* object : {u"/truncated", u"/stalled"}) {
        CInternetSession session;
        std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(u"127.0.0.1", static_cast<INTERNET_PORT>(server.Port())));
        std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, object));
        file->SendRequest();
        std::size_t received = 0;
        try {
            char buf[10240];
            for (UINT n; (n = file->Read(buf, sizeof buf)) > 0;) received += n;
            ADD_FAILURE() << "an incomplete body must not read as complete";
        } catch (CInternetException* e) {
            e->Delete();
        }
        EXPECT_EQ(received, 20000u);
    }
    qv::SetNetTimeouts(saved);
}

TEST(PlatformNet, ProxyListComesFromTheEnvironment) {
    ProxyEnvironment env;
    BYTE buffer[4096];
    DWORD length = sizeof buffer;
    ASSERT_TRUE(InternetQueryOption(nullptr, INTERNET_OPTION_PROXY, buffer, &length));
    auto* info = reinterpret_cast<INTERNET_PROXY_INFO*>(buffer);
    EXPECT_EQ(CString(info->lpszProxy), CString(u""));
    EXPECT_EQ(info->dwAccessType, INTERNET_OPEN_TYPE_DIRECT);

    env.Set("http_proxy", "http://user:secret@proxy.local:3128/");
    env.Set("HTTPS_PROXY", "sproxy:443");
    env.Set("no_proxy", "localhost");
    length = sizeof buffer;
    ASSERT_TRUE(InternetQueryOption(nullptr, INTERNET_OPTION_PROXY, buffer, &length));
    EXPECT_EQ(CString(info->lpszProxy), CString(u"http=proxy.local:3128 https=sproxy:443"));
    EXPECT_EQ(CString(info->lpszProxyBypass), CString(u"localhost"));
    EXPECT_EQ(info->dwAccessType, INTERNET_OPEN_TYPE_PROXY);

    DWORD tooSmall = 8;
    EXPECT_FALSE(InternetQueryOption(nullptr, INTERNET_OPTION_PROXY, buffer, &tooSmall));
    EXPECT_EQ(tooSmall, length);
}

TEST(PlatformNet, NamedProxyWithCredentialsAfter407) {
    ProxyEnvironment env;
    HttpTestServer origin([](const HttpRequest&) { return HttpResponse::Text(200, "through the proxy"); });
    qvtest::ProxyTestServer proxy("alice", "s3cret");
    env.Set("http_proxy", "http://" + proxy.HostPort());

    CInternetSession session;
    std::unique_ptr<CHttpConnection> connection(session.GetHttpConnection(u"127.0.0.1", static_cast<INTERNET_PORT>(origin.Port())));
    std::unique_ptr<CHttpFile> file(connection->OpenRequest(CHttpConnection::HTTP_VERB_GET, u"/f"));
    file->SendRequest();
    DWORD status = 0;
    file->QueryInfoStatusCode(status);
    EXPECT_EQ(status, HTTP_STATUS_PROXY_AUTH_REQ);

    const CString proxyText = CString::FromUtf8(proxy.HostPort());
    INTERNET_PROXY_INFO info{INTERNET_OPEN_TYPE_PROXY, proxyText, nullptr};
    ASSERT_TRUE(session.SetOption(INTERNET_OPTION_PROXY, &info, sizeof info));
    CString user(u"alice"), password(u"s3cret");
    file->SetOption(INTERNET_OPTION_PROXY_USERNAME, const_cast<char16_t*>(user.GetString()), user.GetLength() + 1);
    file->SetOption(INTERNET_OPTION_PROXY_PASSWORD, const_cast<char16_t*>(password.GetString()), password.GetLength() + 1);
    file->SendRequest();
    file->QueryInfoStatusCode(status);
    EXPECT_EQ(status, HTTP_STATUS_OK);
    EXPECT_EQ(ReadAll(*file), "through the proxy");
    ASSERT_EQ(proxy.Seen().size(), 2u);
    EXPECT_FALSE(proxy.Seen()[0].second);
    EXPECT_TRUE(proxy.Seen()[1].second);
}

TEST(PlatformNet, XmlHttpPostsAForm) {
    ProxyEnvironment env;
    HttpTestServer server([](const HttpRequest& r) {
        HttpResponse resp = HttpResponse::Text(200, "\xE5\x9B\xBE|" + r.body);
        resp.headers.emplace_back("Content-Type", "text/plain; charset=utf-8");
        return resp;
    });
    XMLHTTPRequest request;
    ASSERT_EQ(request.open(u"POST", CString::FromUtf8(server.Url("/post?a=1")), FALSE), S_OK);
    ASSERT_EQ(request.setRequestHeader(u"Content-Type", u"application/x-www-form-urlencoded"), S_OK);
    ASSERT_EQ(request.send(u"k=v"), S_OK);
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.responseText(), CString(u"图|k=v"));
    const HttpRequest sent = server.Requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/post?a=1");
    EXPECT_EQ(sent.Header("content-type"), "application/x-www-form-urlencoded");
}

}  // namespace
