// The reference server's workers: they grow with the jobs up to their limit, and the extra ones leave
// once idle, so a burst of connections leaves no threads behind.

#include "tools/game_server/growing_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Jobs that hold their worker until the gate opens.
class Gate {
public:
    std::function<void()> Job() {
        // Each job counts itself in _holding while it is blocked, then moves over to _done, so the
        // test can tell occupied workers from finished jobs.
        return [this] {
            std::unique_lock lock(_mutex);
            ++_holding;
            _changed.notify_all();
            // The wait gives up the mutex, so several jobs can be held at once. The gate never
            // closes again, so a job that starts after Open() passes straight through.
            _changed.wait(lock, [this] { return _open; });
            --_holding;
            ++_done;
            _changed.notify_all();
        };
    }
    bool WaitHolding(int n) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, 10s, [&] { return _holding == n; });
    }
    bool WaitDone(int n) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, 10s, [&] { return _done == n; });
    }
    void Open() {
        std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }

private:
    std::mutex _mutex;
    // Shared by the held jobs and the waiting test thread, hence notify_all: a single wakeup could
    // go to a waiter whose condition is still false.
    std::condition_variable _changed;
    int _holding = 0;
    int _done = 0;
    bool _open = false;
};

TEST(GrowingPoolTest, GrowsWithTheJobsUpToItsLimitAndShrinksBackWhenIdle) {
    GrowingPool pool(2, 4, 0.05);
    Gate gate;
    // With a limit of 4, four of the six jobs occupy workers and two stay queued until the gate
    // opens.
    for (int i = 0; i < 6; ++i) pool.enqueue(gate.Job());
    ASSERT_TRUE(gate.WaitHolding(4)) << "a worker for each job, up to the limit";
    EXPECT_EQ(pool.WorkerCount(), 4u);
    gate.Open();
    ASSERT_TRUE(gate.WaitDone(6)) << "the jobs beyond the limit waited their turn";
    EXPECT_TRUE(pool.WaitForWorkersAtMost(2, 10s)) << "the extra workers left once idle";
    EXPECT_EQ(pool.WorkerCount(), 2u) << "the ready ones stay";

    std::atomic<bool> ran = false;
    std::mutex mutex;
    std::condition_variable done;
    pool.enqueue([&] {
        std::lock_guard lock(mutex);
        ran = true;
        done.notify_all();
    });
    // If the job has already run, the predicate sees ran and returns at once, so a notification
    // sent before this wait is not missed.
    std::unique_lock lock(mutex);
    EXPECT_TRUE(done.wait_for(lock, 10s, [&] { return ran.load(); })) << "a shrunk pool still works";
    lock.unlock();
    pool.shutdown();
    EXPECT_EQ(pool.WorkerCount(), 0u);
}

}  // namespace
