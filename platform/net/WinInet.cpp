#include "platform/net/WinInet.h"

#include "platform/net/CHttpFile.h"
#include "platform/net/CInternetException.h"
#include "platform/net/CInternetSession.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qv {
namespace {
std::mutex g_timeoutsLock;
NetTimeouts g_timeouts;
}  // namespace

NetTimeouts GetNetTimeouts() {
    std::lock_guard lock(g_timeoutsLock);
    return g_timeouts;
}

void SetNetTimeouts(const NetTimeouts& timeouts) {
    std::lock_guard lock(g_timeoutsLock);
    g_timeouts = timeouts;
}

CString EscapeUrlForRequest(const CString& url) {
    static const char* hex = "0123456789ABCDEF";
    const std::string bytes = url.ToUtf8();
    std::string out;
    for (unsigned char c : bytes) {
        const bool unsafe = c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c) != nullptr;
        if (unsafe) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return CString::FromUtf8(out);
}

}  // namespace qv

namespace {

// A proxy variable's value ("http://user:secret@host:8080/") as the host:port of a proxy list.
std::string ProxyEntry(const char* value) {
    if (!value || !*value) return {};
    std::string v = value;
    const std::size_t scheme = v.find("://");
    if (scheme != std::string::npos) v.erase(0, scheme + 3);
    const std::size_t slash = v.find('/');
    if (slash != std::string::npos) v.erase(slash);
    const std::size_t at = v.rfind('@');
    if (at != std::string::npos) v.erase(0, at + 1);
    return v;
}

const char* EnvEither(const char* lower, const char* upper) {
    const char* v = std::getenv(lower);
    if ((!v || !*v) && upper) v = std::getenv(upper);
    return v;
}

// The environment's proxy setting as a proxy list: "http=host:port https=host:port ftp=host:port",
// or a bare "host:port" when only a proxy for everything is set. The http entry comes only from
// lower-case http_proxy, as libcurl reads it.
std::string EnvironmentProxyList() {
    const std::string http = ProxyEntry(std::getenv("http_proxy"));
    const std::string https = ProxyEntry(EnvEither("https_proxy", "HTTPS_PROXY"));
    const std::string ftp = ProxyEntry(EnvEither("ftp_proxy", "FTP_PROXY"));
    const std::string all = ProxyEntry(EnvEither("all_proxy", "ALL_PROXY"));
    std::string list;
    auto add = [&](const char* scheme, const std::string& entry) {
        if (entry.empty()) return;
        if (!list.empty()) list += ' ';
        list += scheme;
        list += '=';
        list += entry;
    };
    add("http", http);
    add("https", https);
    add("ftp", ftp);
    if (list.empty()) list = all;
    return list;
}

// What an HINTERNET of the flat functions points to.
struct FlatHandle {
    virtual ~FlatHandle() = default;
};
struct FlatSession : FlatHandle {
    std::unique_ptr<CInternetSession> session;
};
struct FlatUrl : FlatHandle {
    std::unique_ptr<CHttpFile> file;
};

bool StartsWithNoCase(const CString& text, const char16_t* prefix) {
    const int n = static_cast<int>(std::char_traits<char16_t>::length(prefix));
    return text.Left(n).CompareNoCase(prefix) == 0;
}

}  // namespace

HINTERNET InternetOpenW(LPCTSTR agent, DWORD accessType, LPCTSTR proxy, LPCTSTR proxyBypass, DWORD flags) {
    auto handle = std::make_unique<FlatSession>();
    handle->session = std::make_unique<CInternetSession>(agent, 1, accessType, proxy, proxyBypass, flags);
    return static_cast<FlatHandle*>(handle.release());
}

HINTERNET InternetOpenUrlW(HINTERNET session, LPCTSTR url, LPCTSTR headers, DWORD headersLength, DWORD flags,
                           DWORD_PTR context) {
    auto* s = dynamic_cast<FlatSession*>(static_cast<FlatHandle*>(session));
    if (!s || !url) return nullptr;
    try {
        auto handle = std::make_unique<FlatUrl>();
        handle->file.reset(s->session->OpenURL(url, context, flags, headers, headersLength));
        return static_cast<FlatHandle*>(handle.release());
    } catch (CInternetException* e) {
        e->Delete();
        return nullptr;
    }
}

BOOL InternetCloseHandle(HINTERNET handle) {
    if (!handle) return FALSE;
    delete static_cast<FlatHandle*>(handle);
    return TRUE;
}

