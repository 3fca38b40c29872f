/*
 * Covers the thin C++ layer over SQLite: connections, prepared statements, the statement cache,
 * error reporting and ownership. The fixture opens a database and fills a table with the rows a=1
 * and b=2, and the tests build on those two rows. Statements follow the cycle of bind, step, read
 * columns, then reset before they are bound again. Where the state on disk matters, a second
 * connection reads it back.
 */
#include "engine/storage/sqlite_db.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>

#include "tests/engine/storage/storage_test_fixture.h"

namespace engine {
namespace {

class SqliteDbTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        ASSERT_TRUE(db.Open(savePath));
        // Column v has no declared type, so SQLite keeps each value in the type it was bound with.
        // The primary key on k makes a second 'a' or 'b' a constraint error, which the failure
        // tests rely on.
        ASSERT_TRUE(db.Exec("CREATE TABLE t(k TEXT PRIMARY KEY, v); INSERT INTO t VALUES('a', 1), ('b', 2);"));
    }

    SqliteDb db;
};

TEST_F(SqliteDbTest, BoundValuesComeBackWithTheirTypes) {
    SqliteStatement insert = db.Prepare("INSERT INTO t VALUES(?1, ?2)");
    // The explicit length of 3 keeps the bytes after the NUL; built from the bare literal, the
    // string would stop at "x".
    const std::string withNul("x\0y", 3);
    struct Case {
        const char* key;
        std::function<bool(SqliteStatement&)> bind;
        int type;
    };
    // Each entry binds parameter 2, the value, and the loop binds the key to parameter 1.
    // INT64_MIN would be damaged by any narrowing to 32 bits.
    const std::vector<Case> cases = {
        {"text", [&](SqliteStatement& s) { return s.BindText(2, withNul); }, SQLITE_TEXT},
        {"int", [](SqliteStatement& s) { return s.BindInt(2, INT64_MIN); }, SQLITE_INTEGER},
        {"double", [](SqliteStatement& s) { return s.BindDouble(2, 2.5); }, SQLITE_FLOAT},
        {"null", [](SqliteStatement& s) { return s.BindNull(2); }, SQLITE_NULL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // SQLite refuses new bindings on a statement that is in the middle of a run, so the reset
        // comes before the binds.
        insert.Reset();
        ASSERT_TRUE(insert.BindText(1, c.key));
        ASSERT_TRUE(c.bind(insert));
        ASSERT_TRUE(insert.Run());
    }
    SqliteStatement read = db.Prepare("SELECT v FROM t WHERE k = ?1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        read.Reset();
        ASSERT_TRUE(read.BindText(1, c.key));
        ASSERT_EQ(read.Step(), SqliteStatement::StepResult::Row);
        EXPECT_EQ(read.ColumnType(0), c.type);
    }
    read.Reset();
    ASSERT_TRUE(read.BindText(1, "text"));
    ASSERT_EQ(read.Step(), SqliteStatement::StepResult::Row);
    EXPECT_EQ(read.ColumnText(0), withNul);
}

TEST_F(SqliteDbTest, CachedStatementComesBackResetAndUnbound) {
    SqliteStatement* first = db.Cached("SELECT k FROM t WHERE v >= ?1 ORDER BY k");
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->BindInt(1, 1));
    // Stops on the first of two matching rows, so the statement is still mid-read when it is asked
    // for again.
    ASSERT_EQ(first->Step(), SqliteStatement::StepResult::Row);
    EXPECT_EQ(first->ColumnText(0), "a");

    // Handed out again mid-read: a leftover read would give "b", a leftover binding "a";
    // started over with no binding (NULL matches nothing) it gives no row.
    SqliteStatement* again = db.Cached("SELECT k FROM t WHERE v >= ?1 ORDER BY k");
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Step(), SqliteStatement::StepResult::Done);
}

TEST_F(SqliteDbTest, FailuresAreLoggedAndReported) {
    // Drops whatever the setup logged, so that the count below covers this test's own failures.
    log.Clear();
    EXPECT_FALSE(db.Exec("INSERT INTO t VALUES('a', 3)"));
    EXPECT_EQ(db.LastCode(), SQLITE_CONSTRAINT);
    EXPECT_FALSE(db.Prepare("SELECT nonsense FROM nowhere").IsValid());
    EXPECT_EQ(db.Cached("SELEKT 1"), nullptr);
    SqliteStatement insert = db.Prepare("INSERT INTO t VALUES(?1, 0)");
    // The statement has one parameter, so index 5 is out of range. The failed bind leaves it
    // usable, and the next bind and step go ahead.
    EXPECT_FALSE(insert.BindInt(5, 1));
    ASSERT_TRUE(insert.BindText(1, "b"));
    EXPECT_EQ(insert.Step(), SqliteStatement::StepResult::Error);
    EXPECT_EQ(insert.LastCode(), SQLITE_CONSTRAINT);
    // One line per failure: the duplicate insert, the bad Prepare, the bad Cached, the bind out of
    // range and the failed Step.
    EXPECT_EQ(log.Lines().size(), 5u);
    EXPECT_TRUE(log.Contains("nowhere"));

    // A batch that fails midway leaves no transaction open behind it: the next write commits on its own.
    EXPECT_FALSE(db.Exec("BEGIN; INSERT INTO t VALUES('c', 3); INSERT INTO t VALUES('a', 4); COMMIT;"));
    EXPECT_TRUE(db.Exec("INSERT INTO t VALUES('d', 5)"));
    SqliteDb other;
    ASSERT_TRUE(other.Open(savePath));
    SqliteStatement keys = other.Prepare("SELECT group_concat(k, ',') FROM (SELECT k FROM t ORDER BY k)");
    ASSERT_EQ(keys.Step(), SqliteStatement::StepResult::Row);
    // Row c was inserted before the batch failed and has to be rolled back with it. Row d is
    // visible to this connection only if its insert was committed.
    EXPECT_EQ(keys.ColumnText(0), "a,b,d");
}

TEST_F(SqliteDbTest, MovesHandOverOwnership) {
    SqliteStatement count = db.Prepare("SELECT count(*) FROM t");
    SqliteStatement moved = std::move(count);
    EXPECT_FALSE(count.IsValid());
    // A moved-from statement stays callable and answers with an error.
    EXPECT_EQ(count.Step(), SqliteStatement::StepResult::Error);
    ASSERT_EQ(moved.Step(), SqliteStatement::StepResult::Row);
    EXPECT_EQ(moved.ColumnInt(0), 2);

    SqliteDb other = std::move(db);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(db.Exec("SELECT 1"));
    ASSERT_TRUE(other.IsOpen());
    // Puts a statement in the cache, so Close has one of its own to deal with besides the one
    // still held by moved.
    ASSERT_NE(other.Cached("SELECT 1"), nullptr);

    // A statement may outlive its connection: the connection goes once the statement does
    // (the sanitizer build would report a leak or a use after free).
    other.Close();
    EXPECT_FALSE(other.IsOpen());
    // Assigning an empty statement releases the last one that still refers to the closed
    // connection.
    moved = SqliteStatement();
}

}  // namespace
}  // namespace engine
