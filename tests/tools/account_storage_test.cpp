// The account store's two backends: the address that picks one (and the log that never shows a
// password), the versioned schema on both (an old SQLite file adopted, several servers starting on one
// PostgreSQL database at once) and the same changes giving the same accounts on both. Withdrawals from
// two server processes on one database: game_server_test.cpp.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/sqlite_db.h"
#include "tests/support/postgres_database.h"
#include "tests/support/temp_folder.h"
#include "tools/game_server/account_store.h"
#include "tools/game_server/database_url.h"

namespace {

using R = AccountStore::Result;

TEST(DatabaseUrl, PasswordsAreRedactedAndPathsKept) {
    const struct {
        const char* address;
        const char* logged;
    } cases[] = {
        {"postgresql://game:s3cret@db.internal:5432/accounts", "postgresql://game:***@db.internal:5432/accounts"},
        {"postgres://game:p@ss:w0rd@10.0.0.5/accounts", "postgres://game:***@10.0.0.5/accounts"},
        {"postgresql://game@db/accounts", "postgresql://game@db/accounts"},
        {"postgresql://db/accounts?user=game&password=s3cret&sslmode=require",
         "postgresql://db/accounts?user=game&password=***&sslmode=require"},
        {"postgresql:///accounts?password=s3cret", "postgresql:///accounts?password=***"},
        {"game_server.db", "game_server.db"},
        {"/srv/user:pw@host/accounts.db", "/srv/user:pw@host/accounts.db"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatabaseUrl::Redacted(c.address), c.logged) << c.address;
        EXPECT_EQ(DatabaseUrl::IsPostgres(c.address), std::string(c.address).rfind("postgres", 0) == 0);
    }
}

int64_t SqliteVersion(const std::string& path) {
    engine::SqliteDb db;
    if (!db.Open(path)) return -1;
    engine::SqliteStatement* read = db.Cached("SELECT version FROM schema_version");
    const int64_t version =
        read && read->Step() == engine::SqliteStatement::StepResult::Row ? read->ColumnInt(0) : -1;
    if (read) read->Reset();
    return version;
}

// A file written by the server before its schema had versions: the same tables, no version. It is taken as
// version 1 and stepped on from there with its accounts, withdrawals and keys as they were.
TEST(AccountSchema, AnUnversionedSqliteFileIsAdoptedAndSteppedOnAndANewerOneRefused) {
    testsupport::TempFolder folder("schema");
    ASSERT_TRUE(folder.Made());
    const std::string path = folder.PathOf("old.db");
    {
        engine::SqliteDb db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Exec(
            "CREATE TABLE players (id INTEGER PRIMARY KEY AUTOINCREMENT, openid TEXT UNIQUE,"
            " totalcash INTEGER NOT NULL DEFAULT 0, totalpay INTEGER NOT NULL DEFAULT 0,"
            " maxlevel INTEGER NOT NULL DEFAULT 0, videonum INTEGER NOT NULL DEFAULT 0,"
            " loginday INTEGER NOT NULL DEFAULT 0, continuousloginday INTEGER NOT NULL DEFAULT 0, lastday INTEGER,"
            " lastversion INTEGER NOT NULL DEFAULT 0, channel TEXT NOT NULL DEFAULT '');"
            "CREATE TABLE withdrawals (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " playerid INTEGER NOT NULL REFERENCES players(id), degree INTEGER NOT NULL, cash INTEGER NOT NULL,"
            " type TEXT NOT NULL, status INTEGER NOT NULL DEFAULT 0, inserttime TEXT NOT NULL,"
            " UNIQUE (playerid, degree));"
            "CREATE TABLE daily (playerid INTEGER PRIMARY KEY REFERENCES players(id), day INTEGER NOT NULL,"
            " cash INTEGER NOT NULL DEFAULT 0, videos INTEGER NOT NULL DEFAULT 0);"
            "INSERT INTO players (id, openid, totalcash, loginday) VALUES (7, 'wx_old', 170, 3);"
            "INSERT INTO withdrawals (playerid, degree, cash, type, inserttime)"
            " VALUES (7, 1, 30, 'cash', '2024-03-01 12:00:00');"));
    }
    for (int open = 0; open < 2; ++open) {
        AccountStore store;
        ASSERT_TRUE(store.Open(path)) << "open " << open;
        Account account;
        std::vector<int32_t> taken;
        ASSERT_EQ(store.Find(7, account, taken), R::Ok);
        EXPECT_EQ(account.openId, "wx_old");
        EXPECT_EQ(account.totalCash, 170);
        EXPECT_EQ(taken, std::vector<int32_t>{1});
    }
    EXPECT_EQ(SqliteVersion(path), 2);
    {
        engine::SqliteDb db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Exec("PRAGMA foreign_keys=ON"));
        // Version 2: the WeChat ids' index holds only accounts that have one, and a bind still finds it.
        engine::SqliteStatement* plan = db.Cached("EXPLAIN QUERY PLAN SELECT id FROM players WHERE openid = ?1");
        ASSERT_NE(plan, nullptr);
        ASSERT_EQ(plan->Step(), engine::SqliteStatement::StepResult::Row);
        EXPECT_NE(plan->ColumnText(3).find("INDEX players_openid"), std::string::npos) << plan->ColumnText(3);
        plan->Reset();
        EXPECT_FALSE(db.Exec("INSERT INTO players (id, openid) VALUES (8, 'wx_old')")) << "a WeChat id stays unique";
        EXPECT_TRUE(db.Exec("INSERT INTO players (id) VALUES (8); INSERT INTO players (id) VALUES (9)"));
        EXPECT_FALSE(db.Exec("INSERT INTO withdrawals (playerid, degree, cash, type, inserttime)"
                             " VALUES (12345, 1, 30, 'cash', '2024-03-01 12:00:00')"))
            << "the withdrawals still refer to accounts that exist";
        EXPECT_TRUE(db.Exec("UPDATE schema_version SET version = 99"));
    }
    AccountStore newer;
    EXPECT_FALSE(newer.Open(path)) << "a schema this server does not know is not touched";
    EXPECT_EQ(SqliteVersion(path), 99);
}

