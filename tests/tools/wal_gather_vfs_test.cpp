// The WAL gathering VFS: a commit's frames reach the file in one write, and nothing of a commit shows
// before all of it is there. Writes are watched (and failed when asked) through the platform VFS's own
// system call hooks, so the real file code runs underneath.

#include "tools/game_server/wal_gather_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "engine/storage/sqlite_db.h"
#include "tests/support/temp_folder.h"

namespace {

// Counts the platform VFS's writes to WAL files, and fails them with a full disk while failWal is set.
struct WalWrites {
    static inline int count = 0;
    static inline bool failWal = false;
    static inline sqlite3_syscall_ptr realPwrite = nullptr;
    static inline sqlite3_syscall_ptr realPwrite64 = nullptr;
    static inline sqlite3_syscall_ptr realWrite = nullptr;

    static bool IsWal(int fd) {
        char link[4096];
        const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link, sizeof link - 1);
        return n > 4 && std::string(link, n).ends_with("-wal");
    }
    // True when the write is to go on to the real call.
    static bool Note(int fd) {
        if (!IsWal(fd)) return true;
        ++count;
        if (!failWal) return true;
        errno = ENOSPC;
        return false;
    }
    static ssize_t Pwrite(int fd, const void* data, size_t size, off_t offset) {
        if (!Note(fd)) return -1;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(realPwrite)(fd, data, size, offset);
    }
    static ssize_t Pwrite64(int fd, const void* data, size_t size, off_t offset) {
        if (!Note(fd)) return -1;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t, off_t)>(realPwrite64)(fd, data, size, offset);
    }
    static ssize_t Write(int fd, const void* data, size_t size) {
        if (!Note(fd)) return -1;
        return reinterpret_cast<ssize_t (*)(int, const void*, size_t)>(realWrite)(fd, data, size);
    }
};

class WalGatherVfsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.Made());
        ASSERT_NE(WalGatherVfs::Name(), nullptr);
        _platform = sqlite3_vfs_find(nullptr);
        ASSERT_TRUE(_platform && _platform->iVersion >= 3 && _platform->xSetSystemCall);
        WalWrites::realPwrite = _platform->xGetSystemCall(_platform, "pwrite");
        WalWrites::realPwrite64 = _platform->xGetSystemCall(_platform, "pwrite64");
        WalWrites::realWrite = _platform->xGetSystemCall(_platform, "write");
        Hook("pwrite", reinterpret_cast<sqlite3_syscall_ptr>(&WalWrites::Pwrite), WalWrites::realPwrite);
        Hook("pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(&WalWrites::Pwrite64), WalWrites::realPwrite64);
        Hook("write", reinterpret_cast<sqlite3_syscall_ptr>(&WalWrites::Write), WalWrites::realWrite);
        WalWrites::count = 0;
        WalWrites::failWal = false;

        path = folder.PathOf("gather.db");
        ASSERT_TRUE(writer.Open(path, WalGatherVfs::Name()));
        ASSERT_TRUE(writer.Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                                " CREATE TABLE t (id INTEGER PRIMARY KEY, v BLOB NOT NULL);"));
        ASSERT_TRUE(reader.Open(path));  // the platform's VFS, as another process would read it
    }
    void TearDown() override {
        writer.Close();
        reader.Close();
        for (const char* name : {"pwrite", "pwrite64", "write"}) _platform->xSetSystemCall(_platform, name, nullptr);
    }

    void Hook(const char* name, sqlite3_syscall_ptr ours, sqlite3_syscall_ptr real) {
        if (real) {
            ASSERT_EQ(_platform->xSetSystemCall(_platform, name, ours), SQLITE_OK) << name;
        }
    }

    // Inserts rows first … first + n − 1, each a page of its own, in one transaction (the writer's, unless
    // another connection is named).
    bool Insert(int first, int n, engine::SqliteDb* db = nullptr) {
        return (db ? *db : writer)
            .Exec("BEGIN; WITH RECURSIVE k(i) AS (SELECT " + std::to_string(first) +
                  " UNION ALL SELECT i + 1 FROM k WHERE i < " + std::to_string(first + n - 1) +
                  ") INSERT INTO t SELECT i * 7919, randomblob(3000) FROM k; COMMIT;");
    }
    // The file as a fresh connection finds it once both have gone: what the WAL holds must be whole on its own.
    engine::SqliteDb Reopened() {
        writer.Close();
        reader.Close();
        engine::SqliteDb after;
        EXPECT_TRUE(after.Open(path));
        return after;
    }
    static int64_t One(engine::SqliteDb& db, const char* sql) {
        engine::SqliteStatement* s = db.Cached(sql);
        const int64_t v = s && s->Step() == engine::SqliteStatement::StepResult::Row ? s->ColumnInt(0) : -1;
        if (s) s->Reset();
        return v;
    }
    static std::string Check(engine::SqliteDb& db) {
        engine::SqliteStatement* s = db.Cached("PRAGMA integrity_check");
        const std::string v = s && s->Step() == engine::SqliteStatement::StepResult::Row ? s->ColumnText(0) : "";
        if (s) s->Reset();
        return v;
    }

    testsupport::TempFolder folder{"wal-gather"};
    std::string path;
    engine::SqliteDb writer, reader;

