#include "tools/game_server/change_queue.h"

#include <algorithm>
#include <chrono>

#include <sqlite3.h>

#include "engine/core/log.h"

ChangeQueue::ChangeQueue(ConnectionPool& pool)
    : _pool(pool), _worker([this] { Work(); }), _waker([this] { WakeSettled(); }) {}

ChangeQueue::~ChangeQueue() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _queued.notify_one();
    _worker.join();
    // After the writer: it may hand over one last batch as it stops.
    {
        std::lock_guard lock(_wakeMutex);
        _wakerStopping = true;
    }
    _settledQueued.notify_one();
    _waker.join();
}

namespace {

using Clock = std::chrono::steady_clock;

// How long a caller spins before it sleeps: the head through about a batch, the others through the end of
// a commit they were woken into. Short, because a spinning thread holds a core the writer, the other
// callers and the connections may want: when there are more threads to run than cores, a longer spin
// came back as a longer tail.
constexpr auto HEAD_SPIN = std::chrono::microseconds(300);
constexpr auto SETTLE_SPIN = std::chrono::microseconds(20);
// How long the writer watches for a change after the queue ran dry before it sleeps.
constexpr auto WRITER_SPIN = std::chrono::microseconds(100);
// Up to this many changes the callers are woken as the COMMIT starts. A larger batch's commit writes long
// enough that its callers would spin out and sleep again; they are woken once it has settled.
constexpr size_t WAKE_EARLY_MAX = 16;
// Each caller woken wakes this many more: a woken thread may wait a while for a core before it wakes its
// own, so a flatter tree ends sooner (four held the p99 at 128 connections a few tenths of a millisecond under
// two in five pairs of runs).
constexpr size_t WAKE_FAN = 4;

inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

// True once flag is set, false when the time ran out first.
bool SpinFor(const std::atomic<int>& flag, Clock::duration budget) {
    const Clock::time_point until = Clock::now() + budget;
    for (unsigned turn = 1;; ++turn) {
        if (flag.load(std::memory_order_acquire) != 0) return true;
        CpuRelax();
        if (turn % 64 == 0 && Clock::now() >= until) return flag.load(std::memory_order_acquire) != 0;
    }
}

}  // namespace

bool ChangeQueue::Run(const Change& change, Writes writes) {
    auto pending = std::make_shared<Pending>(change, writes);
    bool writerAsleep = false;
    {
        std::lock_guard lock(_mutex);
        // Spins only while batches are small: under a crowd the next batch is long in coming, and a spinning
        // thread would hold a core the others need.
        pending->heads = _queue.empty() && _lastBatch <= WAKE_EARLY_MAX;
        _queue.push_back(pending);
        _hasWork.store(1, std::memory_order_release);
        writerAsleep = _writerAsleep;
    }
    if (writerAsleep) _queued.notify_one();
    WaitWoken(*pending);
    // Ours from here: the batch no longer points back at itself through us, and stays while we use it.
    const std::shared_ptr<Batch> batch = std::move(pending->batch);
    const std::vector<std::shared_ptr<Pending>>& items = batch->items;
    // A large batch's callers are all woken by the waker.
    if (items.size() <= WAKE_EARLY_MAX)
        for (size_t next = WAKE_FAN * pending->index + 1;
             next <= WAKE_FAN * (pending->index + 1) && next < items.size(); ++next)
            Wake(*items[next]);
    WaitSettled(*batch, pending->index == 0);
    return pending->kept;
}

void ChangeQueue::Wake(Pending& pending) {
    if (pending.woken.exchange(1, std::memory_order_acq_rel) != 0) return;
    pending.woken.notify_one();  // no system call when it spins
}

void ChangeQueue::WaitWoken(Pending& pending) {
    if (pending.heads && SpinFor(pending.woken, HEAD_SPIN)) return;
    pending.woken.wait(0, std::memory_order_acquire);
}

void ChangeQueue::WaitSettled(Batch& batch, bool head) {
    if (SpinFor(batch.settled, head ? Clock::duration(HEAD_SPIN) : Clock::duration(SETTLE_SPIN))) {
        // The head wakes those who slept in one call, so the writer never has to.
        if (head && batch.sleepers.load() > 0) batch.settled.notify_all();
        return;
    }
    // Counted before the wait looks at settled, and settled set before the head or writer looks at the
    // count, so one of the two always sees the other.
    if (head)
        batch.headAsleep.store(true);
    else
        batch.sleepers.fetch_add(1);
    batch.settled.wait(0);
    if (head && batch.sleepers.load() > 0) batch.settled.notify_all();
}

