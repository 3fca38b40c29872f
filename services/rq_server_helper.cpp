/*
 * Sends the player's requests to the game server and writes the answers into the profile and the
 * red pack data. Login registers an instance of this class as the client's listener; the login
 * answer then stores the player id and asks for player data, withdrawal tiers and withdrawal
 * records. Answers are checked member by member, so one bad value does not spoil the rest. Without
 * a client, requests do nothing; handlers skip whatever manager is absent.
 */
#include "services/rq_server_helper.h"

#include <climits>
#include <memory>

#include "engine/core/log.h"
#include "framework/game_tips.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "services/rq_server_manager.h"
#include "services/track_helper.h"
#include "engine/core/json.h"

namespace {

using engine::Json;
using VexFramework::RqServerManager;

// Points into the manager's own data, so writes change the live profile. Null when there is no
// manager.
UserGameData* Profile() {
    UserGameDataManager* manager = UserGameDataManager::Instance();
    return manager ? &manager->data : nullptr;
}

RqServerManager* Client() { return RqServerManager::Instance(); }

// Without a profile the id is 0, and requests are still sent with it.
int32_t PlayerId() {
    const UserGameData* profile = Profile();
    return profile ? profile->playerId : 0;
}

std::string OpenId() {
    const UserGameData* profile = Profile();
    return profile ? profile->openId : std::string();
}

// A member that must be a whole number; anything else is logged and left out.
std::optional<int32_t> WholeMember(const std::string& name, const Json& value) {
    const std::optional<int32_t> number = RqServerManager::WholeNumber(value);
    if (!number) engine::Log::Warning("server: member " + name + " is not a whole number; ignored");
    return number;
}

}  // namespace

void RqServerHelper::Login() {
    RqServerManager* client = Client();
    if (!client) return;
    // The listener is set before the first request, so that every answer has someone to receive
    // it.
    client->Init(std::make_shared<RqServerHelper>());
    client->RequestLogin(PlayerId());
    // Sent without waiting for the login answer, so it cannot rely on the id that answer brings.
    client->RequestCustomData();
}

void RqServerHelper::BindWechat() {
    if (RqServerManager* client = Client()) client->RequestBindWechat(PlayerId(), OpenId());
}

void RqServerHelper::GetPlayerData() {
    if (RqServerManager* client = Client()) client->RequestPlayerData(PlayerId());
}

void RqServerHelper::GetWithdrawConfig() {
    if (RqServerManager* client = Client()) client->RequestWithdrawConfig(PlayerId());
}

void RqServerHelper::GetWithdrawRecord() {
    if (RqServerManager* client = Client()) client->RequestWithdrawRecord(PlayerId());
}

void RqServerHelper::WithdrawCash(int32_t id) {
    if (RqServerManager* client = Client()) client->RequestWithdrawCash(PlayerId(), OpenId(), id);
}

// Builds an object with a single member: key "videonum" and value 3 give {"videonum":3}. isAdd is
// passed on unchanged.
void RqServerHelper::UploadUserData(std::string_view key, int32_t value, bool isAdd) {
    Json info = Json::object();
    info[std::string(key)] = value;
    if (RqServerManager* client = Client()) client->RequestUploadPlayerData(PlayerId(), engine::DumpJson(info), isAdd);
}

void RqServerHelper::UploadVideoEvent() {
    if (RqServerManager* client = Client()) client->RequestUploadVideoEvent(PlayerId());
}

void RqServerHelper::OnLogin(int32_t playerId) {
    // Must come before the requests below, since each reads the id back through PlayerId().
    if (UserGameData* profile = Profile()) profile->playerId = playerId;
    GetPlayerData();
    GetWithdrawConfig();
    GetWithdrawRecord();
}

// Binding may answer with another player id, so everything that depends on the id is fetched
// again.
void RqServerHelper::OnBindWechat(int32_t playerId) { OnLogin(playerId); }

