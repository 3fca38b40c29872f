#include "tools/game_server/account_store.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <limits>

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// A cached statement with its parameters bound, rewound when the scope ends so no read stays open.
class Query {
public:
    template <class... Args>
    Query(SqlConnection& db, std::string_view sql, const Args&... args) : _statement(db.Statement(sql)) {
        int index = 1;
        _ok = _statement && (Bind(index++, args) && ...);
    }
    ~Query() {
        if (_statement) _statement->Reset();
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // One row ready to read; false at the end or on an error (see Failed).
    bool Next() {
        if (!_ok) return false;
        const auto step = _statement->Step();
        _ok = step != SqlStatement::StepResult::Error;
        return step == SqlStatement::StepResult::Row;
    }
    // Steps to the end; false on an error.
    bool Run() { return _ok && (_ok = _statement->Run()); }
    bool Failed() const { return !_ok; }
    int64_t Int(int column) const { return _statement->ColumnInt(column); }
    std::string Text(int column) const { return _statement->ColumnText(column); }
    bool IsNull(int column) const { return _statement->ColumnIsNull(column); }

private:
    bool Bind(int index, int64_t value) { return _statement->BindInt(index, value); }
    bool Bind(int index, int32_t value) { return _statement->BindInt(index, value); }
    bool Bind(int index, std::string_view value) { return _statement->BindText(index, value); }

    SqlStatement* _statement;
    bool _ok = false;
};

// The counters an upload may touch, with their limits. Column names come from here, never from a request.
struct UploadKey {
    const char* key;
    int64_t Account::*field;
    const char* setSql;
    int64_t max;
};
constexpr UploadKey kUploadKeys[] = {
    {"maxlevel", &Account::maxLevel, "UPDATE players SET maxlevel = ?2 WHERE id = ?1", kInt32Max},
    {"totalcash", &Account::totalCash, "UPDATE players SET totalcash = ?2 WHERE id = ?1",
     AccountStore::MAX_BALANCE},
};

// A new account's id: uniform over 1 … 2^31 − 1 from the kernel's CSPRNG, so ids can be neither guessed
// nor walked (they were sequential, and an unbound account could be bound and emptied by anyone who
// counted). The kernel's bytes are fetched a few hundred at a time: a system call per account was a
// good part of a new account's time on the writer. None when the kernel gives no randomness.
std::optional<int32_t> RandomId() {
    struct Draws {
        std::array<uint32_t, 64> bits{};
        size_t next = 64;
    };
    thread_local Draws draws;
    for (;;) {
        if (draws.next == draws.bits.size()) {
            if (getrandom(draws.bits.data(), sizeof draws.bits, 0) != static_cast<ssize_t>(sizeof draws.bits)) {
                if (errno == EINTR) continue;
                return std::nullopt;
            }
            draws.next = 0;
        }
        const auto id = static_cast<int32_t>(draws.bits[draws.next++] & 0x7FFF'FFFFu);
        if (id > 0) return id;
    }
}

// Tries before giving up on a free id: with even a hundred million accounts a draw is free more than
// nine times in ten, so this many misses in a row mean something else is wrong.
constexpr int kIdAttempts = 64;

// Inserts a new account at an id drawn at random, drawing again while the id is taken; `sql` has the id as
// ?1, the rest of `args` after it, and ends in "ON CONFLICT (id) DO NOTHING". The insert itself finds whether
// the id is free, so the new account costs one look-up of the table, not two. None when storage fails or no
// free id turned up.
template <class... Args>
std::optional<int32_t> InsertAtFreeId(SqlConnection& db, std::string_view sql, const Args&... args) {
    for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
        const std::optional<int32_t> id = RandomId();
        if (!id) return std::nullopt;
        Query q(db, sql, *id, args...);
        if (!q.Run()) return std::nullopt;
        if (db.Changes() == 1) return id;
    }
    return std::nullopt;
}

}  // namespace

bool AccountStore::Open(const std::string& address) {
    _storage = AccountStorage::Open(address);
    return _storage != nullptr;
}

bool AccountStore::Exists(SqlConnection& db, int32_t playerId) {
    Query q(db, "SELECT 1 FROM players WHERE id = ?1", playerId);
    return q.Next();
}

std::optional<int32_t> AccountStore::OwnerOf(SqlConnection& db, std::string_view openId) {
    Query q(db, "SELECT id FROM players WHERE openid = ?1", openId);
    if (q.Next()) return static_cast<int32_t>(q.Int(0));
    return std::nullopt;
}

