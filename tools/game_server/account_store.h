#pragma once
// The players' accounts and withdrawals, safe to call from the server's worker threads at once, in SQLite
// (one file, one machine) or PostgreSQL (one database several server processes share); see
// AccountStorage. Every change is all or nothing and returns once it is committed; a change that reads
// what it then writes locks the player (and a withdrawal the tier) first, so a withdrawal's check and its
// payment cannot interleave with another change of that player or that tier, in this process or another.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/game_server/account_storage.h"
#include "tools/game_server/daily_limits.h"
#include "tools/game_server/withdraw_check.h"
#include "tools/game_server/withdraw_tiers.h"

struct Account {
    int32_t id = 0;
    std::string openId;  // empty until bound
    int64_t totalCash = 0;
    int64_t totalPay = 0;
    int64_t maxLevel = 0;
    int64_t videoNum = 0;
    int64_t loginDay = 0;
    int64_t continuousLoginDay = 0;
    int64_t lastVersion = 0;
    std::string channel;
};

struct WithdrawalRecord {
    int32_t tierId = 0;
    int64_t cash = 0;  // fen
    std::string insertTime;
    int32_t status = 0;  // review state, 0 = under review
    std::string type;
};

class AccountStore {
public:
    // OverDailyLimit: the upload or video would take the player past today's DailyLimits; nothing changed.
    enum class Result { Ok, UnknownPlayer, Refused, OverDailyLimit, Failed };

    // Highest balance an upload may set, in fen: far above any honest balance, it bounds what a forged
    // upload can claim.
    static constexpr int64_t MAX_BALANCE = 1'000'000;

    // Opens or creates the database: a postgresql:// URL, else a SQLite file (":memory:" for a store that
    // lives with the object); its schema is brought up to date. False (logged) on failure.
    bool Open(const std::string& address);
    // Bounds of each player's balance growth and video count per day; none until set. Call before serving.
    void SetDailyLimits(const DailyLimits& limits) {
        std::lock_guard lock(_limitsMutex);
        _limits = limits;
    }

    // The id to use: playerId when it is an account here, else a new account's. Counts `day` (a day
    // number) as a login day and keeps the version and channel. None on a storage failure.
    std::optional<int32_t> Login(int32_t playerId, int32_t version, std::string_view channel, int64_t day);
    // The id to use after a WeChat login: the account that openId is bound to; else playerId's
    // account, bound now, when it has no WeChat account yet; else a new account bound to openId.
    // The day counts as a login day of that account.
    std::optional<int32_t> Bind(int32_t playerId, std::string_view openId, int64_t day);

    Result Find(int32_t playerId, Account& account);
    // The account and the tier ids it has withdrawn, as they stood at one moment (one read); Failed or
    // UnknownPlayer leave the ids empty.
    Result Find(int32_t playerId, Account& account, std::vector<int32_t>& tierIds);
    Result Records(int32_t playerId, std::vector<WithdrawalRecord>& records);

    // Sets (or, with add, raises) the counters the game uploads: "maxlevel" and "totalcash". All or
    // nothing; Refused for another key or a result outside 0 … its limit, OverDailyLimit when the balance
    // would grow past what `day` (a day number) allows.
    Result Upload(int32_t playerId, const std::vector<std::pair<std::string, int64_t>>& values, bool add,
                  int64_t day = 0);
    // Counts one watched video; OverDailyLimit once `day` has counted its limit.
    Result AddVideo(int32_t playerId, int64_t day = 0);

    struct WithdrawOutcome {
        Result result = Result::Failed;
        WithdrawStatus status = WithdrawStatus::Paid;
        int64_t balance = 0;  // after the withdrawal, fen
        std::string orderId;
    };
    // Checks the tier against the account and, when it passes, pays it: the balance goes down, the
    // payout is recorded as under review. Refused when openId is not the account's WeChat account
    // (an account without one is bound to it, unless another account has it).
    WithdrawOutcome Withdraw(int32_t playerId, std::string_view openId, const WithdrawTier& tier,
                             std::string_view insertTime);

private:
    static bool Exists(SqlConnection& db, int32_t playerId);
    static std::optional<int32_t> OwnerOf(SqlConnection& db, std::string_view openId);
    static std::optional<int32_t> Create(SqlConnection& db, std::string_view openId);
    static bool CountLogin(SqlConnection& db, int32_t playerId, int64_t day);
    static Result Read(SqlConnection& db, int32_t playerId, Account& account);
    static Result ReadTiers(SqlConnection& db, int32_t playerId, std::vector<int32_t>& tierIds);

    // Today's balance growth and videos of the player (zero on a day not seen yet); false when storage fails.
    static bool ReadDaily(SqlConnection& db, int32_t playerId, int64_t day, int64_t& cash, int64_t& videos);
    static bool WriteDaily(SqlConnection& db, int32_t playerId, int64_t day, int64_t cash, int64_t videos);

    // Runs a change in the storage; false when it was undone or there is no storage.
    bool Run(const AccountStorage::Work& change, AccountStorage::Writes writes = AccountStorage::Writes::Many);
    // Runs a change in the storage; a result other than Ok undoes it.
    Result Change(const std::function<Result(SqlConnection&)>& change);
    // Runs a read; Failed when there was no connection to run it on.
    Result Reading(const std::function<Result(SqlConnection&)>& read);
    DailyLimits Limits();

    std::unique_ptr<AccountStorage> _storage;
    std::mutex _limitsMutex;
    DailyLimits _limits;
};
