// Getting the bytes of an address the web browser control is sent to: a local file (a Windows-style
// path or a file:// URL) or an http(s) address fetched with libcurl. Everything that fails gives a
// defined result: no bytes and loaded = false.
//
// Blocks the calling thread until the transfer ends; not shared between threads.
#pragma once

#include "platform/base/CString.h"

#include <string>

namespace qv {

struct WebContent {
    bool loaded = false;       // the file was read or the server answered
    long status = 0;           // HTTP status; 0 for files
    std::string bytes;
    std::string contentType;   // the HTTP Content-Type header, "" for files
    std::string charset;       // its charset parameter, "" when none
};

class WebLoader {
public:
    enum class Kind { Empty, File, Http };

    // How an address is reached: Http for http:// and https://, Empty for about: addresses and
    // blank text, File for everything else (file:// URLs and plain paths).
    static Kind KindOf(const CString& url);
    // The Windows-style path of a file address: "file:///C:/a%20b.htm" gives "C:/a b.htm"; a plain
    // path is returned as written.
    static CString FilePathOf(const CString& url);
    // The address a link of a page leads to, resolved against the page's own address.
    static CString ResolveLink(const CString& base, const CString& href);

    // Reads or fetches the address. `reload` asks caches on the way for a fresh copy.
    static WebContent Load(const CString& url, bool reload = false);
    // TRUE when the bytes are a PDF document: its header within the first kilobyte, whatever the
    // name or the content type says.
    static bool IsPdf(const std::string& bytes);
};

}  // namespace qv
