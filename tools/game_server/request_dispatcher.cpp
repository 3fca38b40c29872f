#include "tools/game_server/request_dispatcher.h"
#include "engine/core/json.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using engine::Json;

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
// Lengths no honest request comes near; they keep a forged one from filling the database.
constexpr std::size_t kMaxOpenId = 128;
constexpr std::size_t kMaxName = 128;
constexpr std::size_t kMaxInfo = 4096;
constexpr std::size_t kMaxInfoMembers = 16;

const char* const kPlayerDataKeys[] = {
    "openid",   "totalcash", "totalpay",         "loginday",    "continuousloginday",
    "videonum", "maxlevel",  "withdrawalrecord", "lastversion", "channel"};

Json Code(int32_t ec) {
    return Json{{"ec", ec}};
}

int32_t CodeOf(AccountStore::Result result) {
    switch (result) {
        case AccountStore::Result::Ok:
            return RequestDispatcher::EC_OK;
        case AccountStore::Result::UnknownPlayer:
            return RequestDispatcher::EC_UNKNOWN_PLAYER;
        case AccountStore::Result::Refused:
        case AccountStore::Result::OverDailyLimit:
            return RequestDispatcher::EC_REFUSED;
        case AccountStore::Result::Failed:
            return RequestDispatcher::EC_FAILED;
    }
    return RequestDispatcher::EC_FAILED;
}

// A whole number member in min … max; fractions, texts and missing members are none.
std::optional<int64_t> Whole(const Json& object, const char* name, int64_t min, int64_t max) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(max)) return std::nullopt;
    const int64_t v = it->get<int64_t>();
    if (v < min || v > max) return std::nullopt;
    return v;
}

std::optional<int32_t> Int(const Json& object, const char* name, int64_t min = 0, int64_t max = kInt32Max) {
    const auto v = Whole(object, name, min, max);
    return v ? std::optional<int32_t>(static_cast<int32_t>(*v)) : std::nullopt;
}

// A text member of at most maxLength bytes without control characters (the parser has checked its UTF-8).
std::optional<std::string> Text(const Json& object, const char* name, std::size_t maxLength,
                                bool allowEmpty = true) {
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    const std::string& text = it->get_ref<const std::string&>();
    if (text.size() > maxLength || (!allowEmpty && text.empty())) return std::nullopt;
    if (std::any_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return std::nullopt;
    return text;
}

// A text member that holds JSON of the given kind.
std::optional<Json> Embedded(const Json& object, const char* name, Json::value_t kind) {
    const auto text = Text(object, name, kMaxInfo);
    if (!text) return std::nullopt;
    auto json = engine::ParseJson(*text);
    if (!json || json->type() != kind) return std::nullopt;
    return json;
}

// Howard Hinnant's days_from_civil: day number of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

RequestDispatcher::RequestDispatcher(AccountStore& store, const WithdrawTiers& tiers, CustomValues custom,
                                     Clock clock)
    : _store(store), _tiers(tiers), _custom(std::move(custom)), _clock(std::move(clock)) {}

int64_t RequestDispatcher::DayNumber(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string RequestDispatcher::LocalTimeText(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local));
}

