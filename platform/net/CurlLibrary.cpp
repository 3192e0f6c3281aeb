/*
 * Loads libcurl at run time on the first call to Curl(), binds each function the network layer
 * uses into one static CurlApi, and runs libcurl's global initialisation. Curl() caches the result
 * in a function-local static, so loading, binding and initialisation happen once per process. The
 * language makes concurrent first callers wait for that one initialisation. A failure is cached
 * too, and every later call returns null.
 */
#include "platform/net/CurlLibrary.h"

#include "platform/base/LoadOnDemand.h"

#include <cstdio>

namespace qv::net {

namespace {

const CurlApi* Load() {
    // A library that cannot be opened makes Curl() null for the rest of the process.
    void* library = OpenLibraryOnDemand(QV_CURL_LIBRARY, "HTTP library");
    if (!library) return nullptr;
    // Static, so the pointer returned below stays valid for the whole process.
    static CurlApi api;
    // The && chain stops at the first missing symbol. A single missing function makes the whole
    // API unusable.
    const bool all = BindSymbol(library, "curl_global_init", &api.global_init) &&
                     BindSymbol(library, "curl_easy_init", &api.easy_init) &&
                     BindSymbol(library, "curl_easy_setopt", &api.easy_setopt) &&
                     BindSymbol(library, "curl_easy_getinfo", &api.easy_getinfo) &&
                     BindSymbol(library, "curl_easy_perform", &api.easy_perform) &&
                     BindSymbol(library, "curl_easy_reset", &api.easy_reset) &&
                     BindSymbol(library, "curl_easy_cleanup", &api.easy_cleanup) &&
                     BindSymbol(library, "curl_easy_strerror", &api.easy_strerror) &&
                     BindSymbol(library, "curl_multi_init", &api.multi_init) &&
                     BindSymbol(library, "curl_multi_add_handle", &api.multi_add_handle) &&
                     BindSymbol(library, "curl_multi_remove_handle", &api.multi_remove_handle) &&
                     BindSymbol(library, "curl_multi_perform", &api.multi_perform) &&
                     BindSymbol(library, "curl_multi_info_read", &api.multi_info_read) &&
                     BindSymbol(library, "curl_multi_poll", &api.multi_poll) &&
                     BindSymbol(library, "curl_multi_cleanup", &api.multi_cleanup) &&
                     BindSymbol(library, "curl_slist_append", &api.slist_append) &&
                     BindSymbol(library, "curl_slist_free_all", &api.slist_free_all) &&
                     BindSymbol(library, "curl_getdate", &api.getdate);
    if (!all) {
        ReportLibraryFailure("HTTP library");
        return nullptr;
    }
    // Once per process, before any handle exists; the library stays loaded until the end.
    api.global_init(CURL_GLOBAL_DEFAULT);
    return &api;
}

}  // namespace

const CurlApi* Curl() {
    // Initialised on first use only; later calls just return the stored pointer, null included.
    static const CurlApi* const loaded = Load();
    return loaded;
}

}  // namespace qv::net
