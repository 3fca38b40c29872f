// The reference game server: the scrambling both sides share, the tier file, the withdrawal rules,
// the account store, and the server itself over loopback, spoken to exactly as the game does.

#include "tools/game_server/game_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/json.h"
#include "engine/storage/sqlite_db.h"
#include "services/rq_codec.h"
#include "tests/support/postgres_database.h"
#include "tests/support/server_process.h"
#include "tests/support/temp_folder.h"
#include "tools/game_server/account_store.h"
#include "tools/game_server/daily_limits.h"
#include "tools/game_server/request_dispatcher.h"
#include "tools/game_server/withdraw_check.h"
#include "tools/game_server/withdraw_tiers.h"

namespace {

using engine::Json;

// Going through uint64_t makes negative input wrap modulo 2^64, so -1 gives 0xFF. Callers add
// length and index in 64 bits first, which cannot overflow for a 32-bit key, and the low 8 bits
// come out the same as in wrapping 32-bit arithmetic.
uint8_t Low8(int64_t v) {
    return static_cast<uint8_t>(static_cast<uint64_t>(v) & 0xFF);
}

// --- scrambling --------------------------------------------------------------------------------

TEST(GameServerCodec, RequestMasksUseLengthKeyAndIndexIn32Bits) {
    // The keys sit at the ends of int32_t, where key + length + index passes the range: for
    // 2147483647 the first mask is the low byte of 2147483650, which is 2. The smallest value is
    // written as a subtraction because 2147483648 is not an int literal.
    for (const int32_t key : {250, -1, 2147483647, -2147483647 - 1, 5821}) {
        SCOPED_TRACE(key);
        // With key 250 and length 3 the masks are 253, 254 and 255, so 'a' (0x61) becomes 0x9C.
        const std::vector<uint8_t> body = RqCodec::Encrypt("abc", key);
        // Fatal on purpose: the loop below indexes three bytes.
        ASSERT_EQ(body.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(body[static_cast<size_t>(i)],
                      static_cast<uint8_t>("abc"[i] ^ Low8(int64_t{key} + 3 + i)))
                << i;
        EXPECT_EQ(RqCodec::Encrypt("abc", key), body) << "the same text gives the same bytes";
        EXPECT_EQ(RqCodec::DecryptRequest(std::string(body.begin(), body.end()), key), "abc");
    }
    // The length enters every mask, so equal prefixes of different lengths scramble differently.
    const auto shorter = RqCodec::Encrypt(R"({"action":"login"})", 5821);
    // The two texts are 18 and 31 characters long and share their first 17.
    const auto longer = RqCodec::Encrypt(R"({"action":"login","playerid":0})", 5821);
    // Over the shared 17 characters the masks are 13 apart, which can never be equal modulo 256.
    // At the last index '}' meets ',' instead, and the results, 0x9D and 0xC1, still differ.
    for (size_t i = 0; i < shorter.size(); ++i) EXPECT_NE(shorter[i], longer[i]) << i;
}

// An answer is a JSON array of decimal numbers, one for each byte of the text, and unlike a
// request its masks leave the length out.
TEST(GameServerCodec, AnswerMasksUseKeyAndIndexOnly) {
    for (const int32_t key : {7, -1, 2147483647}) {
        SCOPED_TRACE(key);
        const std::string body = RqCodec::EncryptAnswer("xy", key);
        // For key 7 the masks are 7 and 8, so "xy" becomes [127,113]. For 2147483647 they are 0xFF
        // and 0, as the second sum carries out of the low byte, giving [135,121].
        EXPECT_EQ(body, "[" + std::to_string('x' ^ Low8(key)) + "," +
                            std::to_string('y' ^ Low8(int64_t{key} + 1)) + "]");
        EXPECT_EQ(RqCodec::Decrypt(body, key), std::optional<std::string>("xy"));
    }
    EXPECT_EQ(RqCodec::EncryptAnswer("", 7), "[]");
    // An empty answer decodes to a string that is present but empty. Comparing with an optional
    // keeps it apart from a refused body, which gives none.
    EXPECT_EQ(RqCodec::Decrypt("[]", 7), std::optional<std::string>(""));
    // The two Chinese characters are six UTF-8 bytes, all above 0x7F, so this also covers bytes
    // that are negative where char is signed.
    const std::string text = R"({"ec":0,"data":"红包"})";
    EXPECT_EQ(RqCodec::Decrypt(RqCodec::EncryptAnswer(text, 3907), 3907), std::optional<std::string>(text));
}

TEST(GameServerCodec, AnswerElementsAreReadAs32BitIntegers) {
    // At index 0 the mask is then 0 as well, so a one-element body shows the conversion alone.
    const int32_t key = 0;  // the byte is the element's low 8 bits
    struct Case {
        const char* body;
        std::optional<int> byte;  // none: not an answer
    };
    // Elements are cut towards zero and then reduced to their low byte: 65.9 gives 65, -0.5 gives
    // 0, 300 gives 44. One past either end of int32_t is refused rather than wrapped, and so is an
    // array with any element that is not a number, or text after its end.
    const Case cases[] = {
        {"[65]", 65},
        {" [ 65 ] ", 65},
        {"[300]", 300 & 0xFF},
        {"[-1]", 0xFF},
        {"[2147483647]", 0xFF},
        {"[-2147483648]", 0},
        {"[65.9]", 65},
        {"[-0.5]", 0},
        {"[2147483648]", {}},
        {"[-2147483649]", {}},
        {"[1e20]", {}},
        {"[18446744073709551615]", {}},
        {"{}", {}},
        {"[\"a\"]", {}},
        {"[null]", {}},
        {"[true]", {}},
        {"[[1]]", {}},
        {"[1,[2]]", {}},
        {"[1,]", {}},
        {"5", {}},
        {"", {}},
        {"not json", {}},
        {"[1] [2]", {}},
        {"[{\"a\":1}]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto text = RqCodec::Decrypt(c.body, key);
        // Refused bodies stop here, before the checks that dereference the result.
        if (!c.byte) {
            EXPECT_FALSE(text);
            continue;
        }
        ASSERT_TRUE(text);
        ASSERT_EQ(text->size(), 1u);
        // The cast matters where char is signed: the byte 0xFF would otherwise compare as -1.
        EXPECT_EQ(static_cast<uint8_t>((*text)[0]), *c.byte);
    }
}

TEST(GameServerCodec, HugeAnswersAreRefused) {
    std::string body = "[";
    // The closing bracket is left off, so the same text can be closed at exactly the limit and
    // again with one element more. The limit counts decoded bytes, not the length of the JSON,
    // which is about twice that here.
    for (size_t i = 0; i < RqCodec::MAX_ANSWER_BYTES; ++i) body += i ? ",0" : "0";
    // A refusal turns into size 0 through value_or and fails the comparison, instead of
    // dereferencing an empty optional.
    EXPECT_EQ(RqCodec::Decrypt(body + "]", 0).value_or("").size(), RqCodec::MAX_ANSWER_BYTES);
    EXPECT_FALSE(RqCodec::Decrypt(body + ",0]", 0));
}

// --- tiers and withdrawal rules ------------------------------------------------------------------

TEST(GameServerTiers, ShippedFileRisesTierByTier) {
    std::string error;
    // The path is joined by literal concatenation, so the macro has to expand to a string literal.
    const auto tiers = WithdrawTiers::Load(GAME_SERVER_SOURCE_DIR "/withdraw_tiers.json", error);
    ASSERT_TRUE(tiers) << error;
    const auto& list = tiers->List();
    // Fatal because the lines below read list[0] without a check.
    ASSERT_GE(list.size(), 3u);
    // The first tier must be reachable on a fresh profile with the tutorial gift, or nobody sees a
    // withdrawal.
    EXPECT_EQ(list[0].videoNumLimit, 0);
    EXPECT_EQ(list[0].levelLimit, 0);
    // The login that creates an account already counts as day one, so a limit of 1 is met at once.
    EXPECT_LE(list[0].loginDayLimit, 1);
    EXPECT_LE(list[0].cash, 200);
    // Each limit must rise strictly from one tier to the next. Two neighbours that are equal in
    // just one of the four fail as well.
    for (size_t i = 1; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].id);
        EXPECT_GT(list[i].cash, list[i - 1].cash);
        EXPECT_GT(list[i].videoNumLimit, list[i - 1].videoNumLimit);
        EXPECT_GT(list[i].loginDayLimit, list[i - 1].loginDayLimit);
        EXPECT_GT(list[i].levelLimit, list[i - 1].levelLimit);
    }
}

TEST(GameServerTiers, FilesThatCannotBeServedAreRefused) {
    // The spelling "videonumlimiit" is the key the loader reads. One of the refused entries below
    // differs from a valid one only in spelling it with a single i, so correcting it here would
    // break the valid cases.
    const std::string ok = R"({"cash":30,"logindaylimit":0,"videonumlimiit":0,"levellimit":0})";
    std::string many = "{";
    // Builds {"1":…,"2":…} with one tier more than allowed. The comma goes in front of each id but
    // the first.
    for (size_t i = 1; i <= WithdrawTiers::MAX_TIERS + 1; ++i)
        many += (i > 1 ? ",\"" : "\"") + std::to_string(i) + "\":" + ok;
    many += "}";
    // Three groups: a wrong shape or too many tiers; ids that are not plain positive numbers (a
    // leading zero, zero, a letter, a minus sign); and values out of range or of the wrong type,
    // such as 2147483648, one past int32_t.
    const std::string bad[] = {
        "[]",
        "{}",
        many,
        R"({"01":)" + ok + "}",
        R"({"0":)" + ok + "}",
        R"({"a":)" + ok + "}",
        R"({"-1":)" + ok + "}",
        R"({"1":{"cash":0,"logindaylimit":0,"videonumlimiit":0,"levellimit":0}})",
        R"({"1":{"cash":30,"logindaylimit":-1,"videonumlimiit":0,"levellimit":0}})",
        R"({"1":{"cash":30,"logindaylimit":0,"videonumlimit":0,"levellimit":0}})",
        R"({"1":{"cash":30.5,"logindaylimit":0,"videonumlimiit":0,"levellimit":0}})",
        R"({"1":{"cash":"30","logindaylimit":0,"videonumlimiit":0,"levellimit":0}})",
        R"({"1":{"cash":2147483648,"logindaylimit":0,"videonumlimiit":0,"levellimit":0}})",
        R"({"1":{"cash":30,"logindaylimit":0,"videonumlimiit":0,"levellimit":0,"budget":-5}})",
    };
    for (const std::string& text : bad) {
        // Cut to 80 characters because the text with too many tiers is long.
        SCOPED_TRACE(text.substr(0, 80));
        std::string error;
        // Every text in the list is valid JSON, so the parse can be dereferenced and the refusal
        // has to come from the tier rules. A new entry that does not parse would make this
        // dereference undefined.
        EXPECT_FALSE(WithdrawTiers::FromJson(*engine::ParseJson(text), error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // Id 7 stands before 2, so an object type that sorts its keys would fail the comparison of the
    // text below.
    const auto two =
        WithdrawTiers::FromJson(*engine::ParseJson(R"({"7":)" + ok + R"(,"2":)" + ok + "}"), error);
    ASSERT_TRUE(two) << error;
    EXPECT_EQ(engine::DumpJson(two->ToAnswer()), R"({"7":)" + ok + R"(,"2":)" + ok + "}")
        << "order kept, as the game shows it";
}

TEST(GameServerWithdrawCheck, FirstUnmetRuleDecides) {
    // Filled by position: tier 1 pays 100 and asks for 3 login days, 10 videos and a score of
    // 5000, within a budget of 1000. A new field in the middle of the struct would shift these
    // values.
    const WithdrawTier tier{1, 100, 3, 10, 5000, 1000};
    // Every fact lies exactly on its limit, so one less in any of the first four is a refusal. The
    // 900 already paid plus this 100 fills the budget of 1000 exactly.
    const WithdrawFacts met{100, 3, 10, 5000, false, 900};
    struct Case {
        const char* name;
        WithdrawFacts facts;
        WithdrawStatus status;
    };
    // Works on a copy of the passing facts, so a case differs from them only in what its lambda
    // sets.
    auto with = [&](auto change) {
        WithdrawFacts f = met;
        change(f);
        return f;
    };
    // The cases from "taken" to "balance" break the named rule and at least one later rule, so the
    // status proves the order: taken, login days, videos, score, balance, budget. Moving a check
    // in WithdrawCheck changes which status comes out here.
    const Case cases[] = {
        {"all met, exactly", met, WithdrawStatus::Paid},
        {"taken", with([](WithdrawFacts& f) {
             f.tierTaken = true;
             f.loginDay = 0;
             f.totalCash = 0;
         }),
         WithdrawStatus::TierTaken},
        {"login days", with([](WithdrawFacts& f) {
             f.loginDay = 2;
             f.videoNum = 0;
         }),
         WithdrawStatus::LoginDays},
        {"videos", with([](WithdrawFacts& f) {
             f.videoNum = 9;
             f.maxLevel = 0;
         }),
         WithdrawStatus::Videos},
        {"score", with([](WithdrawFacts& f) {
             f.maxLevel = 4999;
             f.totalCash = 0;
         }),
         WithdrawStatus::Score},
        {"balance", with([](WithdrawFacts& f) {
             // 99 is one short of the tier's 100, and 1000 paid out leaves nothing of the budget.
             // The balance is the rule that has to answer.
             f.totalCash = 99;
             f.tierPaidOut = 1000;
         }),
         WithdrawStatus::Balance},
        {"budget", with([](WithdrawFacts& f) { f.tierPaidOut = 901; }), WithdrawStatus::TierBudget},
    };
    for (const Case& c : cases) EXPECT_EQ(WithdrawCheck::Check(tier, c.facts), c.status) << c.name;
    WithdrawTier unlimited = tier;
    // The budget is optional, and without one no amount already paid out stops a tier.
    unlimited.budget.reset();
    EXPECT_EQ(WithdrawCheck::Check(unlimited, with([](WithdrawFacts& f) { f.tierPaidOut = 1'000'000; })),
              WithdrawStatus::Paid);
}

// --- account store -------------------------------------------------------------------------------

TEST(GameServerStore, LoginDaysCountOncePerDayAndInARow) {
    struct Case {
        std::vector<int64_t> days;
        int64_t loginDay, continuous;
    };
    // The first number counts distinct days, the second the present run. For 100, 101, 103, 104
    // the gap at 102 sets the run back to 1 while the total goes on, which ends at 4 and 2.
    const Case cases[] = {
        {{100}, 1, 1},
        {{100, 100, 100}, 1, 1},
        {{100, 101, 102}, 3, 3},
        {{100, 101, 103}, 3, 1},
        {{100, 101, 103, 104}, 4, 2},
        {{100, 99}, 1, 1},            // clock set back: nothing counts
        {{100, 101, 99, 102}, 3, 3},  // and the run goes on once it passes the last day again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.days));
        AccountStore store;
        ASSERT_TRUE(store.Open(":memory:"));
        int32_t id = 0;
        // The first login sends 0 and gets a new account. Its id is carried into the next login,
        // so all days of the case land on the same account.
        for (int64_t day : c.days) id = store.Login(id, 105, "default", day).value_or(-1);
        Account account;
        ASSERT_EQ(store.Find(id, account), AccountStore::Result::Ok);
        EXPECT_EQ(account.loginDay, c.loginDay);
        EXPECT_EQ(account.continuousLoginDay, c.continuous);
    }
}

// Each login keeps the version and channel it came with; a new account is made with them and its first
// login day, and a later login with only one of them changed still updates it.
TEST(GameServerStore, LoginsKeepTheLatestVersionAndChannel) {
    struct Step {
        int32_t version;
        const char* channel;
        int64_t day;
    };
    // The days in each case follow each other without a gap or repeat, which the expected login
    // day below relies on.
    const std::vector<Step> steps[] = {
        {{105, "default", 7}},
        {{105, "default", 7}, {105, "default", 7}},
        {{105, "default", 7}, {106, "default", 7}},
        {{105, "default", 7}, {105, "huawei", 8}},
        {{105, "default", 7}, {106, "huawei", 8}, {104, "default", 9}},
    };
    for (const auto& logins : steps) {
        SCOPED_TRACE(logins.size());
        AccountStore store;
        ASSERT_TRUE(store.Open(":memory:"));
        int32_t id = 0;
        for (const Step& s : logins) id = store.Login(id, s.version, s.channel, s.day).value_or(-1);
        Account account;
        ASSERT_EQ(store.Find(id, account), AccountStore::Result::Ok);
        // The latest version wins, not the highest: the last case goes from 106 down to 104 and
        // must store 104.
        EXPECT_EQ(account.lastVersion, logins.back().version);
        EXPECT_EQ(account.channel, logins.back().channel);
        // For days 7, 8, 9 this is 9 - 7 + 1 = 3, and two logins on day 7 give 1.
        EXPECT_EQ(account.loginDay, logins.back().day - logins.front().day + 1);
        EXPECT_EQ(account.totalCash, 0);
        EXPECT_TRUE(account.openId.empty());
    }
}

TEST(GameServerStore, UploadsAreAllOrNothingWithinLimits) {
    AccountStore store;
    ASSERT_TRUE(store.Open(":memory:"));
    const int32_t id = *store.Login(0, 105, "default", 1);
    using R = AccountStore::Result;
    // The baseline for the refusals below. They must leave both values exactly as set here.
    ASSERT_EQ(store.Upload(id, {{"maxlevel", 500}, {"totalcash", 230}}, false), R::Ok);
    struct Case {
        std::vector<std::pair<std::string, int64_t>> values;
        bool add;
        R result;
    };
    // The first six cases put a valid maxlevel before the bad key, so a store that wrote keys one
    // by one would leave 1 or 501 behind. Adding -231 to the balance of 230 would give -1, and
    // adding 2147483647 to 500 passes the 32-bit range.
    const Case refused[] = {
        {{{"maxlevel", 1}, {"totalpay", 5}}, false, R::Refused},  // the server counts that one itself
        {{{"maxlevel", 1}, {"videonum", 5}}, true, R::Refused},
        {{{"maxlevel", 1}, {"loginday", 5}}, false, R::Refused},
        {{{"maxlevel", 1}, {"totalcash", -1}}, false, R::Refused},
        {{{"maxlevel", 1}, {"totalcash", -231}}, true, R::Refused},
        {{{"maxlevel", 1}, {"totalcash", AccountStore::MAX_BALANCE + 1}}, false, R::Refused},
        {{{"maxlevel", 2147483647}}, true, R::Refused},
        {{{"maxlevel", 1LL << 40}}, false, R::Refused},
    };
    for (const Case& c : refused) {
        // The last pair is the one that causes the refusal, so it names the case.
        SCOPED_TRACE(c.values.back().first + " " + std::to_string(c.values.back().second));
        EXPECT_EQ(store.Upload(id, c.values, c.add), c.result);
    }
    EXPECT_EQ(store.Upload(999, {{"maxlevel", 1}}, false), R::UnknownPlayer);
    Account account;
    ASSERT_EQ(store.Find(id, account), R::Ok);
    EXPECT_EQ(account.maxLevel, 500) << "a refused upload changes none of its keys";
    EXPECT_EQ(account.totalCash, 230);
}

// Sequential ids let anyone walk the accounts and bind an unbound one to their own WeChat account.
TEST(GameServerStore, NewIdsCannotBeWalkedAndOldOnesStayValid) {
    testsupport::TempFolder folder("game-server-ids");
    const std::string path = folder.PathOf("accounts.db");
    {
        // Opened once and closed again so that the players table exists before the plain
        // connection below inserts into it.
        AccountStore store;
        ASSERT_TRUE(store.Open(path));
    }
    {
        engine::SqliteDb db;  // accounts handed out the old way, one after another
        ASSERT_TRUE(db.Open(path));
        // Only the id is given, so this insert also needs every other column of players to have a
        // default or allow null.
        ASSERT_TRUE(db.Exec("INSERT INTO players (id) VALUES (1), (2), (3)"));
    }
    AccountStore store;
    ASSERT_TRUE(store.Open(path));
    for (int32_t old : {1, 2, 3})
        EXPECT_EQ(store.Login(old, 105, "default", 1), old) << "an old id stays valid";
    std::vector<int32_t> ids;
    for (int i = 0; i < 200; ++i) {
        const auto id = store.Login(0, 105, "default", 1);
        ASSERT_TRUE(id);
        EXPECT_GT(*id, 0);
        ids.push_back(*id);
    }
    // Binding without a player id creates an account too, so ids from that path go through the
    // same checks.
    ids.push_back(*store.Bind(0, "wx_new", 1));
    std::vector<int32_t> sorted = ids;
    // Sorting brings equal ids, and ids one apart, next to each other, so one pass over neighbours
    // finds both.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "every id is unique";
    int neighbours = 0;  // ids one apart; by chance about 200 · 200 / 2^32 of them
    for (size_t i = 1; i < sorted.size(); ++i) neighbours += sorted[i] - sorted[i - 1] == 1;
    EXPECT_EQ(neighbours, 0) << "no id lies next to another";
    // 1 << 28 is an eighth of the 31-bit range. About two hundred evenly drawn ids practically
    // never fit into so narrow a band, while ids from a counter would.
    EXPECT_GT(sorted.back() - sorted.front(), 1 << 28) << "spread over the 31-bit range";
    // After 1, 2 and 3 a counter would hand out 4 next.
    EXPECT_TRUE(std::find(ids.begin(), ids.end(), 4) == ids.end()) << "the count is not continued";
}

// The server's workers change one player at once: every raise counts, a tier is paid once however
// many ask for it together, the balance never goes below zero, and readers on their own connections
// see the balance only ever as committed.
TEST(GameServerStore, ConcurrentChangesOfOnePlayerOnAFileStayExact) {
    testsupport::TempFolder folder("game-server-concurrent");
    ASSERT_TRUE(folder.Made());
    AccountStore store;
    ASSERT_TRUE(store.Open(folder.PathOf("accounts.db")));
    DailyLimits limits;
    // Both allowances lie above the 320 raises and 320 videos of this test (8 threads times 40),
    // so the daily limits refuse nothing and any failure counted comes from the concurrency.
    limits.cash = AccountStore::MAX_BALANCE;
    limits.videos = 1000;
    store.SetDailyLimits(limits);
    const int32_t id = *store.Login(0, 105, "default", 1);
    ASSERT_TRUE(store.Bind(id, "wx_same", 1));

    constexpr int THREADS = 8, RAISES = 40;
    using R = AccountStore::Result;
    std::atomic<int> failed{0};
    std::atomic<bool> raising{true};
    // While this thread runs the balance can only rise, so a value below the last one read means
    // the reader saw a change that was not kept, or an older state.
    std::thread reader([&] {
        int64_t last = 0;
        while (raising) {
            Account account;
            if (store.Find(id, account) != R::Ok || account.totalCash < last) ++failed;
            last = account.totalCash;
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < RAISES; ++i) {
                // A raise of 1 sent as an addition. A lost update would show as a total below 320,
                // which a replacing upload could hide.
                if (store.Upload(id, {{"totalcash", 1}}, /*add=*/true, 1) != R::Ok) ++failed;
                if (store.AddVideo(id, 1) != R::Ok) ++failed;
            }
        });
    for (std::thread& thread : threads) thread.join();
    // Cleared only after the raising threads are joined, so the reader overlaps all of them, and
    // before its own join, which would otherwise never return.
    raising = false;
    reader.join();
    EXPECT_EQ(failed, 0);
    Account account;
    ASSERT_EQ(store.Find(id, account), R::Ok);
    EXPECT_EQ(account.totalCash, THREADS * RAISES) << "no raise lost";
    EXPECT_EQ(account.videoNum, THREADS * RAISES);

    // 320 fen against tiers of 100, 150 and 200: every thread asks for each, in its own order. Whatever
    // the order, the first two paid leave too little for the third.
    const WithdrawTier tiers[] = {{1, 100}, {2, 150}, {3, 200}};
    std::atomic<int> paid[3] = {0, 0, 0};
    threads.clear();
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 3; ++k) {
                // Shifts the order by thread: thread 0 asks for tiers 1, 2, 3, thread 1 for 2, 3,
                // 1 and thread 2 for 3, 1, 2.
                const int tier = (t + k) % 3;
                const auto out = store.Withdraw(id, "wx_same", tiers[tier], "2024-01-01 12:00:00");
                // A withdrawal refused by the rules still has result Ok and says why in its
                // status, so only store errors and a negative balance count as failures.
                if (out.result != R::Ok || out.balance < 0) ++failed;
                paid[tier] += out.status == WithdrawStatus::Paid;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failed, 0);
    int64_t paidOut = 0;
    int tiersPaid = 0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(paid[k], 1) << "tier " << tiers[k].id << " paid once at most";
        paidOut += paid[k] * tiers[k].cash;
        tiersPaid += paid[k];
    }
    EXPECT_GE(tiersPaid, 1);
    ASSERT_EQ(store.Find(id, account), R::Ok);
    // Money only moves from balance to payments. If the tiers of 100 and 150 are paid, the balance
    // must be 70 and totalPay 250.
    EXPECT_EQ(account.totalCash, THREADS * RAISES - paidOut);
    EXPECT_GE(account.totalCash, 0);
    EXPECT_EQ(account.totalPay, paidOut);
    std::vector<WithdrawalRecord> records;
    ASSERT_EQ(store.Records(id, records), R::Ok);
    // Each payment leaves one record, and the many refused requests leave none.
    EXPECT_EQ(records.size(), static_cast<size_t>(tiersPaid));
}

// A forged client could upload any balance (within the million-fen cap) and any number of videos.
TEST(GameServerStore, BalanceGrowthAndVideosAreBoundedPerDay) {
    AccountStore store;
    ASSERT_TRUE(store.Open(":memory:"));
    DailyLimits limits;
    limits.cash = 500;
    limits.videos = 3;
    store.SetDailyLimits(limits);
    const int32_t id = *store.Login(0, 105, "default", 10);
    using R = AccountStore::Result;
    struct Step {
        int64_t day;
        int64_t totalCash;
        bool add;
        R result;
        int64_t balance;  // afterwards
    };
    // Growth adds up over the day and is not given back when the balance falls. The first 400
    // count; 600 or 401 + 100 would pass 500; the fall to 100 counts nothing; the rise to 200 adds
    // 100 and uses up the 500. On day 11 going from 200 to 700 uses a whole new allowance.
    const Step steps[] = {
        {10, 400, false, R::Ok, 400},
        {10, 600, false, R::OverDailyLimit, 400},  // 200 more would make 600 in a day
        {10, 101, true, R::OverDailyLimit, 400},
        {10, 100, false, R::Ok, 100},  // lower (a withdrawal): nothing counts
        {10, 200, false, R::Ok, 200},  // 500 grown today: the whole allowance
        {10, 201, false, R::OverDailyLimit, 200},
        {11, 700, false, R::Ok, 700},  // a new day, a new allowance
        {11, 1, true, R::OverDailyLimit, 700},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.day) + ": " + std::to_string(s.totalCash));
        EXPECT_EQ(store.Upload(id, {{"totalcash", s.totalCash}}, s.add, s.day), s.result);
        Account account;
        // Checked after every step, so a refused upload must also leave the balance as the step
        // before left it.
        ASSERT_EQ(store.Find(id, account), R::Ok);
        EXPECT_EQ(account.totalCash, s.balance);
    }
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store.AddVideo(id, 10), R::Ok);
    // The fourth video of the day is refused and not counted, which is why the total below is 4
    // after five calls.
    EXPECT_EQ(store.AddVideo(id, 10), R::OverDailyLimit);
    EXPECT_EQ(store.AddVideo(id, 11), R::Ok);
    Account account;
    ASSERT_EQ(store.Find(id, account), R::Ok);
    EXPECT_EQ(account.videoNum, 4);
}