BOOL InternetSetOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD length) {
    auto* s = dynamic_cast<FlatSession*>(static_cast<FlatHandle*>(handle));
    if (!s || !buffer || length != sizeof(DWORD)) return FALSE;
    return s->session->SetOption(option, *static_cast<const DWORD*>(buffer));
}

BOOL InternetQueryOptionW(HINTERNET handle, DWORD option, LPVOID buffer, DWORD* length) {
    if (handle || option != INTERNET_OPTION_PROXY || !length) return FALSE;
    const std::u16string proxy = CString::FromUtf8(EnvironmentProxyList()).str();
    const char* bypassEnv = EnvEither("no_proxy", "NO_PROXY");
    const std::u16string bypass = CString::FromUtf8(bypassEnv ? bypassEnv : "").str();
    const DWORD needed = static_cast<DWORD>(sizeof(INTERNET_PROXY_INFO) + (proxy.size() + 1 + bypass.size() + 1) * sizeof(char16_t));
    if (!buffer || *length < needed) {
        *length = needed;
        return FALSE;
    }
    auto* info = static_cast<INTERNET_PROXY_INFO*>(buffer);
    auto* text = reinterpret_cast<char16_t*>(static_cast<char*>(buffer) + sizeof(INTERNET_PROXY_INFO));
    std::memcpy(text, proxy.c_str(), (proxy.size() + 1) * sizeof(char16_t));
    char16_t* bypassText = text + proxy.size() + 1;
    std::memcpy(bypassText, bypass.c_str(), (bypass.size() + 1) * sizeof(char16_t));
    info->dwAccessType = proxy.empty() ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PROXY;
    info->lpszProxy = text;
    info->lpszProxyBypass = bypassText;
    *length = needed;
    return TRUE;
}

BOOL AfxParseURLEx(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port,
                   CString& userName, CString& password, DWORD flags) {
    serviceType = AFX_INET_SERVICE_UNK;
    if (!url) return FALSE;
    CString text(url);
    text.Trim();
    INTERNET_PORT defaultPort = 0;
    int start = 0;
    if (StartsWithNoCase(text, u"http://")) {
        serviceType = AFX_INET_SERVICE_HTTP;
        defaultPort = INTERNET_DEFAULT_HTTP_PORT;
        start = 7;
    } else if (StartsWithNoCase(text, u"https://")) {
        serviceType = AFX_INET_SERVICE_HTTPS;
        defaultPort = INTERNET_DEFAULT_HTTPS_PORT;
        start = 8;
    } else if (StartsWithNoCase(text, u"ftp://")) {
        serviceType = AFX_INET_SERVICE_FTP;
        defaultPort = 21;
        start = 6;
    } else {
        return FALSE;
    }
    int end = -1;  // the authority ends at the first "/", "?" or "#" after the scheme
    for (int i = start; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        if (c == u'/' || c == u'?' || c == u'#') {
            end = i;
            break;
        }
    }
    CString authority = end < 0 ? text.Mid(start) : text.Mid(start, end - start);
    object = end < 0 ? CString(u"/") : text.Mid(end);
    if (!object.IsEmpty() && object[0] != u'/') object = u"/" + object;
    userName.Empty();
    password.Empty();
    const int at = authority.ReverseFind(u'@');
    if (at >= 0) {
        CString user = authority.Left(at);
        authority = authority.Mid(at + 1);
        const int colon = user.Find(u':');
        userName = colon < 0 ? user : user.Left(colon);
        password = colon < 0 ? CString() : user.Mid(colon + 1);
    }
    port = defaultPort;
    int colon = -1;
    if (authority.Left(1) == u"[") {
        const int close = authority.Find(u']');
        if (close < 0) return FALSE;
        colon = authority.Find(u':', close);
    } else {
        colon = authority.ReverseFind(u':');
    }
    if (colon >= 0) {
        const CString digits = authority.Mid(colon + 1);
        authority = authority.Left(colon);
        if (!digits.IsEmpty()) {
            long value = 0;
            for (int i = 0; i < digits.GetLength(); ++i) {
                if (digits[i] < u'0' || digits[i] > u'9') return FALSE;
                value = value * 10 + (digits[i] - u'0');
                if (value > 65535) return FALSE;
            }
            port = static_cast<INTERNET_PORT>(value);
        }
    }
    server = authority;
    (void)flags;  // the object is always kept as written
    return server.IsEmpty() ? FALSE : TRUE;
}

BOOL AfxParseURL(LPCTSTR url, DWORD& serviceType, CString& server, CString& object, INTERNET_PORT& port) {
    CString user, password;
    return AfxParseURLEx(url, serviceType, server, object, port, user, password, ICU_NO_ENCODE);
}