std::optional<int32_t> AccountStore::Create(SqlConnection& db, std::string_view openId) {
    // Ids handed out before stay as they are; only new accounts get drawn ids.
    if (openId.empty()) return InsertAtFreeId(db, "INSERT INTO players (id) VALUES (?1) ON CONFLICT (id) DO NOTHING");
    return InsertAtFreeId(db, "INSERT INTO players (id, openid) VALUES (?1, ?2) ON CONFLICT (id) DO NOTHING", openId);
}

bool AccountStore::ReadDaily(SqlConnection& db, int32_t playerId, int64_t day, int64_t& cash,
                             int64_t& videos) {
    cash = videos = 0;
    Query q(db, "SELECT cash, videos FROM daily WHERE playerid = ?1 AND day = ?2", playerId, day);
    if (q.Next()) {
        cash = q.Int(0);
        videos = q.Int(1);
    }
    return !q.Failed();
}

bool AccountStore::WriteDaily(SqlConnection& db, int32_t playerId, int64_t day, int64_t cash,
                              int64_t videos) {
    Query q(db,
            "INSERT INTO daily (playerid, day, cash, videos) VALUES (?1, ?2, ?3, ?4)"
            " ON CONFLICT(playerid) DO UPDATE SET"
            " day = excluded.day, cash = excluded.cash, videos = excluded.videos",
            playerId, day, cash, videos);
    return q.Run();
}

bool AccountStore::CountLogin(SqlConnection& db, int32_t playerId, int64_t day) {
    int64_t loginDay = 0, continuous = 0;
    std::optional<int64_t> lastDay;
    {
        Query q(db, "SELECT loginday, continuousloginday, lastday FROM players WHERE id = ?1", playerId);
        if (!q.Next()) return false;
        loginDay = q.Int(0);
        continuous = q.Int(1);
        if (!q.IsNull(2)) lastDay = q.Int(2);
    }
    // A day counts once; a clock set back counts nothing until it passes the last counted day again.
    if (lastDay && day <= *lastDay) return true;
    continuous = lastDay && day == *lastDay + 1 ? continuous + 1 : 1;
    ++loginDay;
    Query q(db, "UPDATE players SET loginday = ?2, continuousloginday = ?3, lastday = ?4 WHERE id = ?1",
            playerId, loginDay, continuous, day);
    return q.Run();
}

std::optional<int32_t> AccountStore::Login(int32_t playerId, int32_t version, std::string_view channel,
                                           int64_t day) {
    std::optional<int32_t> id;
    // A login without an id (a new player's first) is one INSERT; one with an id may count the day too.
    const auto writes = playerId > 0 ? AccountStorage::Writes::Many : AccountStorage::Writes::AtMostOne;
    const bool kept = Run([&](SqlConnection& db) {
        if (playerId > 0 && !db.Lock(SqlConnection::LockKind::Player, playerId)) return false;
        // An id this store never gave out (another server's, a wiped file) gets a fresh account, made in
        // one statement as it stands after its first login (what CountLogin and the update below would
        // make of it).
        if (playerId <= 0 || !Exists(db, playerId)) {
            id = InsertAtFreeId(db,
                                "INSERT INTO players (id, loginday, continuousloginday, lastday, lastversion, channel)"
                                " VALUES (?1, 1, 1, ?2, ?3, ?4) ON CONFLICT (id) DO NOTHING",
                                day, version, channel);
            return id.has_value();
        }
        id = playerId;
        if (!CountLogin(db, *id, day)) return false;
        // Left alone when unchanged: a player's every launch logs in, and a change that changes nothing
        // writes nothing to the WAL.
        Query q(db,
                "UPDATE players SET lastversion = ?2, channel = ?3 WHERE id = ?1"
                " AND (lastversion != ?2 OR channel != ?3)",
                *id, version, channel);
        return q.Run();
    }, writes);
    return kept ? id : std::nullopt;
}

std::optional<int32_t> AccountStore::Bind(int32_t playerId, std::string_view openId, int64_t day) {
    std::optional<int32_t> id;
    const bool kept = Run([&](SqlConnection& db) {
        // Another change binding the same WeChat account waits on the unique key and then fails.
        if (playerId > 0 && !db.Lock(SqlConnection::LockKind::Player, playerId)) return false;
        id = OwnerOf(db, openId);
        if (!id && playerId > 0) {
            Query q(db, "UPDATE players SET openid = ?2 WHERE id = ?1 AND openid IS NULL", playerId, openId);
            if (!q.Run()) return false;
            if (db.Changes() == 1) id = playerId;
        }
        if (!id) id = Create(db, openId);
        return id && CountLogin(db, *id, day);
    });
    return kept ? id : std::nullopt;
}