// What the reward configuration can pay in a day: envelopes of at most the largest tier's maximum for
// the online and start-of-game videos and every refresh video, half of one per revival, the first gift.
TEST(GameServerStore, DailyLimitsFollowTheRewardConfiguration) {
    // A day has 86400 seconds, so an interval of 90 gives 960 refresh videos and 960 revivals. The
    // second case takes maxA, since the largest maximum decides and not the last: 200 + 300 · 4 +
    // 150 · 2 = 1700 fen. In the third, missing counts fall back to 10 and 5, and intervals of
    // zero or less count as one second.
    const struct {
        const char* rewards;
        const char* settings;
        int64_t cash, videos;
    } cases[] = {
        {R"({"redEnvelopeConfig":{"maxA":30,"maxB":60,"maxC":100,"dailyMax":10,"refreshLimitMax":5,
             "refreshLimitInterval":90}})",
         R"({"reliveLimit":{"gameTime":90}})", 200 + 100 * (10 + 5 + 960) + 50 * 960, 10 + 5 + 960 + 960},
        {R"({"redEnvelopeConfig":{"maxA":300,"maxB":20,"maxC":10,"dailyMax":2,"refreshLimitMax":1,
             "refreshLimitInterval":86400}})",
         R"({"reliveLimit":{"gameTime":43200}})", 200 + 300 * (2 + 1 + 1) + 150 * 2, 2 + 2 + 2},
        {R"({"redEnvelopeConfig":{"maxC":100,"refreshLimitInterval":0}})",
         R"({"reliveLimit":{"gameTime":-5}})", 200 + 100 * (10 + 5 + 86400) + 50 * 86400,
         10 + 5 + 86400 + 86400},  // never "unbounded"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewards);
        const DailyLimits limits =
            DailyLimits::FromRewardConfig(*engine::ParseJson(c.rewards), *engine::ParseJson(c.settings));
        EXPECT_EQ(limits.cash, c.cash);
        EXPECT_EQ(limits.videos, c.videos);
    }
}

