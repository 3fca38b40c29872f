#pragma once
// The store's changes, run one after another by a thread of the queue's own, in batches: the changes
// that have gathered while the last batch ran go into one transaction, each in a savepoint of its own so
// one that fails is undone alone, and one COMMIT writes them all. Many requests then cost one commit and
// write a page they share once, and callers wait their turn in order instead of in a crowd on a lock. A
// caller returns once its batch is committed (or is not), so an answer never tells of a change that
// could still be lost to a failed commit.
//
// Waking a sleeping thread takes tens of microseconds before it runs, more than a small batch's work, so
// the waking is kept off the writer and out of the way of the commit: the caller that finds the queue
// empty will head the next batch and, while batches are small, spins a little before it sleeps; the
// writer wakes it as a small batch's COMMIT starts (no system call when it still spins), it wakes the
// next four of the batch, each of those four more, so the wake-ups run while the commit writes; each
// then waits a little for the outcome, and the head wakes at once all who went to sleep on it. A large
// batch's callers are woken once it has settled, one after another, by a second thread of the queue's
// that does nothing else (the waker), while the writer goes on to the next batch: woken as a tree, each
// by a caller that itself had to wait for a core among a hundred busy threads, the last of a batch of a
// hundred came out milliseconds late, the tail of every change's latency. The writer, too, watches for
// a while for the next change when the queue runs dry, so that a caller finds it awake.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/game_server/account_storage.h"
#include "tools/game_server/connection_pool.h"

class ChangeQueue {
public:
    // Does its work on the writer's open transaction; true keeps it, false undoes it.
    using Change = std::function<bool(SqliteConnection&)>;

    // Changes in one transaction at most, so the first of a long queue is not kept waiting long.
    static constexpr std::size_t MAX_BATCH = 256;

    explicit ChangeQueue(ConnectionPool& pool);
    ~ChangeQueue();
    ChangeQueue(const ChangeQueue&) = delete;
    ChangeQueue& operator=(const ChangeQueue&) = delete;

    // What of a change the queue must be able to undo alone, should it return false (see AccountStorage). A
    // change of Many statements runs in a savepoint of its own, rolled back when it returns false; one of
    // AtMostOne runs without one, two statements fewer on the writer (a new account is one INSERT). One that
    // writes and still returns false takes its batch's transaction down with it, so nothing of it stays.
    using Writes = AccountStorage::Writes;

    // Runs change in the next batch and waits for its commit. True when the change kept its work and
    // the batch committed; false when it undid it, or its batch failed (then nothing of it stays).
    bool Run(const Change& change, Writes writes = Writes::Many);

private:
    struct Batch;
    // A caller's change, shared by the caller and its batch so that whoever wakes it may still touch it.
    struct Pending {
        Pending(const Change& c, Writes w) : change(&c), writes(w) {}
        const Change* change;
        Writes writes;
        bool kept = false;       // final once the batch is settled
        bool heads = false;      // went into an empty queue: spins for its wake-up
        // Ints: the library waits on an int's own address, but parks other types on shared slots, where
        // one notify wakes every sleeper of the slot.
        std::atomic<int> woken{0};
        // Its batch and its place in it, set before it is woken; the caller takes the batch over then.
        std::shared_ptr<Batch> batch;
        size_t index = 0;
    };
    struct Batch {
        std::vector<std::shared_ptr<Pending>> items;
        std::atomic<int> settled{0};         // committed or failed: every kept is final
        std::atomic<bool> headAsleep{false};
        std::atomic<int> sleepers{0};        // callers other than the head asleep on settled
    };

    void Work();
    // The waker's loop: wakes every caller of each settled batch handed to it, in order.
    void WakeSettled();
    static void Wake(Pending& pending);
    static void WaitWoken(Pending& pending);
    static void WaitSettled(Batch& batch, bool head);
    // Runs the changes, calls beforeCommit as the COMMIT is about to start (or once nothing is left to try).
    void RunBatch(ConnectionPool::Lease& writer, std::vector<std::shared_ptr<Pending>>& batch,
                  const std::function<void()>& beforeCommit);

    ConnectionPool& _pool;
    std::mutex _mutex;
    std::condition_variable _queued;
    std::deque<std::shared_ptr<Pending>> _queue;
    bool _stopping = false;
    bool _writerAsleep = false;
    size_t _lastBatch = 0;  // changes in the batch taken last
    std::atomic<int> _hasWork{0};  // the queue holds changes
    // Settled large batches whose callers are still to be woken, for the waker.
    std::mutex _wakeMutex;
    std::condition_variable _settledQueued;
    std::deque<std::shared_ptr<Batch>> _settled;
    bool _wakerStopping = false;
    std::thread _worker;
    std::thread _waker;
};
