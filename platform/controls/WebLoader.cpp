/*
 * Turns an address into the bytes the browser control shows. KindOf sorts an address into empty
 * (blank or about:), http(s) or file, and Load dispatches on that kind: a file is read whole from
 * disk, while an http(s) address is fetched through a curl transfer in 16 KiB blocks. Both paths
 * give up on content larger than kMaxBytes by returning an unloaded WebContent. FilePathOf and
 * ResolveLink turn file URLs and relative links into paths or absolute addresses, and IsPdf
 * recognises a PDF by its signature.
 */
#include "platform/controls/WebLoader.h"

#include "platform/net/CurlTransfer.h"
#include "platform/net/WinInet.h"
#include "platform/sys/PathResolve.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace qv {

namespace {

// A page or document larger than this is not shown; it would only exhaust memory.
constexpr std::size_t kMaxBytes = 256u * 1024u * 1024u;

// The prefix is a raw char16_t string, so its length is counted by hand before the
// case-insensitive comparison.
bool StartsWithNoCase(const CString& s, const char16_t* prefix) {
    int n = 0;
    while (prefix[n]) ++n;
    return s.GetLength() >= n && s.Left(n).CompareNoCase(prefix) == 0;
}

// Gives -1 for a non-hex character, which lets PercentDecode keep a malformed escape as literal
// text.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// %XX escapes are UTF-8 bytes in a file URL.
CString PercentDecode(const CString& s) {
    std::string bytes;
    std::string utf8 = s.ToUtf8();
    // Decoding works on the UTF-8 bytes so that a multi-byte escape such as %C3%A9 becomes one
    // character only after FromUtf8 joins the bytes.
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // The test i + 2 < size requires both hex digits to exist, so a trailing "a%2" stays
        // unchanged.
        if (utf8[i] == '%' && i + 2 < utf8.size() && HexValue(static_cast<char16_t>(utf8[i + 1])) >= 0 &&
            HexValue(static_cast<char16_t>(utf8[i + 2])) >= 0) {
            // For example, "%41" gives 4 * 16 + 1 = 65.
            bytes.push_back(static_cast<char>(HexValue(static_cast<char16_t>(utf8[i + 1])) * 16 +
                                              HexValue(static_cast<char16_t>(utf8[i + 2]))));
            i += 2;
        } else {
            bytes.push_back(utf8[i]);
        }
    }
    return CString::FromUtf8(bytes);
}

// For example, "text/html; Charset=\"UTF-8\"" yields "utf-8". The result is empty when there is no
// charset parameter.
std::string CharsetOf(const std::string& contentType) {
    std::string lower;
    for (char c : contentType) lower.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c);
    std::size_t p = lower.find("charset=");
    if (p == std::string::npos) return std::string();
    std::size_t b = p + 8;
    while (b < lower.size() && (lower[b] == '"' || lower[b] == '\'')) ++b;
    std::size_t e = b;
    while (e < lower.size() && lower[e] != ';' && lower[e] != '"' && lower[e] != '\'' && lower[e] != ' ') ++e;
    return lower.substr(b, e - b);
}

// A missing, unreadable or oversized file leaves loaded false. An empty file counts as loaded with
// no bytes.
WebContent LoadFile(const CString& url) {
    WebContent c;
    std::string native = ResolvePath(WebLoader::FilePathOf(url));
    std::ifstream in(native, std::ios::binary);
    if (!in) return c;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || static_cast<unsigned long long>(size) > kMaxBytes) return c;
    in.seekg(0, std::ios::beg);
    c.bytes.resize(static_cast<std::size_t>(size));
    // After a short read, a fresh WebContent is returned so that no partial bytes survive.
    if (size > 0 && !in.read(c.bytes.data(), size)) return WebContent();
    c.loaded = true;
    return c;
}

