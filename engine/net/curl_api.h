#pragma once

#include <curl/curl.h>

namespace engine {

// libcurl's functions, taken from the library opened in the background (see BackgroundLibrary):
// its TLS stack and protocol libraries load beside the first frame instead of before it.
#define ENGINE_CURL_FUNCTIONS(X)                      \
    X(global_init, curl_global_init)                  \
    X(easy_init, curl_easy_init)                      \
    X(easy_cleanup, curl_easy_cleanup)                \
    X(easy_setopt, curl_easy_setopt)                  \
    X(easy_getinfo, curl_easy_getinfo)                \
    X(easy_strerror, curl_easy_strerror)              \
    X(free, curl_free)                                \
    X(multi_init, curl_multi_init)                    \
    X(multi_cleanup, curl_multi_cleanup)              \
    X(multi_add_handle, curl_multi_add_handle)        \
    X(multi_remove_handle, curl_multi_remove_handle)  \
    X(multi_perform, curl_multi_perform)              \
    X(multi_info_read, curl_multi_info_read)          \
    X(multi_strerror, curl_multi_strerror)            \
    X(slist_append, curl_slist_append)                \
    X(slist_free_all, curl_slist_free_all)            \
    X(url, curl_url)                                  \
    X(url_cleanup, curl_url_cleanup)                  \
    X(url_get, curl_url_get)                          \
    X(url_set, curl_url_set)                          \
    X(url_strerror, curl_url_strerror)

struct CurlApi {
#define ENGINE_CURL_MEMBER(member, function) decltype(&function) member = nullptr;
    ENGINE_CURL_FUNCTIONS(ENGINE_CURL_MEMBER)
#undef ENGINE_CURL_MEMBER

    // Starts opening the library; the engine does so as it boots.
    static void Preload();
    // Whether the opening has ended (either way); never waits.
    static bool Ready();
    // Waits for the library and initialises it once; null (logged once) when it cannot be used.
    static const CurlApi* Get();
};

}  // namespace engine
