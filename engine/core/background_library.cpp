#include "engine/core/background_library.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {

namespace {
std::atomic<bool> s_heldBack{false};
}  // namespace

// The one thread that opens the queued libraries; it ends when the queue is empty.
class BackgroundLibraryLoader {
public:
    static BackgroundLibraryLoader& Instance() {
        static BackgroundLibraryLoader loader;
        return loader;
    }

    ~BackgroundLibraryLoader() {
        // A process ending while the loader is still at work must not unwind under it.
        std::thread loading;
        {
            std::lock_guard lock(_mutex);
            loading = std::move(_thread);
        }
        if (loading.joinable()) loading.join();
    }

    bool Busy() {
        std::lock_guard lock(_mutex);
        return _running;
    }

    // False when no thread could be made; the library is then not queued.
    bool Enqueue(BackgroundLibrary& library) {
        std::lock_guard lock(_mutex);
        _queue.push_back(&library);
        if (_running) return true;
        try {
            if (_thread.joinable()) _thread.join();  // it has ended: _running is false
            _thread = std::thread([this] { Run(); });
            _running = true;
        } catch (const std::system_error&) {
            _queue.pop_back();
            return false;
        }
        return true;
    }

private:
    void Run() {
        for (;;) {
            BackgroundLibrary* next = nullptr;
            {
                std::lock_guard lock(_mutex);
                if (_queue.empty()) {
                    _running = false;
                    return;
                }
                next = _queue.front();
                _queue.pop_front();
            }
            next->Load();
        }
    }

    std::mutex _mutex;
    std::deque<BackgroundLibrary*> _queue;
    std::thread _thread;
    bool _running = false;
};

BackgroundLibrary::BackgroundLibrary(std::string soname) : _soname(std::move(soname)) {}

void BackgroundLibrary::StartLoading() {
    {
        std::lock_guard lock(_mutex);
        if (_started) return;
        _started = true;
    }
    // No thread to spare: open it here and now.
    if (!BackgroundLibraryLoader::Instance().Enqueue(*this)) Load();
}

void BackgroundLibrary::Load() {
    void* handle = dlopen(_soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
    std::string error;
    if (!handle) {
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

bool BackgroundLibrary::AnyLoading() { return BackgroundLibraryLoader::Instance().Busy(); }

void BackgroundLibrary::EndProcessNow(int code) {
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