private:
    sqlite3_vfs* _platform = nullptr;
};

TEST_F(WalGatherVfsTest, ACommitsFramesGoOutInOneWriteAndShowWhole) {
    ASSERT_TRUE(Insert(1, 5));  // the WAL's own header goes out with the first commit
    WalWrites::count = 0;
    ASSERT_TRUE(Insert(100, 12));
    EXPECT_EQ(WalWrites::count, 1) << "12 pages and their headers in one write";
    WalWrites::count = 0;
    ASSERT_TRUE(Insert(200, 28));
    EXPECT_EQ(WalWrites::count, 2) << "28 pages in two pieces of 64 KB";
    EXPECT_EQ(One(reader, "SELECT COUNT(*) FROM t"), 45);

    // More than the gathering holds at once, and a transaction whose pages spill into the WAL before
    // its commit (and are read back), then one undone after spilling.
    ASSERT_TRUE(Insert(1000, 600));
    EXPECT_EQ(One(reader, "SELECT COUNT(*) FROM t"), 645);
    ASSERT_TRUE(writer.Exec("PRAGMA cache_size=8"));
    ASSERT_TRUE(Insert(5000, 200));
    ASSERT_TRUE(writer.Exec("BEGIN; UPDATE t SET v = randomblob(3000) WHERE id >= 5000 * 7919;"
                            " DELETE FROM t WHERE id < 100 * 7919; ROLLBACK;"));
    EXPECT_EQ(One(reader, "SELECT COUNT(*) FROM t"), 845);
    EXPECT_EQ(Check(reader), "ok");

    engine::SqliteDb after = Reopened();
    EXPECT_EQ(One(after, "SELECT COUNT(*) FROM t"), 845);
    EXPECT_EQ(One(after, "SELECT COUNT(*) FROM t WHERE id < 100 * 7919"), 5);
    EXPECT_EQ(Check(after), "ok");
}

TEST_F(WalGatherVfsTest, FramesOfAnUndoneTransactionNeverReachTheFile) {
    ASSERT_TRUE(Insert(1, 5));
    sqlite3_file* wal = nullptr;
    ASSERT_EQ(sqlite3_file_control(writer.Handle(), "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal), SQLITE_OK);
    ASSERT_TRUE(wal && wal->pMethods);
    sqlite3_int64 end = 0;
    ASSERT_EQ(wal->pMethods->xFileSize(wal, &end), SQLITE_OK);
    // A page spilled from the cache, as the file sees it: a header that marks no commit, then the page,
    // appended; then the transaction is undone.
    ASSERT_TRUE(writer.Exec("BEGIN IMMEDIATE"));
    const unsigned char header[24] = {0, 0, 0, 2};
    const std::vector<unsigned char> page(4096, 0xAB);
    ASSERT_EQ(wal->pMethods->xWrite(wal, header, sizeof header, end), SQLITE_OK);
    ASSERT_EQ(wal->pMethods->xWrite(wal, page.data(), static_cast<int>(page.size()), end + 24), SQLITE_OK);
    ASSERT_TRUE(writer.Exec("ROLLBACK"));
    // Another connection appends its commit where that frame would go, then the writer reads again.
    ASSERT_TRUE(Insert(100, 20, &reader));
    EXPECT_EQ(One(writer, "SELECT COUNT(*) FROM t"), 25);
    EXPECT_EQ(Check(writer), "ok");
    engine::SqliteDb after = Reopened();
    EXPECT_EQ(One(after, "SELECT COUNT(*) FROM t"), 25);
    EXPECT_EQ(Check(after), "ok");
}

TEST_F(WalGatherVfsTest, AWriteThatFailsFailsTheCommitAndTheNextOneCommits) {
    ASSERT_TRUE(Insert(1, 5));
    WalWrites::failWal = true;
    EXPECT_FALSE(Insert(100, 40)) << "a commit whose frames did not reach the file";
    WalWrites::failWal = false;
    EXPECT_EQ(One(reader, "SELECT COUNT(*) FROM t"), 5);
    EXPECT_EQ(One(writer, "SELECT COUNT(*) FROM t"), 5);
    ASSERT_TRUE(Insert(100, 40));
    EXPECT_EQ(One(reader, "SELECT COUNT(*) FROM t"), 45);
    EXPECT_EQ(Check(reader), "ok");
}

}  // namespace