RequestDispatcher::Outcome RequestDispatcher::Handle(std::string_view requestText) const {
    Outcome out;
    const std::optional<Json> parsed = engine::ParseJson(requestText);
    const std::optional<std::string> action =
        parsed && parsed->is_object() ? Text(*parsed, "action", kMaxName) : std::nullopt;
    if (!action) {
        out.summary = "(not a request)";
        out.answer = Code(EC_BAD_REQUEST);
        return out;
    }
    const Json& request = *parsed;
    out.summary = *action;
    const std::optional<int32_t> playerId = Int(request, "playerid");
    if (playerId) out.summary += " playerid=" + std::to_string(*playerId);

    const bool needsPlayer = *action != "getLate" && *action != "getAdId";
    if (needsPlayer && !playerId) {
        out.answer = Code(EC_BAD_REQUEST);
    } else if (*action == "login") {
        out.answer = Login(request, out.summary);
    } else if (*action == "bindopenid") {
        out.answer = Bind(request, out.summary);
    } else if (*action == "getplayerdata") {
        out.answer = PlayerData(request, *playerId);
    } else if (*action == "updateplayerdata") {
        out.answer = UploadPlayerData(request, *playerId, out.summary);
    } else if (*action == "withdraw") {
        out.answer = Withdraw(request, *playerId, out.summary);
    } else if (*action == "getWithdrawConfig") {
        out.answer = Text(request, "packagename", kMaxName)
                         ? Json{{"ec", EC_OK}, {"withdrawConfig", _tiers.ToAnswer()}}
                         : Code(EC_BAD_REQUEST);
    } else if (*action == "withdrawrecord") {
        out.answer = WithdrawRecord(*playerId);
    } else if (*action == "getLate" || *action == "getAdId") {
        if (!Text(request, "packagename", kMaxName) || !Text(request, "channel", kMaxName) ||
            !Int(request, "version"))
            out.answer = Code(EC_BAD_REQUEST);
        else if (*action == "getLate")
            out.answer = {{"ec", EC_OK}, {"late", _custom.late}, {"realname", _custom.realName}};
        else
            out.answer = {{"ec", EC_OK}, {"adid", _custom.adId}};
    } else {
        out.answer = Code(EC_BAD_REQUEST);
    }
    out.summary += " ec=" + std::to_string(out.answer.value("ec", EC_FAILED));
    return out;
}

Json RequestDispatcher::Login(const Json& request, std::string& summary) const {
    const auto version = Int(request, "version");
    const auto channel = Text(request, "channel", kMaxName);
    if (!version || !channel) return Code(EC_BAD_REQUEST);
    const auto id = _store.Login(*Int(request, "playerid"), *version, *channel, DayNumber(_clock()));
    if (!id) return Code(EC_FAILED);
    summary += " -> playerid=" + std::to_string(*id);
    return {{"ec", EC_OK}, {"playerid", *id}};
}

Json RequestDispatcher::Bind(const Json& request, std::string& summary) const {
    const auto openId = Text(request, "openid", kMaxOpenId, /*allowEmpty=*/false);
    if (!openId) return Code(EC_BAD_REQUEST);
    const auto id = _store.Bind(*Int(request, "playerid"), *openId, DayNumber(_clock()));
    if (!id) return Code(EC_FAILED);
    summary += " -> oldplayerid=" + std::to_string(*id);
    return {{"ec", EC_OK}, {"oldplayerid", *id}};
}

Json RequestDispatcher::PlayerData(const Json& request, int32_t playerId) const {
    // An empty text asks for everything; the game always names its keys.
    Json keys = Json::array();
    if (const auto info = Text(request, "info", kMaxInfo); info && info->empty()) {
        for (const char* key : kPlayerDataKeys) keys.push_back(key);
    } else if (auto list = Embedded(request, "info", Json::value_t::array)) {
        keys = std::move(*list);
    } else {
        return Code(EC_BAD_REQUEST);
    }
    Account account;
    std::vector<int32_t> taken;
    if (const auto r = _store.Find(playerId, account, taken); r != AccountStore::Result::Ok) return Code(CodeOf(r));

    Json data = Json::object();
    for (const Json& key : keys) {
        if (!key.is_string()) return Code(EC_BAD_REQUEST);
        const std::string& k = key.get_ref<const std::string&>();
        if (k == "openid")
            // A player id is no secret (any client can name one), so the bound WeChat id is not handed
            // out for it; the game never reads this member.
            data[k] = "";
        else if (k == "totalcash")
            data[k] = account.totalCash;
        else if (k == "totalpay")
            data[k] = account.totalPay;
        else if (k == "loginday")
            data[k] = account.loginDay;
        else if (k == "continuousloginday")
            data[k] = account.continuousLoginDay;
        else if (k == "videonum")
            data[k] = account.videoNum;
        else if (k == "maxlevel")
            data[k] = account.maxLevel;
        else if (k == "lastversion")
            data[k] = account.lastVersion;
        else if (k == "channel")
            data[k] = account.channel;
        else if (k == "withdrawalrecord") {
            // One mark per tier in the order the tiers are listed: the game's tier index.
            Json marks = Json::array();
            for (const WithdrawTier& tier : _tiers.List())
                marks.push_back(std::find(taken.begin(), taken.end(), tier.id) != taken.end() ? 1 : 0);
            data[k] = {{"cash", marks}};
        }
        // Other keys are not kept here; they are left out of the answer.
    }
    return {{"ec", EC_OK}, {"data", data}};
}