bool AccountStore::Run(const AccountStorage::Work& change, AccountStorage::Writes writes) {
    return _storage && _storage->Change(change, writes);
}

AccountStore::Result AccountStore::Reading(const std::function<Result(SqlConnection&)>& read) {
    if (!_storage) return Result::Failed;
    Result result = Result::Failed;
    _storage->Read([&](SqlConnection& db) {
        result = read(db);
        return true;
    });
    return result;
}

AccountStore::Result AccountStore::Change(const std::function<Result(SqlConnection&)>& change) {
    Result result = Result::Failed;
    const bool kept = Run([&](SqlConnection& db) {
        result = change(db);
        return result == Result::Ok;
    });
    // Ok that did not stay: its batch failed to commit.
    return !kept && result == Result::Ok ? Result::Failed : result;
}

DailyLimits AccountStore::Limits() {
    std::lock_guard lock(_limitsMutex);
    return _limits;
}

AccountStore::Result AccountStore::Read(SqlConnection& db, int32_t playerId, Account& account) {
    Query q(db,
            "SELECT id, openid, totalcash, totalpay, maxlevel, videonum, loginday, continuousloginday, "
            "lastversion, "
            "channel FROM players WHERE id = ?1",
            playerId);
    if (!q.Next()) return q.Failed() ? Result::Failed : Result::UnknownPlayer;
    account.id = static_cast<int32_t>(q.Int(0));
    account.openId = q.Text(1);
    account.totalCash = q.Int(2);
    account.totalPay = q.Int(3);
    account.maxLevel = q.Int(4);
    account.videoNum = q.Int(5);
    account.loginDay = q.Int(6);
    account.continuousLoginDay = q.Int(7);
    account.lastVersion = q.Int(8);
    account.channel = q.Text(9);
    return Result::Ok;
}

AccountStore::Result AccountStore::Find(int32_t playerId, Account& account) {
    return Reading([&](SqlConnection& db) { return Read(db, playerId, account); });
}

AccountStore::Result AccountStore::Find(int32_t playerId, Account& account, std::vector<int32_t>& tierIds) {
    tierIds.clear();
    return Reading([&](SqlConnection& db) {
        const Result found = Read(db, playerId, account);
        return found == Result::Ok ? ReadTiers(db, playerId, tierIds) : found;
    });
}

AccountStore::Result AccountStore::ReadTiers(SqlConnection& db, int32_t playerId, std::vector<int32_t>& tierIds) {
    Query q(db, "SELECT degree FROM withdrawals WHERE playerid = ?1", playerId);
    while (q.Next()) tierIds.push_back(static_cast<int32_t>(q.Int(0)));
    if (!q.Failed()) return Result::Ok;
    tierIds.clear();
    return Result::Failed;
}

AccountStore::Result AccountStore::Records(int32_t playerId, std::vector<WithdrawalRecord>& records) {
    records.clear();
    return Reading([&](SqlConnection& db) {
        if (!Exists(db, playerId)) return Result::UnknownPlayer;
        // Newest first: the record dialog lists them in the order received.
        Query q(db,
                "SELECT degree, cash, inserttime, status, type FROM withdrawals WHERE playerid = ?1 ORDER BY id "
                "DESC",
                playerId);
        while (q.Next())
            records.push_back({static_cast<int32_t>(q.Int(0)), q.Int(1), q.Text(2),
                               static_cast<int32_t>(q.Int(3)), q.Text(4)});
        return q.Failed() ? Result::Failed : Result::Ok;
    });
}

AccountStore::Result AccountStore::Upload(int32_t playerId,
                                          const std::vector<std::pair<std::string, int64_t>>& values,
                                          bool add, int64_t day) {
    const DailyLimits limits = Limits();
    return Change([&](SqlConnection& db) {
        if (!db.Lock(SqlConnection::LockKind::Player, playerId)) return Result::Failed;
        Account account;
        if (const Result r = Read(db, playerId, account); r != Result::Ok) return r;
        int64_t grownToday = 0, videosToday = 0;
        if (!ReadDaily(db, playerId, day, grownToday, videosToday)) return Result::Failed;
        const int64_t cashBefore = account.totalCash;
        for (const auto& [key, value] : values) {
            const UploadKey* known = nullptr;
            for (const UploadKey& k : kUploadKeys)
                if (key == k.key) known = &k;
            if (!known || value < -kInt32Max - 1 || value > kInt32Max) return Result::Refused;
            int64_t& current = account.*(known->field);
            // Both operands fit in 32 bits, so the sum cannot overflow 64.
            const int64_t next = add ? current + value : value;
            if (next < 0 || next > known->max) return Result::Refused;
            current = next;
            Query q(db, known->setSql, playerId, next);
            if (!q.Run()) return Result::Failed;
        }
        // Only growth counts: a balance set lower (after a withdrawal) takes nothing off today's allowance.
        if (account.totalCash > cashBefore) {
            grownToday += account.totalCash - cashBefore;
            if (grownToday > limits.cash) return Result::OverDailyLimit;
            if (!WriteDaily(db, playerId, day, grownToday, videosToday)) return Result::Failed;
        }
        return Result::Ok;
    });
}