void ChangeQueue::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // A while before it sleeps, the writer watches for the next change, so the caller need not wake it.
        if (_queue.empty() && !_stopping) {
            lock.unlock();
            SpinFor(_hasWork, WRITER_SPIN);
            lock.lock();
        }
        // Stops once the queue is empty, so no caller is left waiting.
        _writerAsleep = true;
        _queued.wait(lock, [this] { return !_queue.empty() || _stopping; });
        _writerAsleep = false;
        if (_queue.empty()) return;
        auto batch = std::make_shared<Batch>();
        std::vector<std::shared_ptr<Pending>>& items = batch->items;
        items.reserve(std::min(_queue.size(), MAX_BATCH));
        while (!_queue.empty() && items.size() < MAX_BATCH) {
            items.push_back(std::move(_queue.front()));
            _queue.pop_front();
        }
        if (_queue.empty()) _hasWork.store(0, std::memory_order_relaxed);
        _lastBatch = items.size();
        lock.unlock();
        for (size_t i = 0; i < items.size(); ++i) {
            items[i]->batch = batch;
            items[i]->index = i;
        }
        // The callers wake each other while the commit writes; none reads its outcome before settled.
        Pending& head = *items.front();
        {
            ConnectionPool::Lease writer = _pool.TakeWriter();
            RunBatch(writer, items, [&head, &items] {
                if (items.size() <= WAKE_EARLY_MAX) Wake(head);
            });
            batch->settled.store(1);
            if (items.size() <= WAKE_EARLY_MAX) {
                Wake(head);
            } else {
                {
                    std::lock_guard waking(_wakeMutex);
                    _settled.push_back(batch);
                }
                _settledQueued.notify_one();
            }
            if (batch->headAsleep.load()) batch->settled.notify_all();
            // The writer goes back here, once the batch's callers are on their way: giving it back may copy a
            // checkpoint's tail, some milliseconds they need not wait for.
        }
        batch.reset();
        lock.lock();
    }
}

void ChangeQueue::WakeSettled() {
    std::unique_lock lock(_wakeMutex);
    for (;;) {
        _settledQueued.wait(lock, [this] { return !_settled.empty() || _wakerStopping; });
        // Stops once every batch handed over is woken, so no caller is left asleep.
        if (_settled.empty()) return;
        const std::shared_ptr<Batch> batch = std::move(_settled.front());
        _settled.pop_front();
        lock.unlock();
        for (const std::shared_ptr<Pending>& pending : batch->items) Wake(*pending);
        lock.lock();
    }
}

void ChangeQueue::RunBatch(ConnectionPool::Lease& writer, std::vector<std::shared_ptr<Pending>>& batch,
                           const std::function<void()>& beforeCommit) {
    if (!writer) return;
    SqliteConnection& db = writer.Db();
    // The changes run so far in the open transaction; when SQLite ends it on its own (a full disk, an I/O
    // error), they are lost with it and the rest go on in a new one.
    size_t first = 0;
    // Every statement here is compiled once: a savepoint's text parsed for every change was a good part of
    // a small change's cost, and BEGIN and COMMIT parsed for every batch a good part of a small batch's.
    bool open = db.RunCached("BEGIN IMMEDIATE");
    for (size_t i = 0; i < batch.size(); ++i) {
        if (!open) {
            first = i;
            open = db.RunCached("BEGIN IMMEDIATE");
            if (!open) continue;
        }
        Pending& p = *batch[i];
        if (p.writes == Writes::AtMostOne) {
            const int64_t before = sqlite3_total_changes64(db.Handle());
            p.kept = (*p.change)(db);
            if (!p.kept && db.InTransaction() && sqlite3_total_changes64(db.Handle()) != before) {
                engine::Log::Error("change queue: a one-statement change wrote and then failed; its batch is undone");
                db.Exec("ROLLBACK");
            }
        } else {
            if (!db.RunCached("SAVEPOINT change")) {
                open = db.InTransaction();
                continue;
            }
            p.kept = (*p.change)(db);
            if (!p.kept && db.InTransaction()) db.RunCached("ROLLBACK TO change");
            if (db.InTransaction()) db.RunCached("RELEASE change");
        }
        if (!db.InTransaction()) {
            for (size_t j = first; j <= i; ++j) batch[j]->kept = false;
            open = false;
        }
    }
    beforeCommit();
    if (open && !db.RunCached("COMMIT")) {
        if (db.InTransaction()) db.Exec("ROLLBACK");
        for (size_t j = first; j < batch.size(); ++j) batch[j]->kept = false;
    }
}