Json RequestDispatcher::UploadPlayerData(const Json& request, int32_t playerId, std::string& summary) const {
    const int64_t day = DayNumber(_clock());
    // The refusal goes into the request's log line: a client past the day's bound is worth a look.
    const auto coded = [&summary](AccountStore::Result result) {
        if (result == AccountStore::Result::OverDailyLimit) summary += " refused: past the daily limit";
        return Code(CodeOf(result));
    };
    if (request.contains("event")) {
        const auto event = Text(request, "event", kMaxName);
        if (!event || *event != "videonum") return Code(EC_BAD_REQUEST);
        return coded(_store.AddVideo(playerId, day));
    }
    const auto type = Text(request, "type", kMaxName);
    const auto info = Embedded(request, "info", Json::value_t::object);
    if (!type || (*type != "add" && *type != "replace") || !info || info->empty() ||
        info->size() > kMaxInfoMembers)
        return Code(EC_BAD_REQUEST);
    std::vector<std::pair<std::string, int64_t>> values;
    for (auto it = info->begin(); it != info->end(); ++it) {
        const auto value = Whole(*info, it.key().c_str(), kInt32Min, kInt32Max);
        if (!value) return Code(EC_BAD_REQUEST);
        values.emplace_back(it.key(), *value);
    }
    return coded(_store.Upload(playerId, values, *type == "add", day));
}

Json RequestDispatcher::Withdraw(const Json& request, int32_t playerId, std::string& summary) const {
    const auto type = Text(request, "type", kMaxName);
    const auto openId = Text(request, "openid", kMaxOpenId, /*allowEmpty=*/false);
    const auto degree = Int(request, "degree", 1);
    const WithdrawTier* tier = degree ? _tiers.Find(*degree) : nullptr;
    if (!type || *type != "cash" || !openId || !Text(request, "packagename", kMaxName) || !tier)
        return Code(EC_BAD_REQUEST);
    const std::time_t now = _clock();
    const AccountStore::WithdrawOutcome outcome =
        _store.Withdraw(playerId, *openId, *tier, LocalTimeText(now));
    if (outcome.result != AccountStore::Result::Ok) return Code(CodeOf(outcome.result));
    const auto status = static_cast<int32_t>(outcome.status);
    summary += " degree=" + std::to_string(tier->id) + " -> status=" + std::to_string(status);
    Json answer = {{"ec", EC_OK}, {"status", status}, {"totalcash", outcome.balance}};
    if (outcome.status == WithdrawStatus::Paid) answer["orderid"] = outcome.orderId;
    return answer;
}

Json RequestDispatcher::WithdrawRecord(int32_t playerId) const {
    std::vector<WithdrawalRecord> records;
    if (const auto r = _store.Records(playerId, records); r != AccountStore::Result::Ok)
        return Code(CodeOf(r));
    Json data = Json::array();
    // The record's cash is in yuan, as the record dialog shows it.
    for (const WithdrawalRecord& r : records)
        data.push_back({{"cash", static_cast<double>(r.cash) / 100.0},
                        {"insertTime", r.insertTime},
                        {"status", r.status},
                        {"type", r.type}});
    return {{"ec", EC_OK}, {"data", data}};
}
