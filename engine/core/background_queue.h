#pragma once
// BackgroundQueue: jobs run one after another on a thread of the queue's own, started when a job comes and
// ended when none is left, so an idle queue holds no thread. When the queue goes, the jobs still queued run
// and the thread is joined: a process ending while one is at work must not unwind under it.

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class BackgroundQueue {
public:
    BackgroundQueue() = default;
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // Queues the job. False when no thread could be made: the job is then not queued, and the caller does
    // the work itself (or goes without).
    bool Post(std::function<void()> job);
    // True while a job is queued or running.
    bool Busy() const;

private:
    void Run();

    mutable std::mutex _mutex;
    std::deque<std::function<void()>> _jobs;
    std::thread _thread;
    bool _running = false;
};

}  // namespace engine
