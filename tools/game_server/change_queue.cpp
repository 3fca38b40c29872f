#include "tools/game_server/change_queue.h"

#include <sqlite3.h>

#include <algorithm>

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
    // Wakes the next two of the batch: a wake-up costs a system call, and the writer waking a batch of a
    // hundred callers itself spent a third of its time on them instead of on the next batch.
    const std::vector<Pending*>& batch = *pending.batch;
    for (size_t next = 2 * pending.index + 1; next <= 2 * pending.index + 2 && next < batch.size(); ++next)
        batch[next]->done.release();
    return pending.kept;
}

void ChangeQueue::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // Stops once the queue is empty, so no caller is left waiting.
        _queued.wait(lock, [this] { return !_queue.empty() || _stopping; });
        if (_queue.empty()) return;
        // Shared with its callers, who wake each other (see Run); it lives until the last has woken.
        auto batch = std::make_shared<std::vector<Pending*>>();
        batch->reserve(std::min(_queue.size(), MAX_BATCH));
        while (!_queue.empty() && batch->size() < MAX_BATCH) {
            batch->push_back(_queue.front());
            _queue.pop_front();
        }
        lock.unlock();
        RunBatch(*batch);
        for (size_t i = 0; i < batch->size(); ++i) {
            (*batch)[i]->batch = batch;
            (*batch)[i]->index = i;
        }
        batch->front()->done.release();
        lock.lock();
    }
}

bool ChangeQueue::Run(engine::SqliteDb& db, std::string_view sql) {
    // Compiled once: a savepoint's text parsed for every change was a good part of a small change's cost.
    engine::SqliteStatement* statement = db.Cached(sql);
    if (!statement) return false;
    const bool ran = statement->Run();
    statement->Reset();
    return ran;
}

void ChangeQueue::RunBatch(std::vector<Pending*>& batch) {
    ConnectionPool::Lease lease = _pool.TakeWriter();
    if (!lease) return;
    SqliteConnection& db = lease.Db();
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
        if (!Run(db, "SAVEPOINT change")) {
            open = inTransaction();
            continue;
        }
        p.kept = (*p.change)(db);
        if (!p.kept && inTransaction()) Run(db, "ROLLBACK TO change");
        if (inTransaction()) Run(db, "RELEASE change");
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
