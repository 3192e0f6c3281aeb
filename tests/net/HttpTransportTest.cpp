// The program's HTTP helpers against local scripted servers and a local 407 proxy.
#include "common/CIniFile.h"
#include "common/HttpTransport.h"
#include "tests/net/NetTestSupport.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ProxyTestServer.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <filesystem>

namespace {

using nettest::ProgramFixture;
using nettest::PromptRecorder;
using nettest::ScopedEnvironment;
using nettest::ScopedProgressLog;
using nettest::ScopedTimeouts;
using qvtest::HttpRequest;
using qvtest::HttpResponse;
using qvtest::HttpTestServer;
namespace fs = std::filesystem;

CString U(const std::string& utf8) { return CString::FromUtf8(utf8); }
CString U(const fs::path& p) { return CString::FromUtf8(p.string()); }

// The port of a server that has gone: connections to it are refused.
int RefusedPort() {
    HttpTestServer gone([](const HttpRequest&) { return HttpResponse(); });
    return gone.Port();
}

// Serves fixed replies by path; anything else is 404.
HttpTestServer::Handler Files(std::map<std::string, HttpResponse> replies) {
    return [replies = std::move(replies)](const HttpRequest& r) {
        auto it = replies.find(r.target);
        return it == replies.end() ? HttpResponse::Text(404, "not found") : it->second;
    };
}

TEST(GetProxyForScheme, ReadsTheEnvironmentsProxyList) {
    struct Case {
        std::vector<std::pair<std::string, std::string>> env;
        int result;
        const char16_t* host;
        int port;
    } cases[] = {
        // an http entry followed by a blank and another scheme's entry
        {{{"http_proxy", "http://proxy:8080"}, {"ftp_proxy", "ftpproxy:21"}}, 0, u"PROXY", 8080},
        // the http entry alone: an entry must be followed by a blank
        {{{"http_proxy", "proxy:8080"}}, -3, u"", 80},
        // one proxy for everything: a bare host and port
        {{{"all_proxy", "http://Corp-Proxy.example:3128/"}}, 0, u"CORP-PROXY.EXAMPLE", 3128},
        {{}, -4, u"", 80},
        // malformed lists
        {{{"all_proxy", "justahost"}}, -3, u"", 80},
        {{{"all_proxy", ":8080"}}, -3, u"", 80},
        {{{"http_proxy", "proxy"}, {"https_proxy", "sp:1"}}, -3, u"", 80},
        {{{"all_proxy", "host:12ab"}}, 0, u"HOST", 12},
    };
    for (const Case& c : cases) {
        ScopedEnvironment env;
        for (const auto& [name, value] : c.env) env.Set(name, value);
        CString host = u"";
        int port = 80;
        EXPECT_EQ(GetProxyForScheme(host, port, u"http"), c.result) << (c.env.empty() ? "" : c.env[0].second);
        EXPECT_EQ(host, CString(c.host));
        EXPECT_EQ(port, c.port);
    }
}

class DownloadTest : public ::testing::Test {
protected:
    ProgramFixture program;
    ScopedProgressLog progress;
    fs::path Local(const std::string& name) const { return program.Root() / name; }
};

TEST_F(DownloadTest, DownloadFileWritesTheBodyInBlocksWithProgress) {
    const std::string body(35000, 'q');
    HttpTestServer server(Files({{"/big.bin", HttpResponse::Text(200, body)}}));
    ASSERT_TRUE(DownloadFile(U(server.Url("/big.bin")), U(Local("big.bin"))));
    EXPECT_EQ(qvtest::ReadFile(Local("big.bin")), body);
    ASSERT_EQ(progress->titles.size(), 1u);
    EXPECT_EQ(progress->titles[0], CString(u"正在下载文件"));
    EXPECT_EQ(progress->ranges.at(0), std::make_pair(0, 3));  // 35000 / 10240
    EXPECT_EQ(progress->steps, 4);                            // one per block of 10240 bytes
    EXPECT_EQ(progress->pumps, 4);
    EXPECT_FALSE(fs::exists(Local("big.bin.download")));
}

TEST_F(DownloadTest, DownloadFileWithoutLengthOrBody) {
    HttpResponse noLength = HttpResponse::Text(200, "no length given");
    noLength.contentLength = false;
    HttpTestServer server(Files({{"/nolen", noLength}, {"/empty", HttpResponse::Text(200, "")}}));
    ASSERT_TRUE(DownloadFile(U(server.Url("/nolen")), U(Local("nolen.txt"))));
    EXPECT_EQ(qvtest::ReadFile(Local("nolen.txt")), "no length given");
    EXPECT_EQ(progress->ranges.at(0), std::make_pair(0, 0));
    ASSERT_TRUE(DownloadFile(U(server.Url("/empty")), U(Local("empty.txt"))));
    EXPECT_TRUE(fs::exists(Local("empty.txt")));
    EXPECT_EQ(fs::file_size(Local("empty.txt")), 0u);
}

TEST_F(DownloadTest, FailedDownloadsLeaveTheTargetAsItWas) {
    ScopedTimeouts limits(2000, 1000);
    HttpResponse truncated = HttpResponse::Text(200, std::string(30000, 't'));
    truncated.closeAfterBytes = 12000;
    HttpResponse stalled = HttpResponse::Text(200, std::string(30000, 's'));
    stalled.stallAfterBytes = 11000;
    HttpResponse silent;
    silent.stallBeforeReply = true;
    HttpTestServer server(Files({{"/404", HttpResponse::Text(404, "missing")},
                                 {"/500", HttpResponse::Text(500, "broken")},
                                 {"/truncated", truncated},
                                 {"/stalled", stalled},
                                 {"/silent", silent}}));
    const std::string refused = "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/x";
    for (const std::string& url : {server.Url("/404"), server.Url("/500"), server.Url("/truncated"),
                                   server.Url("/stalled"), server.Url("/silent"), refused,
                                   std::string("http://"), std::string("ftp://127.0.0.1/x")}) {
        qvtest::WriteFile(Local("kept.txt"), "previous content");
        EXPECT_FALSE(DownloadFile(U(url), U(Local("kept.txt")))) << url;
        EXPECT_EQ(qvtest::ReadFile(Local("kept.txt")), "previous content") << url;
        EXPECT_FALSE(fs::exists(Local("kept.txt.download"))) << url;
        // The silent servers cost a stall time-out each; the other failures are checked on both paths.
        if (url.find("/stalled") != std::string::npos || url.find("/silent") != std::string::npos) continue;
        EXPECT_FALSE(DownloadHttpFile(U(url), U(Local("kept.txt")), FALSE)) << url;
        EXPECT_EQ(qvtest::ReadFile(Local("kept.txt")), "previous content") << url;
    }
    // A missing folder is not created by the update downloader.
    HttpTestServer ok(Files({{"/f", HttpResponse::Text(200, "x")}}));
    EXPECT_FALSE(DownloadFile(U(ok.Url("/f")), U(Local("no/such/folder/f.txt"))));
}

TEST_F(DownloadTest, DownloadFileAnswersA407WithTheStoredCredentials) {
    HttpTestServer origin(Files({{"/upd/Start.txt", HttpResponse::Text(200, "[REGPROV]\nversion=2\n")}}));
    qvtest::ProxyTestServer proxy("bob", "pa ss");
    // The proxy list names the http proxy in an entry followed by another.
    program.Env().Set("http_proxy", "http://" + proxy.HostPort());
    program.Env().Set("https_proxy", "http://" + proxy.HostPort());
    CIniFile::WriteString(u"Update", u"UserName", u"bob", g_strUserIni);
    CIniFile::WriteString(u"Update", u"PassWord", u"pa ss", g_strUserIni);

    ASSERT_TRUE(DownloadFile(U(origin.Url("/upd/Start.txt")), U(Local("Start.ini"))));
    EXPECT_EQ(qvtest::ReadFile(Local("Start.ini")), "[REGPROV]\nversion=2\n");
    const auto seen = proxy.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FALSE(seen[0].second);
    EXPECT_TRUE(seen[1].second);
    EXPECT_EQ(seen[1].first.target, origin.Url("/upd/Start.txt"));

    CIniFile::WriteString(u"Update", u"PassWord", u"wrong", g_strUserIni);
    EXPECT_FALSE(DownloadFile(U(origin.Url("/upd/Start.txt")), U(Local("again.ini"))));
    EXPECT_FALSE(fs::exists(Local("again.ini")));
}

TEST_F(DownloadTest, DownloadHttpFileCreatesFoldersAndEncodesOnlyWhatMustBe) {
    HttpTestServer server([](const HttpRequest& r) { return HttpResponse::Text(200, "got " + r.target); });
    const fs::path target = Local("dl/a/b/图纸 1.dwg");
    ASSERT_TRUE(DownloadHttpFile(U(server.Url("/dwg/图纸 1.dwg?v=1&x=a/b")), U(target), FALSE));
    EXPECT_EQ(qvtest::ReadFile(target), "got /dwg/%E5%9B%BE%E7%BA%B8%201.dwg?v=1&x=a/b");
    ASSERT_TRUE(CheckHttpUrl(U(server.Url("/ok path"))));
    EXPECT_EQ(server.Requests().back().target, "/ok%20path");
}

TEST_F(DownloadTest, DownloadHttpFileSkipsACurrentLocalCopy) {
    const long long remoteTime = 1600000000;
    std::atomic<int> gets{0};
    HttpTestServer server([&](const HttpRequest&) {
        ++gets;
        HttpResponse r = HttpResponse::Text(200, "remote!");
        r.headers.emplace_back("Last-Modified", qvtest::HttpDate(remoteTime));
        return r;
    });
    const fs::path local = Local("copy.txt");
    auto setTime = [&](long long t) {
        fs::last_write_time(local, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)));
    };
    // Same length, newer than the remote copy: kept (only the currency request is made).
    qvtest::WriteFile(local, "local!!");
    setTime(remoteTime + 60);
    EXPECT_TRUE(IsLocalFileCurrent(U(server.Url("/f")), U(local)));
    gets = 0;
    ASSERT_TRUE(DownloadHttpFile(U(server.Url("/f")), U(local), TRUE));
    EXPECT_EQ(gets, 1);
    EXPECT_EQ(qvtest::ReadFile(local), "local!!");
    // Equally old: downloaded again.
    setTime(remoteTime);
    EXPECT_FALSE(IsLocalFileCurrent(U(server.Url("/f")), U(local)));
    ASSERT_TRUE(DownloadHttpFile(U(server.Url("/f")), U(local), TRUE));
    EXPECT_EQ(qvtest::ReadFile(local), "remote!");
    // Another length, or no local file: not current.
    qvtest::WriteFile(local, "longer local text");
    setTime(remoteTime + 60);
    EXPECT_FALSE(IsLocalFileCurrent(U(server.Url("/f")), U(local)));
    EXPECT_FALSE(IsLocalFileCurrent(U(server.Url("/f")), U(Local("none.txt"))));
}

