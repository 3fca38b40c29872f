#include "tools/game_server/growing_pool.h"

GrowingPool::GrowingPool(size_t ready, size_t max, double idleSeconds)
    : _ready(ready), _max(max), _idle(idleSeconds) {
    std::lock_guard lock(_mutex);
    while (_threads.size() < _ready) StartWorker();
}

GrowingPool::~GrowingPool() {
    // The library shuts the pool down before deleting it; this covers a pool never handed to it.
    if (!_shutdown) shutdown();
}

void GrowingPool::enqueue(std::function<void()> fn) {
    {
        std::lock_guard lock(_mutex);
        JoinRetired();
        _jobs.push_back(std::move(fn));
        if (!_shutdown && _jobs.size() > _waiting && _threads.size() < _max) StartWorker();
    }
    _changed.notify_one();
}

void GrowingPool::shutdown() {
    Workers running;
    {
        std::lock_guard lock(_mutex);
        _shutdown = true;
        running.swap(_threads);  // no worker is started or retired after _shutdown
        JoinRetired();
    }
    _changed.notify_all();
    for (std::thread& t : running) t.join();
}

size_t GrowingPool::WorkerCount() {
    std::lock_guard lock(_mutex);
    return _threads.size();
}

bool GrowingPool::WaitForWorkersAtMost(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(_mutex);
    return _left.wait_for(lock, limit, [&] { return _threads.size() <= count; });
}

void GrowingPool::StartWorker() {
    // The worker takes the lock first thing, so it sees its own place in the list once it is set.
    const Workers::iterator self = _threads.emplace(_threads.end());
    *self = std::thread([this, self] { Work(self); });
}

void GrowingPool::Work(Workers::iterator self) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(_mutex);
            ++_waiting;
            const auto ready = [this] { return _shutdown || !_jobs.empty(); };
            bool woken = true;
            if (_threads.size() > _ready)
                woken = _changed.wait_for(lock, _idle, ready);
            else
                _changed.wait(lock, ready);
            --_waiting;
            if (!woken && !_shutdown && _threads.size() > _ready) {
                // Idle beyond the ready count: leave, and let the next caller join this thread.
                _retired.push_back(std::move(*self));
                _threads.erase(self);
                _left.notify_all();
                return;
            }
            if (_jobs.empty()) {
                if (_shutdown) return;  // shut down and nothing left
                continue;
            }
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job();
    }
}

void GrowingPool::JoinRetired() {
    for (std::thread& t : _retired) t.join();
    _retired.clear();
}