void RqServerHelper::OnPlayerData(const Json& data) {
    UserGameData* profile = Profile();
    if (!profile || !data.is_object()) return;
    // What an honest server can send: nothing negative, and no more than a lifetime of play could reach
    // (a hundred years of login days, a hundred thousand yuan). Anything else keeps the profile's value.
    struct Member {
        const char* name;
        // A pointer to member, so one loop can check and store all the plain numbers; a new one
        // needs only a row in MEMBERS.
        int32_t UserGameData::*field;
        // The largest value accepted, itself included; the smallest is 0 for every row.
        int32_t max;
    };
    static constexpr int32_t MAX_DAYS = 36'500;
    static constexpr int32_t MAX_FEN = 10'000'000;
    static constexpr Member MEMBERS[] = {
        {"maxlevel", &UserGameData::totalScore, INT32_MAX},
        {"loginday", &UserGameData::loginDay, MAX_DAYS},
        {"totalcash", &UserGameData::totalCash, MAX_FEN},
        {"continuousloginday", &UserGameData::continuousLoginDay, MAX_DAYS},
        {"totalpay", &UserGameData::totalPay, MAX_FEN},
        {"videonum", &UserGameData::videoNum, INT32_MAX},
    };
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& name = it.key();
        const Member* member = nullptr;
        for (const Member& m : MEMBERS)
            if (name == m.name) member = &m;
        if (member) {
            // With loginday 36500 the value is stored; with 36501 or -1 it is logged and the
            // profile keeps its old number. A value that is no whole number was already logged by
            // WholeMember and is skipped by both branches.
            if (const auto value = WholeMember(name, it.value());
                value && (*value < 0 || *value > member->max))
                engine::Log::Warning("server: " + name + " of " + std::to_string(*value) +
                                     " is outside 0 … " + std::to_string(member->max) + "; ignored");
            else if (value)
                profile->*(member->field) = *value;
            continue;
        }
        if (name != "withdrawalrecord") continue;  // the other members are known and change nothing here
        // For a value that is no object, end() merely fills the variable; the next line tests
        // is_object first, so it is never dereferenced.
        const auto cash = it.value().is_object() ? it.value().find("cash") : it.value().end();
        if (!it.value().is_object() || cash == it.value().end() || !cash->is_array()) {
            engine::Log::Warning("server: withdrawalrecord has no list of marks; ignored");
            continue;
        }
        // One mark per tier slot of the profile; marks beyond its slots have no tier to belong to.
        if (cash->size() > profile->withdrawRecord.size())
            engine::Log::Warning("server: " + std::to_string(cash->size()) + " withdrawal marks for " +
                                 std::to_string(profile->withdrawRecord.size()) + " tiers; the rest are ignored");
        // Mark i belongs to slot i. Marks [1, 0, 2] set the first two slots and leave the third as
        // it was, as does a list too short to reach a slot.
        for (size_t i = 0; i < cash->size() && i < profile->withdrawRecord.size(); ++i)
            if (const auto mark = WholeMember("withdrawalrecord", (*cash)[i]);
                mark && (*mark == 0 || *mark == 1))
                profile->withdrawRecord[i] = *mark;
    }
}

// Status 0 means paid, -1 to -6 are refusals with a text of their own, and any other status shows
// no tip but still refreshes the player data. The answer names no tier, so the code relies on
// curGetLv still holding the tier that was asked for.
void RqServerHelper::OnWithdrawCash(int32_t status, int32_t balance, const std::string& /*orderId*/) {
    // The order is fixed by the status codes: entry 0 belongs to -1 and entry 5 to -6.
    static const char* const REFUSALS[] = {"超过该门槛提现次数上限!", "累计登录天数不够!", "观看视频次数不够!",
                                           "游戏等级不够!", "余额不足!", "超过该门槛提现总金额上限!"};
    VexFramework::GameTips* tips = VexFramework::GameTips::Instance();
    if (status == 0) {
        if (tips) tips->PopTips("提现成功!");
        if (balance < 0)
            engine::Log::Warning("server: a negative balance after a withdrawal; ignored");
        else if (UserGameData* profile = Profile())
            profile->totalCash = balance / 100;
        // After tier 2 is paid, 2 is reported as cashed and 3 as the current tier.
        TrackHelper::GetCash(RedPackManager::curGetLv);
        TrackHelper::CurrentCrushLv(RedPackManager::curGetLv + 1);
    } else {
        // The range test keeps the index inside the six texts: -3 gives index 2, the one about too
        // few videos watched.
        if (status <= -1 && status >= -6 && tips) tips->PopTips(REFUSALS[-status - 1]);
        // The screen marked the tier when it asked. Nothing was paid, so the server's own marks are
        // fetched at once: a refused tier must not read "withdrawn" for the rest of the run.
        GetPlayerData();
    }
}