// The same player's life on both backends: the answers and the account must come out the same.
struct Script {
    std::vector<R> results;
    Account account;
    std::vector<WithdrawalRecord> records;
};

Script RunScript(AccountStore& store) {
    Script s;
    WithdrawTier tier;
    tier.id = 2;
    tier.cash = 50;
    tier.loginDayLimit = 2;
    tier.budget = 1000;
    const int32_t id = store.Login(0, 105, "default", 10).value_or(-1);
    s.results.push_back(id > 0 ? R::Ok : R::Failed);
    s.results.push_back(store.Bind(id, "wx_script", 10) == id ? R::Ok : R::Failed);
    s.results.push_back(store.Login(id, 106, "store", 11) == id ? R::Ok : R::Failed);
    s.results.push_back(store.Upload(id, {{"totalcash", 120}, {"maxlevel", 30}}, false, 11));
    s.results.push_back(store.Upload(id, {{"totalcash", 40}}, true, 11));
    s.results.push_back(store.Upload(id, {{"totalcash", 900}}, true, 11));  // past the day's growth
    s.results.push_back(store.Upload(id, {{"level", 1}}, false, 11));
    s.results.push_back(store.AddVideo(id, 11));
    s.results.push_back(store.AddVideo(id, 11));
    s.results.push_back(store.AddVideo(id, 11));  // past the day's videos
    const auto paid = store.Withdraw(id, "wx_script", tier, "2024-03-02 09:00:00");
    s.results.push_back(paid.result);
    s.results.push_back(paid.status == WithdrawStatus::Paid && !paid.orderId.empty() ? R::Ok : R::Failed);
    s.results.push_back(store.Withdraw(id, "wx_script", tier, "2024-03-02 09:01:00").status ==
                                WithdrawStatus::TierTaken
                            ? R::Ok
                            : R::Failed);
    s.results.push_back(store.Withdraw(id, "wx_other", tier, "2024-03-02 09:02:00").result);
    s.results.push_back(store.Find(id, s.account));
    s.results.push_back(store.Records(id, s.records));
    s.results.push_back(store.Find(id + 1, s.account) == R::UnknownPlayer ? R::Ok : R::Failed);
    s.results.push_back(store.Find(id, s.account));
    s.account.id = 0;  // drawn at random
    return s;
}

TEST(PostgresAccounts, ChangesAndReadsGiveWhatSqliteGives) {
    testsupport::PostgresDatabase database;
    ASSERT_TRUE(database.Made()) << database.Error();
    AccountStore sqlite, postgres;
    ASSERT_TRUE(sqlite.Open(":memory:"));
    ASSERT_TRUE(postgres.Open(database.Url()));
    sqlite.SetDailyLimits({200, 2});
    postgres.SetDailyLimits({200, 2});
    const Script expected = RunScript(sqlite), got = RunScript(postgres);
    EXPECT_EQ(got.results, expected.results);
    const Account &a = got.account, &b = expected.account;
    EXPECT_EQ(std::tie(a.openId, a.totalCash, a.totalPay, a.maxLevel, a.videoNum, a.loginDay,
                       a.continuousLoginDay, a.lastVersion, a.channel),
              std::tie(b.openId, b.totalCash, b.totalPay, b.maxLevel, b.videoNum, b.loginDay,
                       b.continuousLoginDay, b.lastVersion, b.channel));
    EXPECT_EQ(a.totalCash, 110);
    ASSERT_EQ(got.records.size(), 1u);
    EXPECT_EQ(got.records[0].cash, 50);
    EXPECT_EQ(got.records[0].insertTime, "2024-03-02 09:00:00");
}

TEST(PostgresAccounts, ServersStartingTogetherMakeTheSchemaOnceAndANewerOneIsRefused) {
    testsupport::PostgresDatabase database;
    ASSERT_TRUE(database.Made()) << database.Error();
    std::vector<std::unique_ptr<AccountStore>> servers;
    for (int i = 0; i < 4; ++i) servers.push_back(std::make_unique<AccountStore>());
    std::atomic<int> opened{0};
    std::vector<std::thread> starts;
    for (auto& s : servers) starts.emplace_back([&] { opened += s->Open(database.Url()); });
    for (std::thread& t : starts) t.join();
    EXPECT_EQ(opened, 4);
    const int32_t id = servers[0]->Login(0, 105, "default", 1).value_or(-1);
    Account account;
    EXPECT_EQ(servers[3]->Find(id, account), R::Ok) << "one database behind every server";

    PGconn* conn = PQconnectdb(database.Url().c_str());
    PGresult* set = PQexec(conn, "UPDATE schema_version SET version = 99");
    EXPECT_EQ(PQresultStatus(set), PGRES_COMMAND_OK);
    PQclear(set);
    PQfinish(conn);
    AccountStore newer;
    EXPECT_FALSE(newer.Open(database.Url()));
}

}  // namespace
