#include "tools/game_server/connection_pool.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "tools/game_server/quick_truncate_page_cache.h"
#include "tools/game_server/wal_gather_vfs.h"

ConnectionPool::Lease::Lease(Lease&& other) noexcept
    : _pool(other._pool), _db(std::move(other._db)), _writer(other._writer) {}

ConnectionPool::Lease::~Lease() {
    if (_db) _pool->Give(std::move(_db), _writer);
}

ConnectionPool::~ConnectionPool() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _checkpoint.notify_all();
    if (_checkpointer.joinable()) _checkpointer.join();
}

bool ConnectionPool::Open(const std::string& path, const std::string& setup, const std::string& each) {
    // Before the first connection (and the VFS's registration, which starts SQLite): the page cache and
    // the memory counts can only be set while SQLite has not started. SqliteDb::Open would turn the counts
    // off too, but after the registration, too late. With a connection for each of a hundred workers, the
    // lock around those counts was the one most waited on under a stream of reads.
    QuickTruncatePageCache::Install();
    engine::SqliteDb::KeepNoMemoryStatistics();
    std::lock_guard lock(_mutex);
    _path = path;
    _each = each;
    _single = path.empty() || path == ":memory:" || path.rfind("file::memory:", 0) == 0;
    auto writer = Connect(path, each);
    if (!writer || !writer->Exec(setup)) return false;
    if (_checkpointPages <= 0) {
        const int64_t pageBytes = PageBytes(*writer);
        if (pageBytes <= 0) return false;
        _checkpointPages = static_cast<int>(std::max<int64_t>(1, CHECKPOINT_BYTES / pageBytes));
    }
    if (!_single) {
        // Our own hook in place of SQLite's, which would checkpoint inside the commit.
        sqlite3_wal_hook(writer->Handle(), &ConnectionPool::OnCommit, this);
        auto db = Connect(path, each);
        if (!db) return false;
        _checkpointer = std::thread(
            [this, checkpointing = std::move(db)]() mutable { Checkpoints(std::move(checkpointing)); });
    }
    _writer = std::move(writer);
    _open = true;
    return true;
}

ConnectionPool::Lease ConnectionPool::Take() {
    {
        std::unique_lock lock(_mutex);
        if (!_open) return Lease(this, nullptr, false);
        if (_single) {
            _returned.wait(lock, [this] { return _writer != nullptr; });
            return Lease(this, std::move(_writer), true);
        }
        if (!_idle.empty()) {
            auto db = std::move(_idle.back());
            _idle.pop_back();
            return Lease(this, std::move(db), false);
        }
    }
    // Opened outside the lock (_path and _each stay as Open set them); the file is already set up.
    return Lease(this, Connect(_path, _each), false);
}

ConnectionPool::Lease ConnectionPool::TakeWriter() {
    std::unique_lock lock(_mutex);
    if (!_open) return Lease(this, nullptr, true);
    _returned.wait(lock, [this] { return _writer != nullptr; });
    return Lease(this, std::move(_writer), true);
}

int64_t ConnectionPool::PageBytes(SqliteConnection& db) {
    SqlStatement* read = db.Statement("PRAGMA page_size");
    if (!read) return 0;
    const int64_t bytes = read->Step() == SqlStatement::StepResult::Row ? read->ColumnInt(0) : 0;
    read->Reset();
    return bytes;
}

std::unique_ptr<SqliteConnection> ConnectionPool::Connect(const std::string& path, const std::string& each) {
    auto db = std::make_unique<SqliteConnection>();
    // Through the VFS that writes a commit's WAL frames at once (see WalGatherVfs).
    if (!db->Open(path, WalGatherVfs::Name()) || !db->Exec(each)) return nullptr;
    return db;
}

int ConnectionPool::OnCommit(void* pool, sqlite3*, const char*, int pages) {
    auto* self = static_cast<ConnectionPool*>(pool);
    if (pages < self->_checkpointPages || self->_checkpointing.exchange(true)) return SQLITE_OK;
    {
        std::lock_guard lock(self->_mutex);
        self->_walGrown = true;
    }
    self->_checkpoint.notify_one();
    return SQLITE_OK;
}

void ConnectionPool::Give(std::unique_ptr<SqliteConnection> db, bool writer) {
    // The log's last pages, copied by the writer between its transactions: no other change can add to
    // the log meanwhile, so the copy reaches its end and the next commit begins the log again.
    if (writer && !_single && _tailWanted.exchange(false)) {
        const int code =
            sqlite3_wal_checkpoint_v2(db->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (code != SQLITE_OK && code != SQLITE_BUSY)
            engine::Log::Error(std::string("sqlite: checkpoint failed: ") + sqlite3_errstr(code));
        _checkpointing = false;
    }
    {
        std::lock_guard lock(_mutex);
        if (writer)
            _writer = std::move(db);
        else
            _idle.push_back(std::move(db));
    }
    // Every waiter waits for the writer (readers only wait for it on an in-memory database).
    if (writer) _returned.notify_one();
}

void ConnectionPool::Checkpoints(std::unique_ptr<SqliteConnection> db) {
    std::unique_lock lock(_mutex);
    for (;;) {
        _checkpoint.wait(lock, [this] { return _walGrown || _stopping; });
        if (_stopping) return;
        _walGrown = false;
        lock.unlock();
        // The log starts over only when a commit finds it copied to the end, which a writer that never
        // pauses keeps from happening: it grew by gigabytes under a stream of new accounts, and every
        // page of it was copied again and again. So passive passes (waiting for no one) copy the bulk
        // while changes go on, and once little is left the writer copies the rest (see Give).
        int code = SQLITE_OK;
        bool copiedAll = false;
        int previous = -1, added = std::numeric_limits<int>::max();
        for (int pass = 0; pass < MAX_PASSIVE_PASSES; ++pass) {
            int logged = 0, copied = 0;
            code = sqlite3_wal_checkpoint_v2(db->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
            if (code != SQLITE_OK) break;
            copiedAll = logged == copied;
            // A pass copies the log as it stood when it began; what the writer added while it ran is left to
            // the next, which is shorter for it. The passes go on while that shrinks and is more than the
            // tail: a pass's own syncs take a while however little it copies, so past some point another
            // one saves the writer nothing.
            if (previous >= 0 && copiedAll) {
                const int addedNow = logged - previous;
                if (addedNow <= _tailPages || addedNow >= added) break;
                added = addedNow;
            }
            previous = logged;
        }
        // The writer copies what is left, between two batches; it can reach the end only when every reader
        // let the passes copy all they saw.
        const bool tailLeft = code == SQLITE_OK && copiedAll;
        if (code != SQLITE_OK && code != SQLITE_BUSY)
            engine::Log::Error(std::string("sqlite: checkpoint failed: ") + sqlite3_errstr(code));
        // Left to the writer, the checkpoint ends when it has copied the tail; else it ends here and the
        // next commit that finds the log grown starts another.
        if (tailLeft)
            _tailWanted = true;
        else
            _checkpointing = false;
        lock.lock();
    }
}
