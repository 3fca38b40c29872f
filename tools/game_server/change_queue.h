#pragma once
// The store's changes, run one after another by a thread of the queue's own, in batches: the changes
// that have gathered while the last batch ran go into one transaction, each in a savepoint of its own so
// one that fails is undone alone, and one COMMIT writes them all. Many requests then cost one commit and
// write a page they share once, and callers wait their turn in order instead of in a crowd on a lock. A
// caller returns once its batch is committed (or is not), so an answer never tells of a change that
// could still be lost to a failed commit. The callers of a batch are woken as a tree, each waking two more,
// so the writer wakes only the first.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <semaphore>
#include <string_view>
#include <thread>
#include <vector>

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

    // Runs change in the next batch and waits for its commit. True when the change kept its work and
    // the batch committed; false when it undid it, or its batch failed (then nothing of it stays).
    bool Run(const Change& change);

private:
    struct Pending {
        const Change* change;
        bool kept = false;
        std::binary_semaphore done{0};
        // Its batch and its place in it, set before done is released.
        std::shared_ptr<const std::vector<Pending*>> batch;
        size_t index = 0;
    };

    void Work();
    void RunBatch(std::vector<Pending*>& batch);
    static bool Run(engine::SqliteDb& db, std::string_view sql);

    ConnectionPool& _pool;
    std::mutex _mutex;
    std::condition_variable _queued;
    std::deque<Pending*> _queue;
    bool _stopping = false;
    std::thread _worker;
};