// Takes the mark back locally instead of asking the server, which has just given no usable answer.
// curGetLv counts from 1 and the marks from 0, so tier 1 clears slot 0.
void RqServerHelper::OnWithdrawFailed() {
    if (VexFramework::GameTips* tips = VexFramework::GameTips::Instance()) tips->PopTips(WITHDRAW_FAILED_TOAST);
    // The screen marked the tier when it asked; without an answer it is not withdrawn.
    if (UserGameDataManager* profile = UserGameDataManager::Instance())
        profile->UnmarkWithdrawn(RedPackManager::curGetLv - 1);
}

void RqServerHelper::OnWithdrawConfig(const Json& data) {
    RedPackManager* redPacks = RedPackManager::Instance();
    if (!redPacks || !data.is_object()) return;
    // Cleared only after the checks above, so an unusable answer leaves the previous tiers in
    // place, while an empty object empties the list.
    redPacks->configs.clear();
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Every member is a tier, in the server's order (the withdrawal marks follow that order);
        // a tier that is not an object has all its limits at 0.
        if (!it.value().is_object()) engine::Log::Warning("server: tier " + it.key() + " is not an object");
        const Json& tier = it.value();
        // Reads one limit of this tier; a missing member or one that is no whole number counts as
        // 0.
        auto whole = [&tier](const char* name) {
            if (!tier.is_object()) return 0;
            const auto member = tier.find(name);
            return member == tier.end() ? 0 : RqServerManager::WholeNumber(*member).value_or(0);
        };
        WithdrawConfig config;
        // The tier's id is its member name in the answer, not a field inside the tier.
        config.id = it.key();
        config.cash = whole("cash");
        config.loginDayLimit = whole("logindaylimit");
        config.videoNumLimit = whole("videonumlimiit");
        config.totalScoreLimit = whole("levellimit");
        redPacks->configs.push_back(config);
    }
}

void RqServerHelper::OnWithdrawRecord(const Json& data) {
    RedPackManager* redPacks = RedPackManager::Instance();
    if (!redPacks || !data.is_array()) return;
    redPacks->recordDatas.clear();
    for (const Json& item : data) {
        WithdrawRecordData record;
        if (!item.is_object()) {
            // An item that is no object still adds a default record, so the list stays as long as
            // the answer.
            redPacks->recordDatas.push_back(record);
            continue;
        }
        // Each member is type-checked before get, which would throw on a mismatch; a member of the
        // wrong type leaves the record's default.
        if (auto m = item.find("cash"); m != item.end() && m->is_number()) record.cash = m->get<float>();
        if (auto m = item.find("insertTime"); m != item.end() && m->is_string()) record.time = m->get<std::string>();
        if (auto m = item.find("status"); m != item.end()) record.status = RqServerManager::WholeNumber(*m).value_or(0);
        if (auto m = item.find("type"); m != item.end() && m->is_string()) record.type = m->get<std::string>();
        redPacks->recordDatas.push_back(record);
    }
    // Set once the whole list is in place, for an empty list too; an answer that is no array
    // leaves both the flag and the old records untouched.
    redPacks->RecordInits = true;
}
