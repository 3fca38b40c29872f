/*
 * Fills a table of libcurl entry points at run time: one shared library object is opened ahead of
 * use, and the first request for the table waits for it, resolves the functions and initialises
 * curl.
 */
#include "engine/net/curl_api.h"

#include "engine/core/background_library.h"
#include "engine/core/log.h"

#ifndef ENGINE_CURL_SONAME
#define ENGINE_CURL_SONAME "libcurl.so.4"
#endif

namespace engine {

namespace {

BackgroundLibrary& Library() {
    static BackgroundLibrary library(ENGINE_CURL_SONAME);
    return library;
}

}  // namespace

void CurlApi::Preload() { Library().StartLoading(); }

bool CurlApi::Ready() { return Library().Done(); }

const CurlApi* CurlApi::Get() {
    // A function-local static: the first caller on any thread opens and initialises it, race-free.
    static const CurlApi* api = []() -> const CurlApi* {
        void* handle = Library().Wait();
        if (!handle) {
            Log::Error("HTTP: no libcurl (" + Library().Error() + "); every request will fail");
            return nullptr;
        }
        static CurlApi loaded;
        bool complete = true;
// Take stands left of && so that it still runs for the remaining functions after one has failed.
#define ENGINE_CURL_RESOLVE(member, function) complete = Library().Take(loaded.member, #function) && complete;
        ENGINE_CURL_FUNCTIONS(ENGINE_CURL_RESOLVE)
#undef ENGINE_CURL_RESOLVE
        if (!complete) {
            Log::Error("HTTP: libcurl lacks functions; every request will fail");
            return nullptr;
        }
        // Called through the local table, since calling Get() here would re-enter its own static's
        // initialisation.
        if (loaded.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            Log::Error("HTTP: curl_global_init failed; every request will fail");
            return nullptr;
        }
        return &loaded;
    }();
    // A null result is kept as well, so a failed load is not tried again.
    return api;
}

}  // namespace engine
