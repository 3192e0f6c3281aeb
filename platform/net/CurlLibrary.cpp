#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace qv::net {

namespace {

template <typename Fn>
bool Bind(void* library, const char* name, Fn* fn) {
    *fn = reinterpret_cast<Fn>(::dlsym(library, name));
    return *fn != nullptr;
}

const CurlApi* Load() {
    void* library = ::dlopen(QV_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "HTTP library: %s\n", ::dlerror());
        return nullptr;
    }
    static CurlApi api;
    const bool all = Bind(library, "curl_global_init", &api.global_init) &&
                     Bind(library, "curl_easy_init", &api.easy_init) &&
                     Bind(library, "curl_easy_setopt", &api.easy_setopt) &&
                     Bind(library, "curl_easy_getinfo", &api.easy_getinfo) &&
                     Bind(library, "curl_easy_perform", &api.easy_perform) &&
                     Bind(library, "curl_easy_reset", &api.easy_reset) &&
                     Bind(library, "curl_easy_cleanup", &api.easy_cleanup) &&
                     Bind(library, "curl_easy_strerror", &api.easy_strerror) &&
                     Bind(library, "curl_multi_init", &api.multi_init) &&
                     Bind(library, "curl_multi_add_handle", &api.multi_add_handle) &&
                     Bind(library, "curl_multi_remove_handle", &api.multi_remove_handle) &&
                     Bind(library, "curl_multi_perform", &api.multi_perform) &&
                     Bind(library, "curl_multi_info_read", &api.multi_info_read) &&
                     Bind(library, "curl_multi_poll", &api.multi_poll) &&
                     Bind(library, "curl_multi_cleanup", &api.multi_cleanup) &&
                     Bind(library, "curl_slist_append", &api.slist_append) &&
                     Bind(library, "curl_slist_free_all", &api.slist_free_all) &&
                     Bind(library, "curl_getdate", &api.getdate);
    if (!all) {
        std::fprintf(stderr, "HTTP library: %s\n", ::dlerror());
        return nullptr;
    }
    // Once per process, before any handle exists; the library stays loaded until the end.
    api.global_init(CURL_GLOBAL_DEFAULT);
    return &api;
}

}  // namespace

const CurlApi* Curl() {
    static const CurlApi* const loaded = Load();
    return loaded;
}

}  // namespace qv::net
