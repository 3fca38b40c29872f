#include "tools/game_server/change_queue.h"

#include <sqlite3.h>

ChangeQueue::ChangeQueue(ConnectionPool& pool) : _pool(pool), _worker([this] { Work(); }) {}

ChangeQueue::~ChangeQueue() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _queued.notify_one();
    _worker.join();
}

bool ChangeQueue::Run(const Change& change) {
    Pending pending{&change};
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(&pending);
    }
    _queued.notify_one();
    pending.done.acquire();
    return pending.kept;
}

void ChangeQueue::Work() {
    std::deque<Pending*> batch;
    std::unique_lock lock(_mutex);
    for (;;) {
        // Stops once the queue is empty, so no caller is left waiting.
        _queued.wait(lock, [this] { return !_queue.empty() || _stopping; });
        if (_queue.empty()) return;
        while (!_queue.empty() && batch.size() < MAX_BATCH) {
            batch.push_back(_queue.front());
            _queue.pop_front();
        }
        lock.unlock();
        RunBatch(batch);
        for (Pending* p : batch) p->done.release();
        batch.clear();
        lock.lock();
    }
}

void ChangeQueue::RunBatch(std::deque<Pending*>& batch) {
    ConnectionPool::Lease lease = _pool.TakeWriter();
    if (!lease) return;
    engine::SqliteDb& db = lease.Db();
    const auto inTransaction = [&db] { return db.Handle() && !sqlite3_get_autocommit(db.Handle()); };
    // The changes run so far in the open transaction; when SQLite ends it on its own (a full disk, an I/O
    // error), they are lost with it and the rest go on in a new one.
    size_t first = 0;
    bool open = db.Exec("BEGIN IMMEDIATE");
    for (size_t i = 0; i < batch.size(); ++i) {
        if (!open) {
            first = i;
            open = db.Exec("BEGIN IMMEDIATE");
            if (!open) continue;
        }
        Pending& p = *batch[i];
        if (!db.Exec("SAVEPOINT change")) {
            open = inTransaction();
            continue;
        }
        p.kept = (*p.change)(db);
        if (!p.kept && inTransaction()) db.Exec("ROLLBACK TO change");
        if (inTransaction()) db.Exec("RELEASE change");
        if (!inTransaction()) {
            for (size_t j = first; j <= i; ++j) batch[j]->kept = false;
            open = false;
        }
    }
    if (open && !db.Exec("COMMIT")) {
        if (inTransaction()) db.Exec("ROLLBACK");
        for (size_t j = first; j < batch.size(); ++j) batch[j]->kept = false;
    }
}