// --- the server over loopback --------------------------------------------------------------------

constexpr int32_t kEncryptKey = 5821;
// Both keys are named from the game's side: the encrypt key scrambles requests, and this one
// unscrambles answers. The server takes the pair in the same order and uses each for the opposite
// direction.
constexpr int32_t kDecryptKey = 3907;
constexpr const char* kPackage = "com.vex.blockpuzzle";
// 2024-03-01 12:00:00 UTC; the fixture runs in UTC so insertTime reads back exactly.
constexpr std::time_t kNoon = 1709294400;

// Each tier is built to meet one refusal for a fresh player with a balance of about 200: 2 lacks
// login days, 3 videos, 4 score, 5 balance, and 6 runs out of budget after one payment of 40. Tier
// 1 can be paid, and is refused when asked for again.
const char* const kTestTiers = R"({
  "1": {"cash": 30, "logindaylimit": 1, "videonumlimiit": 0, "levellimit": 0},
  "2": {"cash": 50, "logindaylimit": 2, "videonumlimiit": 0, "levellimit": 0},
  "3": {"cash": 50, "logindaylimit": 1, "videonumlimiit": 3, "levellimit": 0},
  "4": {"cash": 50, "logindaylimit": 1, "videonumlimiit": 0, "levellimit": 1000},
  "5": {"cash": 5000, "logindaylimit": 1, "videonumlimiit": 0, "levellimit": 0},
  "6": {"cash": 40, "logindaylimit": 1, "videonumlimiit": 0, "levellimit": 0, "budget": 50}
})";

