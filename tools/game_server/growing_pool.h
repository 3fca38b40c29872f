#pragma once
// The server's workers. The HTTP library's own pool has a fixed size, so a burst of idle connections
// (each holds a worker while it waits for its next request) would queue every later one behind them.
// This one keeps `ready` workers, starts another whenever a job arrives with none free, up to `max`,
// and lets a worker beyond `ready` go once it has waited `idleSeconds` for work, so a burst leaves no
// thousand threads behind.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

class GrowingPool : public httplib::TaskQueue {
public:
    GrowingPool(size_t ready, size_t max, double idleSeconds);
    ~GrowingPool() override;

    void enqueue(std::function<void()> fn) override;
    void shutdown() override;

    size_t WorkerCount();
    // Waits (at most `limit`) until at most `count` workers are left; whether they are.
    bool WaitForWorkersAtMost(size_t count, std::chrono::milliseconds limit);

private:
    using Workers = std::list<std::thread>;
    // Called with _mutex held.
    void StartWorker();
    void Work(Workers::iterator self);
    // Joins the workers that have left (called with _mutex held; they need it no more).
    void JoinRetired();

    const size_t _ready;
    const size_t _max;
    const std::chrono::duration<double> _idle;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::condition_variable _left;
    std::deque<std::function<void()>> _jobs;
    Workers _threads;
    std::vector<std::thread> _retired;
    size_t _waiting = 0;
    bool _shutdown = false;
};