WebContent LoadHttp(const CString& url, bool reload) {
    WebContent c;
    net::TransferRequest r;
    // Spaces and non-ASCII characters travel escaped as UTF-8, as a browser sends an address typed with them.
    for (unsigned char c : url.ToUtf8()) {
        // Bytes up to 0x20 include space and control characters; a space, for example, becomes
        // "%20".
        if (c <= 0x20 || c >= 0x7F) {
            static const char kHex[] = "0123456789ABCDEF";
            r.url += '%';
            r.url += kHex[c >> 4];
            r.url += kHex[c & 15];
        } else {
            r.url += static_cast<char>(c);
        }
    }
    r.userAgent = "Mozilla/5.0 (compatible)";
    r.reload = reload;
    const NetTimeouts limits = GetNetTimeouts();
    r.connectTimeoutMs = limits.connectMs;
    r.stallTimeoutMs = limits.stallMs;
    net::CurlTransfer transfer;
    if (!transfer.Start(r)) return c;
    char block[16384];
    for (;;) {
        const std::int64_t n = transfer.Read(block, sizeof block);
        if (n < 0) break;  // what arrived is shown, as a browser shows a page cut short
        if (n == 0) break;
        // An oversized download is dropped entirely rather than truncated.
        if (c.bytes.size() + static_cast<std::size_t>(n) > kMaxBytes) return WebContent();
        c.bytes.append(block, static_cast<std::size_t>(n));
    }
    // The content counts as loaded even after a read error, and the status and headers are taken
    // after the body.
    c.loaded = true;
    c.status = transfer.Status();
    c.contentType = transfer.Header("Content-Type");
    c.charset = CharsetOf(c.contentType);
    return c;
}

}  // namespace

WebLoader::Kind WebLoader::KindOf(const CString& url) {
    CString u(url);
    u.Trim();
    if (u.IsEmpty() || StartsWithNoCase(u, u"about:")) return Kind::Empty;
    if (StartsWithNoCase(u, u"http://") || StartsWithNoCase(u, u"https://")) return Kind::Http;
    // Anything that is not empty, about: or http(s) is treated as a file, including file: URLs and
    // bare paths.
    return Kind::File;
}

CString WebLoader::FilePathOf(const CString& url) {
    CString u(url);
    u.Trim();
    if (!StartsWithNoCase(u, u"file:")) return u;
    CString rest = u.Mid(5);
    int slashes = 0;
    while (slashes < rest.GetLength() && (rest[slashes] == u'/' || rest[slashes] == u'\\')) ++slashes;
    rest = PercentDecode(rest.Mid(slashes));
    // "file:///C:/x" names a drive; "file:///home/x" and "file://home/x" the root of the file system.
    if (rest.GetLength() >= 2 && rest[1] == u':') return rest;
    return CString(u"/") + rest;
}

CString WebLoader::ResolveLink(const CString& base, const CString& href) {
    CString h(href);
    h.Trim();
    if (h.IsEmpty()) return base;
    int colon = h.Find(u':');
    int slash = h.Find(u'/');
    // Requiring colon > 1 keeps a drive path such as "C:\x", whose colon sits at index 1, from
    // being taken as a scheme.
    bool hasScheme = colon > 1 && (slash < 0 || colon < slash);
    if (hasScheme) return h;
    if (KindOf(base) == Kind::Http) {
        CString b(base);
        int schemeEnd = b.Find(u"://");
        int hostEnd = b.Find(u'/', schemeEnd + 3);
        CString origin = hostEnd < 0 ? b : b.Left(hostEnd);
        // For "//host/x", Left(schemeEnd + 1) keeps "https:" from the base.
        if (h.Left(2) == u"//") return b.Left(schemeEnd + 1) + h;
        if (h[0] == u'/') return origin + h;
        CString path = hostEnd < 0 ? CString(u"/") : b.Mid(hostEnd);
        int cut = path.FindOneOf(u"?#");
        if (cut >= 0) path = path.Left(cut);
        path = path.Left(path.ReverseFind(u'/') + 1);
        return origin + path + h;
    }
    CString path = FilePathOf(base);
    int cut = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    if (h[0] == u'/' || h[0] == u'\\' || (h.GetLength() >= 2 && h[1] == u':')) return h;
    // For example, "/d/page.html" with "img.png" gives "/d/img.png". Without any separator, cut is
    // -1 and the href stands alone.
    return path.Left(cut + 1) + h;
}

WebContent WebLoader::Load(const CString& url, bool reload) {
    switch (KindOf(url)) {
    case Kind::Empty:
        return WebContent();
    case Kind::Http: {
        CString u(url);
        u.Trim();
        return LoadHttp(u, reload);
    }
    case Kind::File:
        return LoadFile(url);
    }
    return WebContent();
}

bool WebLoader::IsPdf(const std::string& bytes) {
    // The signature may appear anywhere in the first 1024 bytes, not only at offset 0.
    return bytes.substr(0, 1024).find("%PDF-") != std::string::npos;
}

}  // namespace qv
