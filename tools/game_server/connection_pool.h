#pragma once
// SQLite connections to one file. Changes all go through one writer connection, lent to one caller at a
// time, so its page cache stays warm (another connection's commit would empty it). Reads go through
// connections of their own, lent one caller each, so the server's workers read at once: WAL readers
// wait neither on each other nor on the writer. A read connection is opened when every open one is
// lent out and kept for the next caller.
//
// Commits never checkpoint: a thread of the pool's own copies the WAL back into the file once it has
// grown by CHECKPOINT_BYTES, so the fsyncs of a checkpoint hold up no request but for the moment its
// last few pages take on the writer (see Checkpoints). One checkpoint runs at a time, from the commit
// that finds the log grown until the writer has copied the tail, so the writer's copy never meets a
// pass of the thread's (it was refused then, and the log never started over under a steady stream).
//
// An in-memory database is private to its connection, so ":memory:" has exactly one, both writer and
// reader, and callers take turns on it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/game_server/sqlite_connection.h"

class ConnectionPool {
public:
    // The log's size that starts a checkpoint. Each start costs the writer a pause of its own, the syncs
    // of the last pages' copy (tens of milliseconds on a slow disk, every request then in flight waits
    // them out), so the log is let grow to the same size whatever the file's page size.
    static constexpr int64_t CHECKPOINT_BYTES = int64_t{64} << 20;
    // Pages of the log a checkpoint leaves to the writer, which copies them between two transactions.
    static constexpr int TAIL_PAGES = 256;
    static constexpr int MAX_PASSIVE_PASSES = 8;

    // A lent connection, back in the pool when the lease goes. Empty when no connection could be opened.
    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        explicit operator bool() const { return _db != nullptr; }
        SqliteConnection& Db() { return *_db; }

    private:
        friend class ConnectionPool;
        Lease(ConnectionPool* pool, std::unique_ptr<SqliteConnection> db, bool writer)
            : _pool(pool), _db(std::move(db)), _writer(writer) {}

        ConnectionPool* _pool;
        std::unique_ptr<SqliteConnection> _db;
        bool _writer;
    };

    // The log's size that starts a checkpoint and the tail left to the writer, in pages (tests make them
    // small); no checkpointPages: CHECKPOINT_BYTES in the file's pages.
    explicit ConnectionPool(int checkpointPages = 0, int tailPages = TAIL_PAGES)
        : _checkpointPages(checkpointPages), _tailPages(tailPages) {}
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    // Opens the writer and runs `each` and then setup (SQL) on it; `each` runs on every connection opened
    // later too. False (logged) when either fails. Call once, before any Take.
    bool Open(const std::string& path, const std::string& setup, const std::string& each);
    // A read connection, opened now when none is free.
    Lease Take();
    // The writer, once the caller before has given it back.
    Lease TakeWriter();

private:
    static std::unique_ptr<SqliteConnection> Connect(const std::string& path, const std::string& each);
    // The file's page size in bytes; 0 when it cannot be read.
    static int64_t PageBytes(SqliteConnection& db);
    static int OnCommit(void* pool, struct sqlite3* db, const char* name, int pages);
    void Give(std::unique_ptr<SqliteConnection> db, bool writer);
    void Checkpoints(std::unique_ptr<SqliteConnection> db);

    int _checkpointPages;  // set once by Open, before the first commit
    const int _tailPages;
    std::mutex _mutex;
    std::condition_variable _returned;
    std::condition_variable _checkpoint;
    std::string _path;
    std::string _each;
    bool _open = false;
    bool _single = false;
    bool _walGrown = false;
    std::atomic<bool> _tailWanted{false};
    // A checkpoint runs, from the commit that found the log grown until the writer has copied its tail
    // (or the passes gave up): the log stays grown until then, and every commit would start another.
    std::atomic<bool> _checkpointing{false};
    bool _stopping = false;
    std::unique_ptr<SqliteConnection> _writer;  // while not lent out
    std::vector<std::unique_ptr<SqliteConnection>> _idle;
    std::thread _checkpointer;
};
