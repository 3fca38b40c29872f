/*
 * Tests SaveStore, which keeps JSON records by key in an SQLite file, from both sides: through its
 * own calls, and through separate raw connections that see only what is committed. Several tests
 * damage the file, before opening or underneath an open store, and expect the store to move it
 * aside under a numbered name, start a fresh one and still land the save. Others cover batches,
 * whose saves become visible together, and the skipping of unchanged saves. The fixture supplies
 * the paths, the byte helpers and a log capture, which must stay empty wherever nothing is wrong.
 */
#include "engine/storage/save_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/sqlite_db.h"
#include "tests/engine/storage/storage_test_fixture.h"
#include "engine/core/json.h"

namespace engine {
namespace {

using SaveStoreTest = StorageTest;

// A save file with real content, big enough to span many pages.
std::string MakeHealthySaveFile(const std::string& path) {
    {
        SaveStore store;
        EXPECT_TRUE(store.Open(path));
        // Two records with 3000 bytes of padding do not fit in one 4096-byte page, so eight of
        // them spread over at least eight pages.
        for (int i = 0; i < 8; ++i) {
            Json record = {{"slot", i}, {"padding", std::string(3000, static_cast<char>('a' + i))}};
            EXPECT_TRUE(store.Save("slot-" + std::to_string(i), record));
        }
    }
    // Read only after the store's scope has ended. In WAL mode SQLite folds the log into the main
    // file when the last connection closes; before that the file alone may lack records.
    return StorageTest::ReadBytes(path);
}

// Points the records table of an open save file at a page past the file's end, the way a bad sector
// would; the store finds out at its next statement.
void DamageRecordsTable(const std::string& path) {
    SqliteDb raw;
    // A fatal assertion here leaves only this helper, not the calling test, which goes on with an
    // undamaged file.
    ASSERT_TRUE(raw.Open(path));
    SqliteStatement version = raw.Prepare("PRAGMA schema_version");
    ASSERT_EQ(version.Step(), SqliteStatement::StepResult::Row);
    const std::int64_t next = version.ColumnInt(0) + 1;
    // Ends the read, so that no statement is still open on this connection when the schema is
    // changed.
    version.Reset();
    // SQLite refuses direct changes to sqlite_schema unless writable_schema is on. Raising
    // schema_version makes other connections read the schema again; without it an open store would
    // go on using the root page it remembers and miss the damage.
    ASSERT_TRUE(raw.Exec("PRAGMA writable_schema = ON;"
                         "UPDATE sqlite_schema SET rootpage = 9999 WHERE name = 'records';"
                         "PRAGMA schema_version = " + std::to_string(next) + ";"));
}

TEST_F(SaveStoreTest, RecordsRoundTripThroughReopen) {
    struct Case {
        const char* key;
        Json value;
    };
    // The two large numbers are the maxima of signed and unsigned 64-bit integers, which a detour
    // through double would round. The escaped NUL would cut the text short if it were handled as a
    // C string.
    const std::vector<Case> cases = {
        {"nested",
         Json::parse(R"({"board":{"size":8,"cells":[[0,1,0],[2,0,3]]},"tray":[{"id":"L3","turns":1},{"id":"I5"}]})")},
        {"unicode", Json::parse(R"({"title":"红包","gift":"🎁","quote":"\"tab\t\"","nul":"a\u0000b"})")},
        {"member order", Json::parse(R"({"zeta":1,"alpha":{"b":1,"a":2},"mid":[3,2,1]})")},
        {"numbers", Json::parse(R"({"max":9223372036854775807,"umax":18446744073709551615,"neg":-42,)"
                                R"("tenth":0.1,"tiny":1e-300})")},
        {"top-level array", Json::parse(R"([1,"two",null,true,{"x":[]}])")},
        {"empty object", Json::object()},
        {"plain string", "hello"},
        {"null", nullptr},
        {"红包", {{"key", "is unicode"}}},
    };
    {
        // This store is closed at the end of the block, so the second one has to read everything
        // from the file.
        SaveStore store;
        ASSERT_TRUE(store.Open(savePath));
        for (const Case& c : cases) ASSERT_TRUE(store.Save(c.key, c.value)) << c.key;
    }
    SaveStore store;
    ASSERT_TRUE(store.Open(savePath));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::optional<Json> loaded = store.Load(c.key);
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(*loaded, c.value);
        // Text comparison too: it sees member order whatever operator== does.
        EXPECT_EQ(DumpJson(*loaded), DumpJson(c.value));
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, KeysCanBeTestedOverwrittenAndDeleted) {
    SaveStore store;
    ASSERT_TRUE(store.Open(savePath));
    EXPECT_FALSE(store.HasKey("best"));
    EXPECT_FALSE(store.Load("best").has_value());
    EXPECT_FALSE(store.LoadRaw("best").has_value());
    EXPECT_TRUE(store.Keys().empty());

    ASSERT_TRUE(store.Save("progress", {{"level", 1}}));
    ASSERT_TRUE(store.Save("best", {{"score", 10}}));
    ASSERT_TRUE(store.Save("daily", {{"day", 3}}));
    // Saving under an existing key replaces the whole record; nothing of the old value is merged
    // in.
    ASSERT_TRUE(store.Save("best", {{"score", 250}, {"combo", 4}}));
    // An absent record would compare unequal too, so no separate has_value() check is needed.
    EXPECT_EQ(store.Load("best"), Json({{"score", 250}, {"combo", 4}}));

    EXPECT_TRUE(store.Delete("daily"));
    // Deleting a key that does not exist succeeds, since the wanted state already holds.
    EXPECT_TRUE(store.Delete("never-saved"));
    EXPECT_FALSE(store.HasKey("daily"));
    EXPECT_FALSE(store.Load("daily").has_value());
    EXPECT_TRUE(store.HasKey("best"));
    // progress was saved before best, so the expected list is in key order, not in order of
    // saving.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"best", "progress"}));
    // Absent keys are an everyday answer, not something to log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, SavesAreCommittedAtOnceInWalMode) {
    SaveStore store;
    ASSERT_TRUE(store.Open(savePath));
    ASSERT_TRUE(store.Save("progress", {{"level", 7}}));

    // A second connection sees the record while the store is still open: nothing waits for Close.
    SqliteDb other;
    ASSERT_TRUE(other.Open(savePath));
    SqliteStatement query = other.Prepare("SELECT value FROM records WHERE key = 'progress'");
    ASSERT_EQ(query.Step(), SqliteStatement::StepResult::Row);
    EXPECT_EQ(query.ColumnText(0), R"({"level":7})");
    // WAL mode is recorded in the database file itself, so a second connection reports it without
    // having set it.
    SqliteStatement mode = other.Prepare("PRAGMA journal_mode");
    ASSERT_EQ(mode.Step(), SqliteStatement::StepResult::Row);
    EXPECT_EQ(mode.ColumnText(0), "wal");
}

// What another connection (a process started on the file after a kill) reads under key.
std::string StoredElsewhere(const std::string& path, const std::string& key) {
    // A new connection on each call sees just what is committed at that moment. The word absent
    // without quotes is not valid JSON, so it cannot be mistaken for a stored record.
    SqliteDb other;
    EXPECT_TRUE(other.Open(path));
    SqliteStatement query = other.Prepare("SELECT value FROM records WHERE key = ?1");
    query.BindText(1, key);
    return query.Step() == SqliteStatement::StepResult::Row ? query.ColumnText(0) : "absent";
}

TEST_F(SaveStoreTest, ABatchsSavesLandTogetherWhenTheOutermostBatchEnds) {
    SaveStore store;
    ASSERT_TRUE(store.Open(savePath));
    ASSERT_TRUE(store.Save("profile", {{"points", 1}}));
    {
        SaveStore::Batch drop(store);
        ASSERT_TRUE(store.Save("profile", {{"points", 2}}));
        {
            // Ending the inner batch must not commit: the checks after its block still find the
            // old profile and no game in the file.
            SaveStore::Batch inner(store);
            ASSERT_TRUE(store.SaveText("game", R"({"step":2})"));
            ASSERT_TRUE(store.Delete("hint"));
        }
        // Nothing of the batch is in the file yet, and the store reads its own writes.
        EXPECT_EQ(StoredElsewhere(savePath, "profile"), R"({"points":1})");
        EXPECT_EQ(StoredElsewhere(savePath, "game"), "absent");
        EXPECT_EQ(store.Load("game"), Json({{"step", 2}}));
    }
    EXPECT_EQ(StoredElsewhere(savePath, "profile"), R"({"points":2})");
    EXPECT_EQ(StoredElsewhere(savePath, "game"), R"({"step":2})");
    {
        // The record equals the stored one, so this batch ends with nothing to commit, which must
        // pass without a log line.
        SaveStore::Batch nothingChanged(store);
        EXPECT_TRUE(store.Save("profile", {{"points", 2}}));
    }
    // A batch open when the store closes keeps what it wrote, as saves without a batch do.
    SaveStore::Batch openAtClose(store);
    ASSERT_TRUE(store.Save("profile", {{"points", 3}}));
    // Close has to commit the open batch. openAtClose is destroyed only at the end of the test,
    // when the store is already closed, so its destructor must cope with that.
    store.Close();
    EXPECT_EQ(StoredElsewhere(savePath, "profile"), R"({"points":3})");
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(SaveStoreTest, DamageMetInABatchStartsAFreshFileAndTheBatchGoesOn) {
    SaveStore store;
    ASSERT_TRUE(store.Open(savePath));
    ASSERT_TRUE(store.Save("profile", {{"points", 1}}));
    {
        SaveStore::Batch drop(store);
        // Done before the batch's first save: SQLite allows one writer at a time, so once the
        // batch had written, this connection would find the file locked.
        DamageRecordsTable(savePath);
        // This save meets the damage, yet must return true: the store switches to a fresh file and
        // writes there. The batch then carries on in the new file, where game joins it and both
        // are committed at its end.
        ASSERT_TRUE(store.Save("profile", {{"points", 2}}));
        ASSERT_TRUE(store.Save("game", {{"step", 2}}));
    }
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_EQ(StoredElsewhere(savePath, "profile"), R"({"points":2})");
    EXPECT_EQ(StoredElsewhere(savePath, "game"), R"({"step":2})");
}

TEST_F(SaveStoreTest, UnparsableRecordReadsAsAbsentButStaysReadableRaw) {
    SaveStore store;
    ASSERT_TRUE(store.Open(savePath));
    ASSERT_TRUE(store.Save("progress", {{"level", 3}}));
    ASSERT_TRUE(store.Save("best", {{"score", 99}}));
    const std::string broken = R"({"level": 3, "board": [1, 2)";
    {
        // Writes the cut-off JSON through a raw connection, to put text under the key that does
        // not parse.
        SqliteDb raw;
        ASSERT_TRUE(raw.Open(savePath));
        SqliteStatement update = raw.Prepare("UPDATE records SET value = ?1 WHERE key = 'progress'");
        ASSERT_TRUE(update.BindText(1, broken));
        ASSERT_TRUE(update.Run());
    }

    std::vector<std::string> warnings;
    const int sink = Log::AddSink([&warnings](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    EXPECT_FALSE(store.Load("progress").has_value());
    // Removed before warnings can go out of scope, since the sink refers to it, and before the
    // next assertion, which may leave the test early.
    Log::RemoveSink(sink);
    // Exactly one warning, naming the key, so that the bad record can be found from the log.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("progress"), std::string::npos) << warnings[0];

    EXPECT_EQ(store.LoadRaw("progress"), broken);
    EXPECT_TRUE(store.HasKey("progress"));
    // One bad record must not affect its neighbours or have the whole file set aside.
    EXPECT_EQ(store.Load("best"), Json({{"score", 99}}));
    // Saving over the bad record mends it.
    ASSERT_TRUE(store.Save("progress", {{"level", 4}}));
    EXPECT_EQ(store.Load("progress"), Json({{"level", 4}}));
}

TEST_F(SaveStoreTest, DamagedFileIsMovedAsideAndSavingGoesOn) {
    const std::string healthy = MakeHealthySaveFile(PathOf("healthy.db"));
    // Makes sure the file is long enough for the cases below: overwriting the second page and
    // cutting the file in half must both hit real content.
    ASSERT_GT(healthy.size(), 8u * 4096u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string overwritten = healthy;
    overwritten.replace(4096, 4096, std::string(4096, '\x5a'));  // the records table's root page
    std::string badHeader = healthy;
    badHeader.replace(0, 16, "SQLite format 2");
    const std::vector<Case> cases = {
        {"text file", "this is not a save file\n"},
        {"bad header", badHeader},
        {"overwritten page", overwritten},
        {"truncated", healthy.substr(0, healthy.size() / 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's copy, so that each case gets the name corrupt-1 again and a
        // corrupt-2 can only mean that the fresh file was rejected.
        std::filesystem::remove(PathOf("save.db.corrupt-1"));
        WriteBytes(savePath, c.bytes);
        log.Clear();
        {
            SaveStore store;
            ASSERT_TRUE(store.Open(savePath));
            EXPECT_TRUE(log.Contains("damaged"));
            // The damaged file must be kept byte for byte, so that whatever it still holds can be
            // examined later.
            EXPECT_EQ(ReadBytes(PathOf("save.db.corrupt-1")), c.bytes);
            EXPECT_TRUE(store.Keys().empty());
            ASSERT_TRUE(store.Save("progress", {{"level", 2}}));
        }
        // From here on a logged line would mean that the replacement file itself counts as
        // damaged.
        log.Clear();
        SaveStore reopened;
        ASSERT_TRUE(reopened.Open(savePath));
        EXPECT_EQ(reopened.Load("progress"), Json({{"level", 2}}));
        EXPECT_FALSE(std::filesystem::exists(PathOf("save.db.corrupt-2")));
        EXPECT_TRUE(log.Lines().empty());
    }
}

// A sound database whose records table has other columns used to make every later save fail while
// the file stayed where it was. It is now set aside like a damaged one.
TEST_F(SaveStoreTest, ATableOfAnotherLayoutSetsTheFileAside) {
    // Each layout deviates in another way: other column names, only two columns, three columns
    // without a primary key, and no records table at all. The databases are sound, so only a look
    // at the table itself can tell.
    const char* layouts[] = {
        "CREATE TABLE records(name TEXT, data BLOB)",
        "CREATE TABLE records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)",
        "CREATE TABLE records(key TEXT NOT NULL, value TEXT NOT NULL, updated INTEGER NOT NULL)",
        "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, kind TEXT)",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        std::filesystem::remove(PathOf("save.db.corrupt-1"));
        // The save file goes too: the last round's store left a records table in it, and CREATE
        // TABLE would fail on that.
        std::filesystem::remove(savePath);
        {
            // Closed at the end of the block, so that the store finds no other connection on the
            // file it has to move.
            SqliteDb db;
            ASSERT_TRUE(db.Open(savePath));
            ASSERT_TRUE(db.Exec(layout));
        }
        log.Clear();
        {
            SaveStore store;
            ASSERT_TRUE(store.Open(savePath));
            EXPECT_TRUE(log.Contains("damaged"));
            EXPECT_TRUE(std::filesystem::exists(PathOf("save.db.corrupt-1")));
            ASSERT_TRUE(store.Save("progress", {{"level", 2}}));
        }
        SaveStore reopened;
        ASSERT_TRUE(reopened.Open(savePath));
        EXPECT_EQ(reopened.Load("progress"), Json({{"level", 2}}));
        EXPECT_FALSE(std::filesystem::exists(PathOf("save.db.corrupt-2"))) << "the fresh file passes";
    }
}

TEST_F(SaveStoreTest, EachDamagedFileIsKeptUnderItsOwnName) {
    // The second round overwrites the fresh file the first one made. Each round's store is closed
    // before the next write, and corrupt-1 is left in place so that the second file needs a new
    // number.
    for (const char* bytes : {"first bad file", "second bad file"}) {
        WriteBytes(savePath, bytes);
        SaveStore store;
        ASSERT_TRUE(store.Open(savePath));
    }
    EXPECT_EQ(ReadBytes(PathOf("save.db.corrupt-1")), "first bad file");
    EXPECT_EQ(ReadBytes(PathOf("save.db.corrupt-2")), "second bad file");
}

TEST_F(SaveStoreTest, DamageFoundWhileOpenIsRecoveredAndTheSaveStillLands) {
    SaveStore store;
    ASSERT_TRUE(store.Open(savePath));
    ASSERT_TRUE(store.Save("progress", {{"level", 5}}));
    DamageRecordsTable(savePath);
    log.Clear();
    // One call has to do it all: notice the damage, set the file aside, create a new one and write
    // the record there.
    ASSERT_TRUE(store.Save("progress", {{"level", 6}}));
    EXPECT_TRUE(log.Contains("damaged"));
    EXPECT_TRUE(std::filesystem::exists(PathOf("save.db.corrupt-1")));
    EXPECT_EQ(store.Load("progress"), Json({{"level", 6}}));
    // The fresh file holds only what was saved after the damage.
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"progress"});
}

TEST_F(SaveStoreTest, ARecordSavedUnchangedAfterAFreshFileOrADeleteIsWrittenAgain) {
    // Saving a record as it is already stored writes nothing; it must still land wherever the file
    // no longer holds it.
    SaveStore store;
    ASSERT_TRUE(store.Open(savePath));
    const Json profile = {{"best", 120}};
    ASSERT_TRUE(store.Save("profile", profile));
    ASSERT_TRUE(store.Save("game", {{"score", 1}}));
    // Unchanged, so nothing is written. The delete that follows must also drop whatever the store
    // remembers of the record, or the next save would be skipped as well.
    ASSERT_TRUE(store.Save("profile", profile));
    ASSERT_TRUE(store.Delete("profile"));
    ASSERT_TRUE(store.Save("profile", profile));
    EXPECT_EQ(store.Load("profile"), profile) << "after a delete";
    DamageRecordsTable(savePath);  // found by the next write: a fresh file without the profile
    // The fresh file now holds game alone. Saving the same profile must not be taken for
    // unchanged, although its text is what was saved last.
    ASSERT_TRUE(store.Save("game", {{"score", 2}}));
    ASSERT_TRUE(store.Save("profile", profile));
    EXPECT_EQ(store.Load("profile"), profile) << "in the fresh file";
    // Closed first, so that the last check reads the file and not anything this store still
    // remembers.
    store.Close();
    SaveStore reopened;
    ASSERT_TRUE(reopened.Open(savePath));
    EXPECT_EQ(reopened.Load("profile"), profile);
}

TEST_F(SaveStoreTest, StoreWithoutAFileFailsQuietlyAndSafely) {
    SaveStore store;
    // Open does not create missing folders, which the exists() check further down confirms.
    EXPECT_FALSE(store.Open(PathOf("missing-folder/save.db")));
    EXPECT_TRUE(log.Contains("cannot"));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.Save("progress", {{"level", 1}}));
    EXPECT_FALSE(store.HasKey("progress"));
    EXPECT_FALSE(store.Load("progress").has_value());
    EXPECT_FALSE(store.LoadRaw("progress").has_value());
    // Without a file even Delete reports failure, whereas on an open store deleting an absent key
    // returns true.
    EXPECT_FALSE(store.Delete("progress"));
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing-folder")));

    // The same store works once given a usable path.
    ASSERT_TRUE(store.Open(savePath));
    EXPECT_TRUE(store.Save("progress", {{"level", 1}}));
}

}  // namespace
}  // namespace engine
