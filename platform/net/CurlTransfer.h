// One HTTP exchange on libcurl, read by the caller at its own pace: the reply's status and
// headers once they have arrived, then the body in blocks. Internal to platform/net.
//
// Not thread-safe: one transfer belongs to one thread. Different transfers may run on
// different threads (libcurl is initialised once, thread-safely).
#pragma once

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv::net {

enum class ProxyMode { Environment, Direct, Named };

struct TransferRequest {
    std::string url;             // UTF-8, sent as written
    std::string method = "GET";  // "GET" or "POST"
    std::vector<std::string> headers;  // "Name: value"
    std::string body;            // POST body
    bool hasBody = false;
    std::string userAgent;
    ProxyMode proxyMode = ProxyMode::Environment;
    std::string proxy;           // host:port for ProxyMode::Named
    std::string proxyUser;
    std::string proxyPassword;
    bool hasProxyCredentials = false;
    bool followRedirects = true;
    bool reload = false;         // ask caches on the way for a fresh copy
    DWORD connectTimeoutMs = 60000;
    DWORD connectRetries = 0;    // extra attempts when the connection cannot be made
    DWORD stallTimeoutMs = 30000;
    DWORD deadlineMs = 0;        // the whole exchange (connect, reply, body) ends by then; 0: none
};

class CurlTransfer {
public:
    CurlTransfer();
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // Sends the request and waits for the final reply's headers. FALSE with Error() set when
    // no reply arrives (refused, unresolved, timed out, closed early).
    bool Start(const TransferRequest& request);
    long Status() const;
    // The last value of a header of the final reply (name without regard to case); "" when absent.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
    // Reads up to size bytes of the body; fewer only at its end. -1 when the transfer failed
    // (stalled, closed before the promised length, connection error): the body is incomplete.
    std::int64_t Read(void* buffer, std::size_t size);
    // WinINet error code of the failure (ERROR_INTERNET_*), 0 when none.
    DWORD Error() const;
    std::string ErrorText() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace qv::net
