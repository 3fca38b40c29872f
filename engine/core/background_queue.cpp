/*
 * Lets Post and Run hand work over through _jobs and _running, both guarded by _mutex. Run clears
 * _running in the same locked step that finds _jobs empty, so a Post either reaches the live loop
 * or starts a new thread. Jobs themselves run with the mutex free, so a job may call Post.
 */
#include "engine/core/background_queue.h"

#include <system_error>
#include <utility>

namespace engine {

BackgroundQueue::~BackgroundQueue() {
    std::thread working;
    {
        std::lock_guard lock(_mutex);
        working = std::move(_thread);
    }
    // Joined outside the lock, because Run needs the mutex to take its remaining jobs.
    if (working.joinable()) working.join();
}

bool BackgroundQueue::Post(std::function<void()> job) {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
    if (_running) return true;
    try {
        if (_thread.joinable()) _thread.join();  // it has ended: _running is false
        _thread = std::thread([this] { Run(); });
        _running = true;
    } catch (const std::system_error&) {
        _jobs.pop_back();
        return false;
    }
    return true;
}

bool BackgroundQueue::Busy() const {
    std::lock_guard lock(_mutex);
    return _running;
}

void BackgroundQueue::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::lock_guard lock(_mutex);
            if (_jobs.empty()) {
                _running = false;
                return;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

}  // namespace engine