// Sends a request as the game does: compact text, scrambled, POSTed as octet-stream; unscrambles the answer.
std::optional<Json> Call(httplib::Client& client, const Json& request, int32_t encryptKey = kEncryptKey,
                         int32_t decryptKey = kDecryptKey) {
    // The scrambled body can hold any byte, zeros included, so it is passed on as a string built
    // from the range and not as a C string.
    const std::vector<uint8_t> body = RqCodec::Encrypt(engine::DumpJson(request), encryptKey);
    const auto result = client.Post("/", std::string(body.begin(), body.end()), "application/octet-stream");
    // A failed connection, a status other than 200, an answer that does not unscramble and one
    // that is not JSON all come back as none, so a caller cannot tell them apart.
    if (!result || result->status != 200) return std::nullopt;
    const auto text = RqCodec::Decrypt(result->body, decryptKey);
    return text ? engine::ParseJson(*text) : std::nullopt;
}

// Runs a real GameServer on a free loopback port, in a thread of its own, over an account file in
// a temporary folder. Every test gets a fresh store, server and log. Requests go through the
// helpers and are scrambled like the game's, and the dispatcher takes its time from `now`, so a
// test moves to another day by changing that.
class GameServerWire : public ::testing::Test {
protected:
    void SetUp() override {
        // The time zone belongs to the whole process, and tzset makes the C library take it over
        // before any time is formatted.
        setenv("TZ", "UTC", 1);
        tzset();
        ASSERT_TRUE(_folder.Made());
        ASSERT_TRUE(_store.Open(_folder.PathOf("accounts.db")));
        std::string error;
        auto tiers = WithdrawTiers::FromJson(*engine::ParseJson(kTestTiers), error);
        ASSERT_TRUE(tiers) << error;
        // Moved into the member before the dispatcher is built from it.
        _tiers = std::move(*tiers);
        // By position these are the values served as late, realname and adid.
        CustomValues custom{1, 2, Json("abc")};
        _dispatcher =
            std::make_unique<RequestDispatcher>(_store, _tiers, custom, [this] { return now.load(); });
        // The log callback runs on the server's side while the test may be reading, hence the
        // lock. It copies each line, since a string_view need not outlive the call.
        _server = std::make_unique<GameServer>(*_dispatcher, kEncryptKey, kDecryptKey,
                                               [this](std::string_view line) {
                                                   std::lock_guard lock(_logMutex);
                                                   _log.emplace_back(line);
                                               });
        // Port 0 lets the system pick a free port, so tests can run side by side. Binding comes
        // before the thread starts: if it fails, set-up ends with no thread for TearDown to join.
        port = _server->Bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        _thread = std::thread([this] { _server->Listen(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", port);
        // Each request of the shared client gets its own connection, so a test does not depend on
        // one left over from the request before.
        client->set_keep_alive(false);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, when the thread may never
        // have started.
        if (_thread.joinable()) {
            // Has to come before the join, because the thread stays in Listen until the server is
            // stopped. Destroying the thread unjoined would end the process.
            _server->Stop();
            _thread.join();
        }
    }

    // On a missing answer this records a failure and returns an empty object, so the callers'
    // value(key, default) falls back to its default instead of throwing.
    Json Ask(const Json& request) {
        auto answer = Call(*client, request);
        EXPECT_TRUE(answer && answer->is_object()) << engine::DumpJson(request);
        return answer.value_or(Json::object());
    }
    // Id 0 asks for a new account. -1 stands for an answer without an id, which no test accepts as
    // one.
    int32_t Login(int32_t playerId = 0) {
        return Ask({{"action", "login"}, {"playerid", playerId}, {"version", 105}, {"channel", "default"}})
            .value("playerid", -1);
    }
    // Returns the id to go on with, which is another player's when the WeChat account was already
    // bound elsewhere.
    int32_t Bind(int32_t playerId, const std::string& openId) {
        return Ask({{"action", "bindopenid"}, {"playerid", playerId}, {"openid", openId}})
            .value("oldplayerid", -1);
    }
    // The values travel as JSON text inside the string "info", not as a nested object. The server
    // therefore parses twice, and the inner text can be invalid by itself.
    Json Upload(int32_t playerId, const Json& values, bool add = false) {
        return Ask({{"action", "updateplayerdata"},
                    {"playerid", playerId},
                    {"type", add ? "add" : "replace"},
                    {"info", engine::DumpJson(values)}});
    }
    Json PlayerData(int32_t playerId) {
        const Json keys = Json::array({"openid", "totalcash", "totalpay", "loginday", "continuousloginday",
                                       "videonum", "maxlevel", "withdrawalrecord"});
        return Ask({{"action", "getplayerdata"}, {"playerid", playerId}, {"info", engine::DumpJson(keys)}});
    }
    // Static and apart from Withdraw, so that threads with a client of their own can send the same
    // request without Ask and the shared client.
    static Json WithdrawRequest(int32_t playerId, const std::string& openId, int32_t degree) {
        return {{"action", "withdraw"}, {"playerid", playerId},    {"type", "cash"},
                {"openid", openId},     {"packagename", kPackage}, {"degree", degree}};
    }
    Json Withdraw(int32_t playerId, const std::string& openId, int32_t degree) {
        return Ask(WithdrawRequest(playerId, openId, degree));
    }
    // Set before the requests it is meant for (the store reads it under its lock).
    void LimitPerDay(int64_t cash, int64_t videos) {
        DailyLimits limits;
        limits.cash = cash;
        limits.videos = videos;
        _store.SetDailyLimits(limits);
    }
    // Returns a copy made under the lock, so a test can go through the lines while the server
    // still writes.
    std::vector<std::string> LogLines() {
        std::lock_guard lock(_logMutex);
        return _log;
    }

    // Atomic because the server reads the clock while handling requests and the test changes it
    // from its own thread.
    std::atomic<std::time_t> now{kNoon};
    int port = 0;
    std::unique_ptr<httplib::Client> client;

private:
    // The order of these members matters. They are destroyed from the bottom up, so the server
    // goes before the dispatcher it was built on, and the store before the folder that holds its
    // file.
    testsupport::TempFolder _folder{"game-server"};
    AccountStore _store;
    WithdrawTiers _tiers;
    std::unique_ptr<RequestDispatcher> _dispatcher;
    std::unique_ptr<GameServer> _server;
    std::thread _thread;
    std::mutex _logMutex;
    std::vector<std::string> _log;
};

TEST_F(GameServerWire, LoginAssignsIdsAndBindAnswersTheIdToUse) {
    const int32_t first = Login();
    EXPECT_GT(first, 0);
    EXPECT_EQ(Login(first), first) << "a known id stays";
    const int32_t second = Login(0);
    EXPECT_NE(second, first);
    const int32_t stray = Login(424242);
    EXPECT_TRUE(stray != 424242 && stray != first && stray != second)
        << "an id never handed out gets a new account";

    EXPECT_EQ(Bind(first, "wx_first"), first) << "an unbound account takes the WeChat account";
    // Binding the same pair again changes nothing and gives the same answer, so the game can
    // repeat it.
    EXPECT_EQ(Bind(first, "wx_first"), first);
    EXPECT_EQ(Bind(second, "wx_first"), first) << "a returning player gets the old account back";
    // The first account keeps its own WeChat account. The unknown one gets a new player id rather
    // than replacing the binding.
    const int32_t other = Bind(first, "wx_other");
    EXPECT_TRUE(other != first && other > 0)
        << "another WeChat account on a bound account gets its own account";
    // No player id is needed here, since the WeChat account alone finds the player.
    EXPECT_EQ(Bind(0, "wx_other"), other);
    EXPECT_EQ(PlayerData(first)["data"]["openid"], "") << "a player id does not give the WeChat id away";
}

TEST_F(GameServerWire, PlayerDataRoundTripsWithReplaceAddAndVideos) {
    const int32_t id = Login();
    EXPECT_EQ(Upload(id, {{"maxlevel", 500}, {"totalcash", 230}}), Json({{"ec", 0}}));
    EXPECT_EQ(Upload(id, {{"maxlevel", 20}}, /*add=*/true), Json({{"ec", 0}}));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Ask({{"action", "updateplayerdata"}, {"playerid", id}, {"event", "videonum"}}),
                  Json({{"ec", 0}}));
    // One day of 86400 seconds further, so the login below counts as the second in a row.
    now = kNoon + 86400;
    Login(id);

    // Requests the server must refuse without touching the account.
    struct Case {
        Json request;
        int32_t ec;
    };
    // Code 1 means the request itself is malformed, 2 that the player is unknown, 3 that a
    // well-formed request is against the rules. A balance of 2.5 is therefore 1, as it is no
    // integer, while -1 is an integer out of range and gives 3.
    const Case refused[] = {
        {{{"action", "updateplayerdata"},
          {"playerid", id},
          {"type", "replace"},
          {"info", R"({"totalpay":5})"}},
         3},
        {{{"action", "updateplayerdata"},
          {"playerid", id},
          {"type", "replace"},
          {"info", R"({"totalcash":-1})"}},
         3},
        {{{"action", "updateplayerdata"},
          {"playerid", id},
          {"type", "replace"},
          {"info", R"({"totalcash":2.5})"}},
         1},
        {{{"action", "updateplayerdata"},
          {"playerid", id},
          {"type", "replace"},
          {"info", R"({"totalcash":"9"})"}},
         1},
        {{{"action", "updateplayerdata"}, {"playerid", id}, {"type", "replace"}, {"info", "not json"}}, 1},
        {{{"action", "updateplayerdata"}, {"playerid", id}, {"type", "replace"}, {"info", R"([1])"}}, 1},
        {{{"action", "updateplayerdata"}, {"playerid", id}, {"type", "set"}, {"info", R"({"maxlevel":1})"}},
         1},
        {{{"action", "updateplayerdata"}, {"playerid", id}, {"event", "coins"}}, 1},
        {{{"action", "updateplayerdata"}, {"playerid", 999}, {"event", "videonum"}}, 2},
        {{{"action", "updateplayerdata"}, {"playerid", std::to_string(id)}, {"event", "videonum"}}, 1},
        {{{"action", "updateplayerdata"}, {"playerid", -1}, {"event", "videonum"}}, 1},
        {{{"action", "getplayerdata"}, {"playerid", id}, {"info", R"({"a":1})"}}, 1},
        {{{"action", "getplayerdata"}, {"playerid", 999}, {"info", "[]"}}, 2},
        {{{"action", "login"}, {"playerid", id}, {"version", "105"}, {"channel", "default"}}, 1},
        {{{"action", "bindopenid"}, {"playerid", id}, {"openid", ""}}, 1},
        {{{"action", "bindopenid"}, {"playerid", id}, {"openid", "wx\n1"}}, 1},
        {{{"action", "bindopenid"}, {"playerid", id}, {"openid", std::string(200, 'w')}}, 1},
        {{{"action", "coins"}, {"playerid", id}}, 1},
        {{{"playerid", id}}, 1},
    };
    // -99 is no code the server is expected to send, so an answer without "ec" fails instead of
    // passing as some error.
    for (const Case& c : refused)
        EXPECT_EQ(Ask(c.request).value("ec", -99), c.ec) << engine::DumpJson(c.request);

    // Only the accepted requests show: 500 + 20 gives 520, two videos, two login days. The
    // withdrawal record has six zeros, one for each tier of kTestTiers.
    const Json expected = {{"ec", 0},
                           {"data",
                            {{"openid", ""},
                             {"totalcash", 230},
                             {"totalpay", 0},
                             {"loginday", 2},
                             {"continuousloginday", 2},
                             {"videonum", 2},
                             {"maxlevel", 520},
                             {"withdrawalrecord", {{"cash", {0, 0, 0, 0, 0, 0}}}}}}};
    EXPECT_EQ(PlayerData(id), expected);
}

TEST_F(GameServerWire, WithdrawalsAreCheckedAgainstTheServersOwnRecords) {
    const int32_t id = Login();
    ASSERT_EQ(Bind(id, "wx_player"), id);
    const int32_t stranger = Login();
    ASSERT_EQ(Bind(stranger, "wx_stranger"), stranger);
    Upload(id, {{"totalcash", 230}});

    EXPECT_EQ(Withdraw(id, "wx_stranger", 1).value("ec", -99), 3)
        << "the payout goes to the account's own WeChat";
    EXPECT_EQ(Withdraw(id, "wx_player", 99).value("ec", -99), 1) << "no such tier";
    EXPECT_EQ(Withdraw(999, "wx_player", 1).value("ec", -99), 2);

    // Tier 1 costs 30, so 230 becomes 200, the balance that all the refusals below must leave
    // alone.
    const Json paid = Withdraw(id, "wx_player", 1);
    EXPECT_EQ(paid.value("ec", -99), 0);
    EXPECT_EQ(paid.value("status", -99), 0);
    EXPECT_EQ(paid.value("totalcash", -99), 200);
    EXPECT_FALSE(paid.value("orderid", "").empty());
    // The stranger takes 40 of tier 6's budget of 50, so the player's 40 would go beyond it.
    Upload(stranger, {{"totalcash", 100}});
    EXPECT_EQ(Withdraw(stranger, "wx_stranger", 6).value("status", -99), 0);

    struct Case {
        int32_t degree;
        int32_t status;
    };
    // The statuses follow the order of the rules: taken, login days, videos, score, balance,
    // budget. Tier 6 would be affordable with 200, but 40 already paid plus 40 is more than its
    // budget of 50.
    const Case refusals[] = {{1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5}, {6, -6}};
    for (const Case& c : refusals) {
        const Json answer = Withdraw(id, "wx_player", c.degree);
        EXPECT_EQ(answer.value("ec", -99), 0) << c.degree << ": a refusal is an answer the game toasts";
        EXPECT_EQ(answer.value("status", -99), c.status) << c.degree;
        EXPECT_EQ(answer.value("totalcash", -99), 200) << c.degree;
    }
    // A forged upload of the balance never reaches past the server's limit.
    EXPECT_EQ(Upload(id, {{"totalcash", 1'000'000'000}}).value("ec", -99), 3);
    // Tier 5 costs 5000. Had the refused upload left anything behind, this would be paid.
    EXPECT_EQ(Withdraw(id, "wx_player", 5).value("status", -99), -5);

    EXPECT_EQ(
        Ask({{"action", "withdrawrecord"}, {"playerid", id}}),
        Json({{"ec", 0},
              {"data",
               {{{"cash", 0.3}, {"insertTime", "2024-03-01 12:00:00"}, {"status", 0}, {"type", "cash"}}}}}));
    // 30 fen moved from balance to payments. The record reads 0.3 for them, as it gives the amount
    // in hundreds of fen.
    const Json data = PlayerData(id)["data"];
    EXPECT_EQ(data["totalcash"], 200);
    EXPECT_EQ(data["totalpay"], 30);
    // One place for each tier, counted for this player only: tier 6 stays 0 although the stranger
    // was paid from it.
    EXPECT_EQ(data["withdrawalrecord"], Json({{"cash", {1, 0, 0, 0, 0, 0}}}));

    // Every WeChat id of this test begins with "wx_", so one search covers them all: none may
    // reach the log, from payments or from refusals.
    for (const std::string& line : LogLines()) EXPECT_EQ(line.find("wx_"), std::string::npos) << line;
}

TEST_F(GameServerWire, SimultaneousWithdrawalsOfOneTierPayOnce) {
    const int32_t id = Login();
    ASSERT_EQ(Bind(id, "wx_player"), id);
    Upload(id, {{"totalcash", 230}});
    std::atomic<int> paid{0}, taken{0};
    std::vector<std::thread> players;
    for (int i = 0; i < 8; ++i)
        players.emplace_back([&] {
            // A client for each thread, so the eight requests arrive over separate connections
            // instead of taking turns on one.
            httplib::Client own("127.0.0.1", port);
            own.set_keep_alive(false);
            const int32_t status =
                Call(own, WithdrawRequest(id, "wx_player", 1)).value_or(Json::object()).value("status", -99);
            // Any other status, or the -99 for no answer, is counted nowhere, so the totals of 1
            // and 7 also prove that all eight were answered.
            if (status == 0)
                ++paid;
            else if (status == -1)
                ++taken;
        });
    for (std::thread& t : players) t.join();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(taken, 7);
    EXPECT_EQ(PlayerData(id)["data"]["totalcash"], 200);
}

// The library closed every connection after its fifth request by default, so clients kept opening new
// ones. Many requests on one kept-alive connection are all answered on it.
TEST_F(GameServerWire, AKeptAliveConnectionServesManyRequests) {
    // A plain socket, because an HTTP client could open a new connection when the old one is
    // closed and so hide what this test looks for.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const std::vector<uint8_t> body =
        RqCodec::Encrypt(R"({"action":"getLate","packagename":"p","channel":"c","version":1})", kEncryptKey);
    const std::string request =
        "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
        std::string(body.begin(), body.end());
    constexpr int REQUESTS = 50;
    int answered = 0;
    // Kept across the rounds, since one read may return bytes beyond the present answer.
    std::string in;
    for (int i = 0; i < REQUESTS; ++i) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error return. Without it
        // SIGPIPE would end the test program.
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(request.size()));
        // One whole answer: its head, then as many bytes as it says.
        size_t end = std::string::npos, length = 0;
        // Reads on until the blank line is found and the body is complete. The 4 is the length of
        // that blank line's "\r\n\r\n", and until the head is in, the length is still 0.
        while (end == std::string::npos || in.size() < end + 4 + length) {
            char buffer[4096];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            in.append(buffer, static_cast<size_t>(n));
            end = in.find("\r\n\r\n");
            const size_t at = in.find("Content-Length: ");
            // 16 is the length of "Content-Length: ". The position must lie before the end of the
            // head, so the same words in a body, or no such header at all (npos), are ignored.
            if (end != std::string::npos && at < end) length = std::stoul(in.substr(at + 16));
        }
        // The connection ended in the middle of an answer. Leaving the loop keeps `answered`
        // short, and the check after it fails.
        if (end == std::string::npos || in.size() < end + 4 + length) break;
        const std::string head = in.substr(0, end);
        EXPECT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
        EXPECT_EQ(head.find("Connection: close"), std::string::npos)
            << "closed after " << i + 1 << " requests";
        // Removes exactly this answer, so the next search starts at the head of the following one.
        in.erase(0, end + 4 + length);
        ++answered;
    }
    close(fd);
    EXPECT_EQ(answered, REQUESTS);
}

TEST_F(GameServerWire, TiersAndCustomValuesAreServed) {
    const Json tiers = Ask({{"action", "getWithdrawConfig"}, {"playerid", 0}, {"packagename", kPackage}});
    EXPECT_EQ(tiers.value("ec", -99), 0);
    std::vector<std::string> ids;
    // Collects the ids in the order of the answer, so the comparison covers order as well as
    // presence.
    for (auto it = tiers["withdrawConfig"].begin(); it != tiers["withdrawConfig"].end(); ++it)
        ids.push_back(it.key());
    EXPECT_EQ(ids, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(tiers["withdrawConfig"]["6"],
              Json({{"cash", 40}, {"logindaylimit", 1}, {"videonumlimiit", 0}, {"levellimit", 0}}))
        << "the budget stays on the server";

    const Json custom = {{"packagename", kPackage}, {"channel", "default"}, {"version", 105}};
    Json late = custom, adId = custom;
    late["action"] = "getLate";
    adId["action"] = "getAdId";
    // These come from the CustomValues given to the dispatcher in SetUp, and no player id is sent
    // for them.
    EXPECT_EQ(Ask(late), Json({{"ec", 0}, {"late", 1}, {"realname", 2}}));
    EXPECT_EQ(Ask(adId), Json({{"ec", 0}, {"adid", "abc"}}));
}

// A few hundred clients that connect and send nothing, or half a request, used to hold every worker
// for seconds. A request now gets through while they hang on: it must be answered within a client
// time-out well below the server's own read time-out, which is what a queued request would wait.
TEST_F(GameServerWire, IdleAndHalfSentConnectionsDoNotHoldUpARequest) {
    constexpr int IDLE = 300;
    std::vector<int> sockets;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < IDLE; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockets.push_back(fd);
        ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // Every second connection announces 100 bytes and sends 4, so the server waits in the
        // middle of a body. The others never send a byte.
        if (i % 2 == 1) {
            const std::string half = "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 100\r\n\r\n[1,2";
            ASSERT_EQ(send(fd, half.data(), half.size(), MSG_NOSIGNAL), static_cast<ssize_t>(half.size()));
        }
    }
    httplib::Client prompt("127.0.0.1", port);
    prompt.set_keep_alive(false);
    // Whole-number division, so READ_TIMEOUT_SECONDS has to stay at 2 or more for this to be a
    // time-out at all.
    prompt.set_connection_timeout(GameServer::READ_TIMEOUT_SECONDS / 2, 0);
    prompt.set_read_timeout(GameServer::READ_TIMEOUT_SECONDS / 2, 0);
    const auto answer =
        Call(prompt, {{"action", "login"}, {"playerid", 0}, {"version", 105}, {"channel", "default"}});
    // Closed only after the answer is in, so the idle connections were open for the whole request,
    // and before the fatal check, so a failure leaves none behind.
    for (const int fd : sockets) close(fd);
    ASSERT_TRUE(answer) << "no answer within the client's time-out";
    EXPECT_EQ(answer->value("ec", -1), 0);
}

TEST_F(GameServerWire, UploadsPastTheDailyLimitAreRefusedAndLogged) {
    LimitPerDay(300, 1);
    const int32_t id = Login();
    EXPECT_EQ(Upload(id, {{"totalcash", 300}}), Json({{"ec", 0}}));
    // The 300 before used up the day's allowance, so adding a single fen is already too much.
    EXPECT_EQ(Upload(id, {{"totalcash", 1}}, /*add=*/true), Json({{"ec", RequestDispatcher::EC_REFUSED}}));
    const Json video = {{"action", "updateplayerdata"}, {"playerid", id}, {"event", "videonum"}};
    EXPECT_EQ(Ask(video), Json({{"ec", 0}}));
    EXPECT_EQ(Ask(video), Json({{"ec", RequestDispatcher::EC_REFUSED}}));
    EXPECT_EQ(PlayerData(id)["data"]["totalcash"], 300);
    EXPECT_EQ(PlayerData(id)["data"]["videonum"], 1);
    int refusals = 0;
    for (const std::string& line : LogLines())
        refusals += line.find("past the daily limit") != std::string::npos;
    // One line for the balance and one for the second video. The accepted uploads must not write
    // one.
    EXPECT_EQ(refusals, 2);
}

TEST_F(GameServerWire, BodiesThatAreNotRequestsGetAnError) {
    EXPECT_EQ(Call(*client, Json::array({1, 2})), Json({{"ec", 1}}));
    EXPECT_EQ(Call(*client, {{"action", "login"}}, kEncryptKey + 1), Json({{"ec", 1}}))
        << "scrambled with another key";
    // Posted directly, since Call sends the text of a JSON value and that is never empty. The
    // error still comes as a normal scrambled answer.
    const auto empty = client->Post("/", "", "application/octet-stream");
    ASSERT_TRUE(empty);
    EXPECT_EQ(RqCodec::Decrypt(empty->body, kDecryptKey), std::optional<std::string>(R"({"ec":1})"));
    // Nested past any real request (within the body limit): refused before anything recurses over it.
    const std::vector<uint8_t> deep =
        RqCodec::Encrypt(std::string(30'000, '[') + std::string(30'000, ']'), kEncryptKey);
    const auto nested = client->Post("/", std::string(deep.begin(), deep.end()), "application/octet-stream");
    ASSERT_TRUE(nested);
    EXPECT_EQ(RqCodec::Decrypt(nested->body, kDecryptKey), std::optional<std::string>(R"({"ec":1})"));
    // One byte past the limit. This is refused with a plain HTTP status, so there is no scrambled
    // answer to read.
    const auto huge =
        client->Post("/", std::string(GameServer::MAX_BODY + 1, 'x'), "application/octet-stream");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
}

// --- the binary ----------------------------------------------------------------------------------

// game_server run with its default configuration (the game's own asset) and stopped by a signal.
TEST(GameServerBinary, ListensOnAFreePortWithTheGamesKeysAndStopsOnASignal) {
    std::ifstream asset(BLOCKPUZZLE_SOURCE_ASSETS "/config/ConstantSetting.json");
    std::stringstream text;
    text << asset.rdbuf();
    // A missing file, section or key ends as 0 through these defaults and is caught by the two
    // checks below.
    const Json server =
        engine::ParseJson(text.str()).value_or(Json::object()).value("server", Json::object());
    const int32_t encryptKey = server.value("encryptKey", 0), decryptKey = server.value("decryptKey", 0);
    EXPECT_NE(Low8(encryptKey), 0);
    // With a low byte of 0 the first character of every answer would go out unscrambled, because
    // its mask is the key alone.
    EXPECT_NE(Low8(decryptKey), 0);

    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testsupport::TempFolder folder("game-server-bin");
        const std::string db = folder.PathOf("accounts.db"), err = folder.PathOf("stderr.txt");
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Standard error goes to a file instead of a second pipe, which would have to be emptied
        // while the server runs or it could fill up and block it.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        std::vector<std::string> args = {GAME_SERVER, "--port", "0", "--db", db};
        std::vector<char*> argv;
        // The pointers lead into the strings of `args`, so that vector must stay alive and
        // unchanged until the process is started. The list has to end with a null pointer.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, GAME_SERVER, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up its copy of the writing end. Otherwise a server that dies before
        // printing would leave fgets waiting for an end of file that never comes.
        close(out[1]);

        // The first line is written once the port is bound, so reading it is the wait.
        FILE* stdoutOfServer = fdopen(out[0], "r");
        char line[128] = {};
        const bool gotLine = std::fgets(line, sizeof line, stdoutOfServer) != nullptr;
        int port = 0;
        int32_t playerId = 0;
        const bool parsed = gotLine && std::sscanf(line, "listening on 127.0.0.1:%d", &port) == 1 && port > 0;
        EXPECT_TRUE(parsed) << line;
        if (parsed) {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(false);
            // Uses the keys read from the asset, while the server was given none on its command
            // line. An answer that unscrambles shows that both sides took them from the same
            // place.
            const auto answer =
                Call(client, {{"action", "login"}, {"playerid", 0}, {"version", 105}, {"channel", "default"}},
                     encryptKey, decryptKey);
            EXPECT_TRUE(answer && answer->is_object());
            if (answer && answer->is_object()) {
                EXPECT_EQ(answer->value("ec", -1), 0);
                playerId = answer->value("playerid", 0);
                EXPECT_GT(playerId, 0);
            }
        }
        kill(pid, signal);
        int status = 0;
        // Waits for the exit before reading the log, so the file is complete.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Kept open until the server is gone, since writing to a pipe without a reader would raise
        // SIGPIPE in it and spoil the exit status.
        std::fclose(stdoutOfServer);
        // A process ended by the signal's default action does not count as exited, so this passes
        // only if the server handles the signal and returns 0.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        std::ifstream log(err);
        std::stringstream logText;
        logText << log.rdbuf();
        EXPECT_NE(logText.str().find("login playerid=0 -> playerid=" + std::to_string(playerId) + " ec=0"),
                  std::string::npos)
            << logText.str();
        std::string error;
        // Worked out here from the same assets and compared with what the server logged, so a
        // change to the reward configuration needs no change in this test.
        const auto limits = DailyLimits::FromAssets(BLOCKPUZZLE_SOURCE_ASSETS, error);
        ASSERT_TRUE(limits) << error;
        EXPECT_NE(logText.str().find("may grow by " + std::to_string(limits->cash) + " fen and count " +
                                     std::to_string(limits->videos) + " videos a day"),
                  std::string::npos)
            << "the daily bounds come from the game's reward configuration";
    }
}

// --- several servers on one PostgreSQL database ------------------------------------------------------


// Two server processes on one database, four withdrawals sent to each at the same moment, over several
// players: the same tier, and two tiers of which the balance covers one. Exactly one is paid each time.
TEST(PostgresGameServers, TwoProcessesPayATierOnceAndOneBalanceOnce) {
    testsupport::PostgresDatabase database;
    ASSERT_TRUE(database.Made()) << database.Error();
    testsupport::TempFolder folder("game-servers");
    ASSERT_TRUE(folder.Made());
    // Each tier fits into the balance of 100 by itself, but both together would need 140.
    std::ofstream(folder.PathOf("tiers.json")) << R"({
  "1": {"cash": 60, "logindaylimit": 1, "videonumlimiit": 0, "levellimit": 0},
  "2": {"cash": 80, "logindaylimit": 1, "videonumlimiit": 0, "levellimit": 0}
})";
    const std::vector<std::string> args = {"--encrypt-key", std::to_string(kEncryptKey),
                                           "--decrypt-key", std::to_string(kDecryptKey),
                                           "--db",          database.Url(),
                                           "--tiers",       folder.PathOf("tiers.json")};
    // Both processes get the same arguments and so the same database. They share no memory, so a
    // lock inside one of them cannot keep the other out.
    const testsupport::ServerProcess a(GAME_SERVER, args), b(GAME_SERVER, args);
    ASSERT_GT(a.port, 0);
    ASSERT_GT(b.port, 0);
    httplib::Client toA("127.0.0.1", a.port), toB("127.0.0.1", b.port);
    auto ask = [](httplib::Client& server, const Json& request) {
        return Call(server, request).value_or(Json::object());
    };
    // With two tiers either may win, leaving 40 or 20, so -1 stands for no fixed balance and skips
    // that check.
    const struct {
        const char* name;
        std::vector<int32_t> tiers;
        int64_t left;  // of the balance of 100, after the one payment
    } cases[] = {{"the same tier", {1}, 40}, {"two tiers, a balance for one", {1, 2}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new player each round, as a tier can be paid to a player just once.
        for (int round = 0; round < 5; ++round) {
            const int32_t player =
                ask(toA, {{"action", "login"}, {"playerid", 0}, {"version", 105}, {"channel", "default"}})
                    .value("playerid", -1);
            const std::string openId = "wx_" + std::to_string(player);
            // Created through one server and bound through the other, so each must see at once
            // what the other has stored.
            ASSERT_EQ(ask(toB, {{"action", "bindopenid"}, {"playerid", player}, {"openid", openId}})
                          .value("oldplayerid", -1),
                      player);
            ASSERT_EQ(ask(toA, {{"action", "updateplayerdata"},
                                {"playerid", player},
                                {"type", "replace"},
                                {"info", R"({"totalcash":100})"}})
                          .value("ec", -1),
                      0);
            constexpr int REQUESTS = 8;
            std::atomic<int> ready{0}, paid{0}, refused{0};
            std::vector<std::thread> requests;
            for (int i = 0; i < REQUESTS; ++i)
                requests.emplace_back([&, i] {
                    // Even requests go to the first server and odd ones to the second. With two
                    // tiers the tier alternates the same way, so all requests for tier 1 go to one
                    // process and all for tier 2 to the other, and the two compete for the
                    // balance.
                    httplib::Client own("127.0.0.1", i % 2 ? b.port : a.port);
                    const Json request = {{"action", "withdraw"}, {"playerid", player}, {"type", "cash"},
                                          {"openid", openId},     {"packagename", kPackage},
                                          {"degree", c.tiers[static_cast<size_t>(i) % c.tiers.size()]}};
                    // Counted once client and request are ready. Each thread then spins until all
                    // eight are here, so the requests leave as close together as possible.
                    ++ready;
                    while (ready < REQUESTS) std::this_thread::yield();
                    const int32_t status = Call(own, request).value_or(Json::object()).value("status", -99);
                    // After 60 is paid, the 40 left is too little for 80; after 80, the 20 left is
                    // too little for 60. The losing tier is thus refused with -5 and repeats of
                    // the paid one with -1. Anything else is not counted, and the sum of 7 fails.
                    if (status == 0)
                        ++paid;
                    else if (status == -1 || status == -5)  // tier taken, balance too low
                        ++refused;
                });
            for (std::thread& t : requests) t.join();
            EXPECT_EQ(paid, 1) << "round " << round;
            EXPECT_EQ(refused, REQUESTS - 1);
            const Json data = ask(toB, {{"action", "getplayerdata"},
                                        {"playerid", player},
                                        {"info", R"(["totalcash","totalpay"])"}})["data"];
            // Whichever tier won, balance and payments must still add up to the 100 uploaded.
            // Missing fields would give -2.
            EXPECT_EQ(data.value("totalcash", -1) + data.value("totalpay", -1), 100) << engine::DumpJson(data);
            if (c.left >= 0) {
                EXPECT_EQ(data.value("totalcash", -1), c.left);
            }
            const Json records =
                ask(toA, {{"action", "withdrawrecord"}, {"playerid", player}}).value("data", Json::array());
            // Two records with a correct balance would still mean that a payment was noted twice,
            // so the list is checked by itself.
            EXPECT_EQ(records.size(), 1u) << engine::DumpJson(records);
        }
    }
}

}  // namespace
