/*
 * Opens shared libraries with dlopen on one queue thread that all instances share, and looks up
 * their symbols. StartLoading posts Load, Load publishes the handle, the error and the done flag
 * together under the mutex, and Wait sleeps on the condition until then.
 */
#include "engine/core/background_library.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <utility>

#include "engine/core/background_queue.h"
#include "engine/core/log.h"

namespace engine {

namespace {
std::atomic<bool> s_heldBack{false};

// The one thread that opens the queued libraries, one after the other.
BackgroundQueue& Loader() {
    static BackgroundQueue loader;
    return loader;
}

}  // namespace

BackgroundLibrary::BackgroundLibrary(std::string soname) : _soname(std::move(soname)) {}

void BackgroundLibrary::StartLoading() {
    {
        // The lock covers only the flag and is dropped before posting, because Load may run right
        // here and takes the same mutex.
        std::lock_guard lock(_mutex);
        if (_started) return;
        _started = true;
    }
    // No thread to spare: open it here and now.
    if (!Loader().Post([this] { Load(); })) Load();
}

void BackgroundLibrary::Load() {
    void* handle = dlopen(_soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
    std::string error;
    if (!handle) {
        // dlerror describes the latest failure and forgets it once read, so the text is fetched
        // once and copied before any other dl call.
        const char* why = dlerror();
        error = why ? why : "cannot open " + _soname;
    }
    std::lock_guard lock(_mutex);
    _handle = handle;
    _error = std::move(error);
    _done = true;
    _ended.notify_all();
}

void* BackgroundLibrary::Wait() {
    StartLoading();
    std::unique_lock lock(_mutex);
    _ended.wait(lock, [this] { return _done; });
    return _handle;
}

void* BackgroundLibrary::Symbol(const char* name) const {
    void* handle = nullptr;
    {
        std::lock_guard lock(_mutex);
        handle = _handle;
    }
    void* symbol = handle ? dlsym(handle, name) : nullptr;
    if (!symbol) Log::Error(_soname + " has no " + name);
    return symbol;
}

bool BackgroundLibrary::AnyLoading() { return Loader().Busy(); }

void BackgroundLibrary::EndProcessNow(int code) {
    // _Exit runs no static destructors or exit handlers and need not flush open streams, so the
    // flushing comes first.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

void BackgroundLibrary::HoldBackForTests(bool held) { s_heldBack = held; }

bool BackgroundLibrary::Done() const {
    if (s_heldBack) return false;
    std::lock_guard lock(_mutex);
    return _done;
}

}  // namespace engine
