#pragma once
// Turns one request (the unscrambled JSON text) into its answer object. Every member the action
// uses is checked for type and range first; a request that fails the checks changes nothing and
// is answered {"ec":1}. Thread-safe as far as the store is; the rest is read-only.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/json.h"
#include "tools/game_server/account_store.h"
#include "tools/game_server/withdraw_tiers.h"

// What "getLate" and "getAdId" answer: values the game hands on to its plug-in.
struct CustomValues {
    int32_t late = 0;
    int32_t realName = 0;
    engine::Json adId = engine::Json::object();
};

class RequestDispatcher {
public:
    // Answer codes (`ec`); the game only logs codes other than 0.
    static constexpr int32_t EC_OK = 0;
    static constexpr int32_t EC_BAD_REQUEST =
        1;  // not an object, unknown action, a member missing or out of range
    static constexpr int32_t EC_UNKNOWN_PLAYER = 2;  // no account with that player id
    static constexpr int32_t EC_REFUSED =
        3;  // a key the server keeps itself, a value beyond its limit or the day's, another's WeChat account
    static constexpr int32_t EC_FAILED = 4;  // the store failed

    using Clock = std::function<std::time_t()>;

    struct Outcome {
        engine::Json answer;
        std::string summary;  // action, player id and result, for the request log; never the WeChat id
    };

    RequestDispatcher(AccountStore& store, const WithdrawTiers& tiers, CustomValues custom, Clock clock);

    Outcome Handle(std::string_view requestText) const;

    // The local calendar day of t as a day number (days since 1970-01-01), and its local time as
    // "YYYY-MM-DD HH:MM:SS" (a withdrawal's insertTime).
    static int64_t DayNumber(std::time_t t);
    static std::string LocalTimeText(std::time_t t);

private:
    engine::Json Login(const engine::Json& request, std::string& summary) const;
    engine::Json Bind(const engine::Json& request, std::string& summary) const;
    engine::Json PlayerData(const engine::Json& request, int32_t playerId) const;
    engine::Json UploadPlayerData(const engine::Json& request, int32_t playerId, std::string& summary) const;
    engine::Json Withdraw(const engine::Json& request, int32_t playerId, std::string& summary) const;
    engine::Json WithdrawRecord(int32_t playerId) const;

    AccountStore& _store;
    const WithdrawTiers& _tiers;
    CustomValues _custom;
    Clock _clock;
};