TEST(CheckHttpUrl, IsTrueOnlyForStatus200) {
    nettest::ScopedEnvironment env;
    HttpTestServer server(Files({{"/yes", HttpResponse::Text(200, "")}, {"/err", HttpResponse::Text(500, "")}}));
    EXPECT_TRUE(CheckHttpUrl(U(server.Url("/yes"))));
    EXPECT_FALSE(CheckHttpUrl(U(server.Url("/no"))));
    EXPECT_FALSE(CheckHttpUrl(U(server.Url("/err"))));
    EXPECT_FALSE(CheckHttpUrl(U("http://127.0.0.1:" + std::to_string(RefusedPort()) + "/")));
}

TEST(PostHttpForm, ReturnsTheReplyText) {
    nettest::ScopedEnvironment env;
    nettest::ScopedTimeouts limits(2000, 1000);
    HttpTestServer server([](const HttpRequest& r) {
        if (r.target == "/fail") return HttpResponse::Text(500, "error page");
        if (r.target == "/silent") {
            HttpResponse s;
            s.stallBeforeReply = true;
            return s;
        }
        return HttpResponse::Text(200, r.method + " " + r.Header("content-type") + " [" + r.body + "]");
    });
    BOOL ok = FALSE;
    EXPECT_EQ(PostHttpForm(U(server.Url("/form")), u"a=1&b=%E5", &ok),
              CString(u"POST application/x-www-form-urlencoded [a=1&b=%E5]"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(PostHttpForm(U(server.Url("/fail")), u"", &ok), CString(u"error page"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(PostHttpForm(U(server.Url("/silent")), u"", &ok), CString());
    EXPECT_FALSE(ok);
    EXPECT_EQ(PostHttpForm(U("http://127.0.0.1:" + std::to_string(RefusedPort()) + "/"), u"", &ok), CString());
    EXPECT_EQ(PostHttpForm(u"not a url", u""), CString());
}

TEST_F(DownloadTest, ServerFolderListingAndSynchronisation) {
    HttpTestServer server([](const HttpRequest& r) {
        if (r.target.rfind("/ListFile.aspx?sPath=", 0) == 0) {
            if (r.target == "/ListFile.aspx?sPath=empty") return HttpResponse::Text(200, "");
            return HttpResponse::Text(200, "a.txt|b.txt");
        }
        if (r.target == "/lib%20x/a.txt") return HttpResponse::Text(200, "A");
        return HttpResponse::Text(404, "");
    });
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    CStringArray names;
    names.Add(u"kept");
    EXPECT_EQ(ListServerFiles(names, u"lib x", U(host)), 3);
    EXPECT_EQ(names[1], CString(u"a.txt"));
    EXPECT_EQ(names[2], CString(u"b.txt"));
    EXPECT_EQ(server.Requests().back().target, "/ListFile.aspx?sPath=lib+x");
    EXPECT_EQ(server.Requests().back().method, "POST");

    const CString root = U(program.Root().string() + "/sync/");
    EXPECT_TRUE(SyncServerFolder(u"lib x", U(host), root, FALSE));
    EXPECT_EQ(qvtest::ReadFile(program.Root() / "sync/lib x/a.txt"), "A");
    EXPECT_FALSE(fs::exists(program.Root() / "sync/lib x/b.txt"));  // its download failed; the others went on
}

TEST_F(DownloadTest, UploadHttpFilePostsTheFile) {
    HttpTestServer server([](const HttpRequest&) { return HttpResponse::Text(200, "ok"); });
    const std::string content(150000, 'u');
    qvtest::WriteFile(Local("up.dwg"), content);
    const CString host = U("127.0.0.1:" + std::to_string(server.Port()));
    ASSERT_TRUE(UploadHttpFile(U(Local("up.dwg")), u"图 1.dwg", host, u"/site"));
    const HttpRequest sent = server.Requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/site/Upfile.aspx?sFileName=%E5%9B%BE+1.dwg");
    EXPECT_EQ(sent.body, content);

    PromptRecorder prompts;
    EXPECT_FALSE(UploadHttpFile(U(Local("missing.dwg")), u"x", host, u""));
    EXPECT_TRUE(prompts.Prompts().empty());
    const CString refused = U("127.0.0.1:" + std::to_string(RefusedPort()));
    EXPECT_FALSE(UploadHttpFile(U(Local("up.dwg")), u"x", refused, u""));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_FALSE(prompts.Prompts()[0].text.IsEmpty());
}

TEST(IsInternetReachable, AnyReplyOfTheProbePageCountsAsOnline) {
    ScopedEnvironment env;
    HttpTestServer server([](const HttpRequest&) { return HttpResponse::Text(404, "whatever"); });
    env.Set("QV_PROBE_URL", server.Url("/probe"));
    EXPECT_TRUE(IsInternetReachable());
    EXPECT_EQ(server.Requests().at(0).Header("user-agent"), "VuvoZI/1.0");
    env.Set("QV_PROBE_URL", "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/");
    EXPECT_FALSE(IsInternetReachable());
    env.Unset("QV_PROBE_URL");
    EXPECT_EQ(GetInternetProbeUrl(), CString(u"https://www.baidu.com/"));
}

// The probe at every start is the first transfer: libcurl is loaded then, not with the program,
// and the probe's answer comes through the loaded library. The test program, like the program,
// does not link libcurl.
TEST(IsInternetReachable, LoadsTheHttpLibraryForItsFirstTransferAndAnswersThroughIt) {
    if (::dlopen(QV_CURL_LIBRARY, RTLD_LAZY | RTLD_NOLOAD))
        GTEST_SKIP() << "an earlier test of this process made a transfer";
    ScopedEnvironment env;
    env.Set("QV_PROBE_URL", "http://127.0.0.1:" + std::to_string(RefusedPort()) + "/");
    EXPECT_FALSE(IsInternetReachable());
    EXPECT_NE(::dlopen(QV_CURL_LIBRARY, RTLD_LAZY | RTLD_NOLOAD), nullptr);
    HttpTestServer server([](const HttpRequest&) { return HttpResponse::Text(200, "home"); });
    env.Set("QV_PROBE_URL", server.Url("/"));
    EXPECT_TRUE(IsInternetReachable());
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].Header("user-agent"), "VuvoZI/1.0");
}

double SecondsOf(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The servers below finish their replies after half a minute: a client without its deadline would
// succeed then, and the tests see that, however busy the machine is.
constexpr int kLateReplyMs = 30000;

TEST(IsInternetReachable, ASlowOrSilentProbeServerMeansOffline) {
    // One header line a second keeps a stall timer happy for ever; the probe's own deadline
    // (3 s) ends it. A server that accepts and says nothing is given no more.
    ScopedEnvironment env;
    HttpResponse trickle;
    trickle.trickleMs = 1000;
    trickle.finishAfterMs = kLateReplyMs;
    HttpResponse silent;
    silent.stallBeforeReply = true;
    silent.finishAfterMs = kLateReplyMs;
    HttpTestServer server(Files({{"/trickle", trickle}, {"/silent", silent}}));
    for (const char* path : {"/trickle", "/silent"}) {
        env.Set("QV_PROBE_URL", server.Url(path));
        BOOL online = TRUE;
        const double seconds = SecondsOf([&] { online = IsInternetReachable(); });
        EXPECT_FALSE(online) << path;
        // The probe waits out its deadline; a busy machine only makes that longer.
        EXPECT_GE(seconds, 2.5) << path;
    }
}

TEST(HttpTransport, EveryTransferEndsByItsDeadline) {
    ProgramFixture program;
    PromptRecorder prompts;
    ScopedProgressLog progress;
    ScopedTimeouts limits(2000, 1000, 1500);  // the stall limit is never reached: a line comes every 300 ms
    HttpResponse trickle = HttpResponse::Text(200, "late");
    trickle.trickleMs = 300;
    trickle.finishAfterMs = kLateReplyMs;
    HttpTestServer server(Files({{"/trickle", trickle}}));
    const CString url = U(server.Url("/trickle"));
    const CString local = U(program.ProgramDir() / "file.bin");
    struct Case { const char* name; std::function<bool()> run; };
    const Case cases[] = {
        {"DownloadFile", [&] { return DownloadFile(url, local) == FALSE; }},
        {"DownloadHttpFile", [&] { return DownloadHttpFile(url, local, FALSE) == FALSE; }},
        {"CheckHttpUrl", [&] { return CheckHttpUrl(url) == FALSE; }},
        {"PostHttpForm", [&] { return PostHttpForm(url, u"a=1").IsEmpty(); }},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.run()) << c.name;
    EXPECT_FALSE(fs::exists(program.ProgramDir() / "file.bin"));
}

}  // namespace
