// The store's changes: from many threads at once they run one at a time (a read-modify-write never
// loses an update), a change that fails is undone alone even when it shares its transaction, readers
// on their own connections see only committed counts, and a change whose transaction SQLite ended
// is reported lost.

#include "tools/game_server/change_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/sqlite_db.h"
#include "tests/support/temp_folder.h"
#include "tools/game_server/connection_pool.h"

namespace {

constexpr const char* kSetup =
    "CREATE TABLE counter (v INTEGER NOT NULL); INSERT INTO counter VALUES (0);"
    "CREATE TABLE done (thread INTEGER, n INTEGER, PRIMARY KEY (thread, n));";

int64_t Count(engine::SqliteDb& db, const char* sql) {
    engine::SqliteStatement* s = db.Cached(sql);
    const int64_t v = s && s->Step() == engine::SqliteStatement::StepResult::Row ? s->ColumnInt(0) : -1;
    if (s) s->Reset();
    return v;
}

// One change of the test: bumps the counter by reading and writing it back, and notes itself.
bool Bump(engine::SqliteDb& db, int thread, int n) {
    const int64_t v = Count(db, "SELECT v FROM counter");
    engine::SqliteStatement* set = db.Cached("UPDATE counter SET v = ?1");
    engine::SqliteStatement* note = db.Cached("INSERT INTO done VALUES (?1, ?2)");
    if (!set || !note) return false;
    const bool ok = set->BindInt(1, v + 1) && set->Run() && note->BindInt(1, thread) && note->BindInt(2, n) &&
                    note->Run();
    set->Reset();
    note->Reset();
    return ok;
}

TEST(ChangeQueue, ChangesRunOneAtATimeAndAFailedOneIsUndoneAlone) {
    // More callers than a batch wakes early, so both ways of waking are used.
    constexpr int THREADS = 40, CHANGES = 60;
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "file");
        testsupport::TempFolder folder("change-queue");
        ASSERT_TRUE(folder.Made());
        ConnectionPool pool;
        ASSERT_TRUE(pool.Open(inMemory ? ":memory:" : folder.PathOf("q.db"),
                              std::string("PRAGMA journal_mode=WAL;") + kSetup, "PRAGMA busy_timeout=5000;"));
        ChangeQueue queue(pool);
        std::atomic<int> kept{0}, misreported{0}, backwards{0};
        std::atomic<bool> writing{true};
        std::thread reader([&] {
            int64_t last = 0;
            while (writing) {
                ConnectionPool::Lease lease = pool.Take();
                ASSERT_TRUE(lease);
                const int64_t v = Count(lease.Db(), "SELECT v FROM counter");
                backwards += v < last;
                last = v;
                std::this_thread::yield();  // an in-memory store has one connection for both sides
            }
        });
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t)
            threads.emplace_back([&, t] {
                for (int n = 0; n < CHANGES; ++n) {
                    // Every third change does its work, then fails: none of it may stay.
                    const bool fails = n % 3 == 0;
                    const bool ran =
                        queue.Run([&](engine::SqliteDb& db) { return Bump(db, t, n) && !fails; });
                    misreported += ran == fails;
                    kept += ran;
                }
            });
        for (std::thread& thread : threads) thread.join();
        writing = false;
        reader.join();

        EXPECT_EQ(misreported, 0);
        EXPECT_EQ(kept, THREADS * (CHANGES - CHANGES / 3));
        EXPECT_EQ(backwards, 0) << "a reader only ever sees committed counts";
        ConnectionPool::Lease lease = pool.Take();
        ASSERT_TRUE(lease);
        EXPECT_EQ(Count(lease.Db(), "SELECT v FROM counter"), kept.load())
            << "no update lost, none undone kept";
        EXPECT_EQ(Count(lease.Db(), "SELECT COUNT(*) FROM done"), kept.load());
        EXPECT_EQ(Count(lease.Db(), "SELECT COUNT(*) FROM done WHERE n % 3 = 0"), 0);
    }
}

