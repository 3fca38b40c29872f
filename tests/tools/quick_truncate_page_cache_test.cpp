// The page cache that skips truncations with nothing to drop: a truncation still drops every page at or past
// its limit, however the page got there, and a database written through it (splits, savepoints and
// rollbacks that grow the file and shrink it again) keeps every row and stays sound.

#include "tools/game_server/quick_truncate_page_cache.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace {

class QuickTruncatePageCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A test process of its own (one per test): SQLite may be shut down and set up again here.
        ASSERT_EQ(sqlite3_shutdown(), SQLITE_OK);
        ASSERT_TRUE(QuickTruncatePageCache::Install());
        ASSERT_EQ(sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &methods), SQLITE_OK);
        ASSERT_EQ(sqlite3_initialize(), SQLITE_OK);
    }

    sqlite3_pcache_methods2 methods{};
};

// One step on a cache: fetch (create) and let go of a page, move one, or truncate.
struct Step {
    enum Kind { Fetch, Move, Truncate } kind;
    unsigned a = 0, b = 0;
};

struct CacheCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<unsigned> held;     // pages that must be there at the end
    std::vector<unsigned> dropped;  // pages that must not
};

TEST_F(QuickTruncatePageCacheTest, ATruncationDropsEveryPageAtOrPastItsLimit) {
    using S = Step;
    std::vector<Step> firstTen;
    for (unsigned key = 1; key <= 10; ++key) firstTen.push_back({S::Fetch, key});
    firstTen.push_back({S::Truncate, 11});
    std::vector<Step> crowd = firstTen;  // more pages past the end than the cache keeps count of
    for (unsigned key = 11; key <= 120; ++key) crowd.push_back({S::Fetch, key});
    crowd.push_back({S::Truncate, 11});

    const auto then = [&firstTen](std::vector<Step> more) {
        std::vector<Step> steps = firstTen;
        steps.insert(steps.end(), more.begin(), more.end());
        return steps;
    };
    const std::vector<CacheCase> cases = {
        {"nothing past the end", then({{S::Truncate, 11}}), {1, 10}, {}},
        {"pages added past the end", then({{S::Fetch, 11}, {S::Fetch, 13}, {S::Truncate, 11}}), {10}, {11, 13}},
        {"pages added, the end moved past them", then({{S::Fetch, 11}, {S::Fetch, 12}, {S::Truncate, 13}}),
         {11, 12}, {}},
        {"a page moved past the end", then({{S::Move, 7, 20}, {S::Truncate, 11}}), {6, 8}, {7, 20}},
        // A split swapping two pages through a number far past the end, as SQLite's B-tree does.
        {"two pages swapped through a far number",
         then({{S::Fetch, 11}, {S::Move, 4, 262145}, {S::Move, 11, 4}, {S::Move, 262145, 11}, {S::Truncate, 12}}),
         {4, 11}, {262145}},
        {"a truncation under the last end", then({{S::Truncate, 6}}), {5}, {6, 10}},
        {"a page added after a truncation under the last end",
         then({{S::Truncate, 6}, {S::Fetch, 8}, {S::Truncate, 7}}), {5}, {8}},
        {"more pages past the end than are kept", crowd, {1, 10}, {11, 50, 120}},
    };
    for (const CacheCase& c : cases) {
        SCOPED_TRACE(c.name);
        sqlite3_pcache* cache = methods.xCreate(4096, 64, 1);
        ASSERT_NE(cache, nullptr);
        methods.xCachesize(cache, 1000);
        for (const Step& step : c.steps) {
            if (step.kind == S::Fetch) {
                sqlite3_pcache_page* page = methods.xFetch(cache, step.a, 2);
                ASSERT_NE(page, nullptr);
                methods.xUnpin(cache, page, 0);
            } else if (step.kind == S::Move) {
                sqlite3_pcache_page* page = methods.xFetch(cache, step.a, 0);
                ASSERT_NE(page, nullptr) << "page " << step.a;
                methods.xRekey(cache, page, step.a, step.b);
                methods.xUnpin(cache, page, 0);
            } else {
                methods.xTruncate(cache, step.a);
            }
        }
        for (unsigned key : c.held) {
            sqlite3_pcache_page* page = methods.xFetch(cache, key, 0);
            EXPECT_NE(page, nullptr) << "page " << key << " was dropped";
            if (page) methods.xUnpin(cache, page, 0);
        }
        for (unsigned key : c.dropped) EXPECT_EQ(methods.xFetch(cache, key, 0), nullptr) << "page " << key << " stayed";
        methods.xDestroy(cache);
    }
}

// Rows at random ids (pages split and swapped in most batches), with savepoints and transactions that grow
// the file and are undone, as the server's writer meets them.
TEST_F(QuickTruncatePageCacheTest, ADatabaseWrittenThroughItKeepsEveryRowAndStaysSound) {
    testsupport::TempFolder folder("page-cache");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.PathOf("rows.db");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const auto exec = [&db](const std::string& sql) {
        char* error = nullptr;
        const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(code, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    };
    exec("PRAGMA journal_mode=WAL; PRAGMA cache_size=-8192; CREATE TABLE rows (id INTEGER PRIMARY KEY, v TEXT)");
    sqlite3_stmt* insert = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO rows (id, v) VALUES (?1, ?2)", -1, &insert, nullptr),
              SQLITE_OK);
    std::mt19937 random(7);
    std::map<int, std::string> kept;
    const auto put = [&](std::map<int, std::string>* into, size_t size) {
        const int id = static_cast<int>(random() & 0xFFFFF);
        const std::string value(size, static_cast<char>('a' + random() % 26));
        sqlite3_bind_int(insert, 1, id);
        sqlite3_bind_text(insert, 2, value.c_str(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE);
        sqlite3_reset(insert);
        if (into) (*into)[id] = value;
    };
    for (int batch = 0; batch < 120; ++batch) {
        exec("BEGIN IMMEDIATE");
        std::map<int, std::string> added;
        for (int i = 0; i < 60; ++i) put(&added, 20 + random() % 200);
        if (batch % 3 == 0) {  // a change that grows the file by many pages, undone
            exec("SAVEPOINT change");
            for (int i = 0; i < 150; ++i) put(nullptr, 1500);
            exec("ROLLBACK TO change");
            exec("RELEASE change");
        }
        if (batch % 7 == 3) {
            exec("ROLLBACK");
            continue;
        }
        exec("COMMIT");
        for (auto& [id, value] : added) kept[id] = value;
    }
    sqlite3_finalize(insert);

    const auto check = [&](sqlite3* on) {
        sqlite3_stmt* all = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(on, "SELECT id, v FROM rows ORDER BY id", -1, &all, nullptr), SQLITE_OK);
        std::map<int, std::string> found;
        while (sqlite3_step(all) == SQLITE_ROW)
            found[sqlite3_column_int(all, 0)] = reinterpret_cast<const char*>(sqlite3_column_text(all, 1));
        sqlite3_finalize(all);
        EXPECT_TRUE(found == kept) << found.size() << " rows found, " << kept.size() << " kept";
        sqlite3_stmt* integrity = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(on, "PRAGMA integrity_check", -1, &integrity, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(integrity), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(integrity, 0)), "ok");
        sqlite3_finalize(integrity);
    };
    check(db);
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    check(db);
    sqlite3_close(db);
}

}  // namespace
