// libcurl, loaded when the first transfer needs it. Internal to platform/net.
//
// libcurl brings some twenty-five libraries of its own (TLS, Kerberos, LDAP, SSH, IDN, HTTP/2),
// which the dynamic loader would otherwise map and relocate at every start of every program that
// links the network layer, before the first line of it runs.
#pragma once

#include <curl/curl.h>

namespace qv::net {

// The functions of libcurl the network layer calls, under libcurl's names less the "curl_".
struct CurlApi {
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_reset) easy_reset = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_getdate) getdate = nullptr;
};

// libcurl loaded and initialised (once, whichever thread asks first); null when it cannot be
// loaded, and every transfer then fails as one that could not start.
const CurlApi* Curl();

}  // namespace qv::net