// A change of one statement runs without a savepoint of its own, beside changes that have one, in the same
// batches: one whose statement fails leaves nothing and its neighbours stay; one that breaks its word (writes,
// then reports failure) takes its transaction down rather than leave its write behind.
TEST(ChangeQueue, OneStatementChangesShareBatchesAndAFailedOneLeavesNothing) {
    constexpr int THREADS = 24, CHANGES = 40;
    testsupport::TempFolder folder("change-queue");
    ASSERT_TRUE(folder.Made());
    ConnectionPool pool;
    ASSERT_TRUE(pool.Open(folder.PathOf("q.db"), std::string("PRAGMA journal_mode=WAL;") + kSetup,
                          "PRAGMA busy_timeout=5000;"));
    ChangeQueue queue(pool);
    const auto note = [](engine::SqliteDb& db, int thread, int n) {
        engine::SqliteStatement* insert = db.Cached("INSERT INTO done VALUES (?1, ?2)");
        const bool ok = insert && insert->BindInt(1, thread) && insert->BindInt(2, n) && insert->Run();
        if (insert) insert->Reset();
        return ok;
    };
    std::atomic<int> misreported{0}, bumps{0}, notes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; n < CHANGES; ++n) {
                if (n % 2 == 1) {  // two statements, in a savepoint; every third fails after its work
                    const bool fails = n % 3 == 0;
                    const bool ran = queue.Run([&](engine::SqliteDb& db) { return Bump(db, t, n) && !fails; });
                    misreported += ran == fails;
                    bumps += ran;
                    continue;
                }
                // One INSERT; every other one repeats the key of two changes before, which the table refuses.
                const bool fails = n % 4 == 2;
                const bool ran = queue.Run([&](engine::SqliteDb& db) { return note(db, t, fails ? n - 2 : n); },
                                           ChangeQueue::Writes::AtMostOne);
                misreported += ran == fails;
                notes += ran;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(misreported, 0);
    EXPECT_EQ(notes, THREADS * CHANGES / 4);
    {
        ConnectionPool::Lease lease = pool.Take();
        ASSERT_TRUE(lease);
        EXPECT_EQ(Count(lease.Db(), "SELECT v FROM counter"), bumps.load());
        EXPECT_EQ(Count(lease.Db(), "SELECT COUNT(*) FROM done"), bumps.load() + notes.load());
        EXPECT_EQ(Count(lease.Db(), "SELECT COUNT(*) FROM done WHERE n % 4 = 2"), 0);
    }

    EXPECT_FALSE(queue.Run([&](engine::SqliteDb& db) { return note(db, 99, 0) && false; },
                           ChangeQueue::Writes::AtMostOne));
    EXPECT_TRUE(queue.Run([&](engine::SqliteDb& db) { return note(db, 99, 1); }, ChangeQueue::Writes::AtMostOne));
    ConnectionPool::Lease lease = pool.Take();
    ASSERT_TRUE(lease);
    EXPECT_EQ(Count(lease.Db(), "SELECT COUNT(*) FROM done WHERE thread = 99 AND n = 0"), 0)
        << "written, then reported failed: not kept";
    EXPECT_EQ(Count(lease.Db(), "SELECT COUNT(*) FROM done WHERE thread = 99 AND n = 1"), 1);
}

TEST(ChangeQueue, AChangeWhoseTransactionEndedIsLostAndTheNextRuns) {
    testsupport::TempFolder folder("change-queue");
    ASSERT_TRUE(folder.Made());
    ConnectionPool pool;
    ASSERT_TRUE(pool.Open(folder.PathOf("q.db"), std::string("PRAGMA journal_mode=WAL;") + kSetup, ""));
    ChangeQueue queue(pool);
    // What SQLite does on its own after a full disk or an I/O error: the transaction is gone.
    EXPECT_FALSE(queue.Run([](engine::SqliteDb& db) { return Bump(db, 0, 0) && db.Exec("ROLLBACK"); }));
    EXPECT_TRUE(queue.Run([](engine::SqliteDb& db) { return Bump(db, 0, 1); }));
    ConnectionPool::Lease lease = pool.Take();
    ASSERT_TRUE(lease);
    EXPECT_EQ(Count(lease.Db(), "SELECT v FROM counter"), 1);
    EXPECT_EQ(Count(lease.Db(), "SELECT COUNT(*) FROM done WHERE n = 0"), 0);
}

// Alone: with every core busy the checkpoint's thread hardly runs, and the log hardly starts over (none or
// once seen with fifteen copies of this test at once).
TEST(ChangeQueueAlone, UnderAStreamOfChangesTheLogStartsOver) {
    // A checkpoint at 64 pages of log: the passes copy it while changes go on, the writer the tail, and
    // the next commit begins the log again. A row is a page here.
    testsupport::TempFolder folder("change-queue");
    ASSERT_TRUE(folder.Made());
    ConnectionPool pool(64, 16);
    ASSERT_TRUE(pool.Open(folder.PathOf("q.db"),
                          "PRAGMA journal_mode=WAL; CREATE TABLE rows (id INTEGER PRIMARY KEY, v BLOB NOT NULL);",
                          "PRAGMA synchronous=NORMAL;"));
    ChangeQueue queue(pool);
    constexpr int THREADS = 8, CHANGES = 1000;
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; n < CHANGES; ++n) {
                failed += !queue.Run([&](engine::SqliteDb& db) {
                    engine::SqliteStatement* insert = db.Cached("INSERT INTO rows VALUES (?1, randomblob(3000))");
                    const bool ok = insert && insert->BindInt(1, int64_t{n} * THREADS + t) && insert->Run();
                    if (insert) insert->Reset();
                    return ok;
                });
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failed, 0);
    // The log's header counts the times it started over (its checkpoint sequence number, bytes 12 to 15).
    unsigned char header[16] = {};
    std::ifstream(folder.PathOf("q.db") + "-wal", std::ios::binary).read(reinterpret_cast<char*>(header), sizeof header);
    const uint32_t restarts = uint32_t{header[12]} << 24 | uint32_t{header[13]} << 16 | uint32_t{header[14]} << 8 | header[15];
    // About fifty on a quiet machine; a writer whose copy of the tail was refused started it over a few
    // times at most.
    EXPECT_GE(restarts, 8u) << "the log started over under the stream";
    ConnectionPool::Lease lease = pool.Take();
    ASSERT_TRUE(lease);
    EXPECT_EQ(Count(lease.Db(), "SELECT COUNT(*) FROM rows"), THREADS * CHANGES);
}

}  // namespace