AccountStore::Result AccountStore::AddVideo(int32_t playerId, int64_t day) {
    const DailyLimits limits = Limits();
    return Change([&](SqlConnection& db) {
        if (!db.Lock(SqlConnection::LockKind::Player, playerId)) return Result::Failed;
        if (!Exists(db, playerId)) return Result::UnknownPlayer;
        int64_t grownToday = 0, videosToday = 0;
        if (!ReadDaily(db, playerId, day, grownToday, videosToday)) return Result::Failed;
        if (videosToday >= limits.videos) return Result::OverDailyLimit;
        Query q(db, "UPDATE players SET videonum = CASE WHEN videonum < ?2 THEN videonum + 1 ELSE ?2 END WHERE id = ?1", playerId, kInt32Max);
        if (!q.Run() || !WriteDaily(db, playerId, day, grownToday, videosToday + 1)) return Result::Failed;
        return Result::Ok;
    });
}

AccountStore::WithdrawOutcome AccountStore::Withdraw(int32_t playerId, std::string_view openId,
                                                     const WithdrawTier& tier, std::string_view insertTime) {
    WithdrawOutcome out;
    const bool kept = Run([&](SqlConnection& db) {
        // The tier first, then the player, in every change that takes both: the tier's budget is shared by
        // all players, the balance and the taken tiers are the player's.
        if (!db.Lock(SqlConnection::LockKind::Tier, tier.id) ||
            !db.Lock(SqlConnection::LockKind::Player, playerId))
            return false;
        Account account;
        if (out.result = Read(db, playerId, account); out.result != Result::Ok) return false;
        out.result = Result::Refused;
        // The payout goes to the account's WeChat account; an unbound account takes this one if it is free.
        if (account.openId.empty()) {
            if (OwnerOf(db, openId)) return false;
            Query q(db, "UPDATE players SET openid = ?2 WHERE id = ?1", playerId, openId);
            if (!q.Run()) {
                out.result = Result::Failed;
                return false;
            }
        } else if (account.openId != openId) {
            return false;
        }
        out.result = Result::Failed;

        WithdrawFacts facts{
            account.totalCash, account.loginDay, account.videoNum, account.maxLevel, false, 0};
        {
            Query q(db, "SELECT 1 FROM withdrawals WHERE playerid = ?1 AND degree = ?2", playerId, tier.id);
            facts.tierTaken = q.Next();
            if (q.Failed()) return false;
        }
        {
            Query q(db, "SELECT COALESCE(SUM(cash), 0) FROM withdrawals WHERE degree = ?1", tier.id);
            if (!q.Next()) return false;
            facts.tierPaidOut = q.Int(0);
        }
        out.status = WithdrawCheck::Check(tier, facts);
        out.balance = account.totalCash;
        if (out.status == WithdrawStatus::Paid) {
            Query pay(db,
                      "UPDATE players SET totalcash = totalcash - ?2, totalpay = totalpay + ?2 WHERE id = ?1",
                      playerId, tier.cash);
            if (!pay.Run()) return false;
            Query record(db,
                         "INSERT INTO withdrawals (playerid, degree, cash, type, inserttime) VALUES (?1, ?2, "
                         "?3, ?4, ?5) RETURNING id",
                         playerId, tier.id, tier.cash, std::string_view("cash"), insertTime);
            if (!record.Next()) return false;
            char order[24];
            std::snprintf(order, sizeof order, "W%010lld", static_cast<long long>(record.Int(0)));
            out.orderId = order;
            out.balance -= tier.cash;
        }
        // A refusal may still have bound the WeChat account above, so it is kept too.
        out.result = Result::Ok;
        return true;
    });
    if (!kept && out.result == Result::Ok) {
        out.result = Result::Failed;
        out.orderId.clear();
    }
    return out;
}
