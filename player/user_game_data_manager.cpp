/*
 * Turns the stored profile and the envelope settings into answers: how many envelopes and video
 * refreshes are used or left today, how long the cool-down runs, which tiers are marked. Daily
 * counters go through DailyClock, by Read in normal use and by Peek in const methods. Counting an
 * envelope and starting the cool-down are separate calls, and OnlineValid depends on both results.
 */
#include "player/user_game_data_manager.h"

#include <algorithm>

#include "common/course_type.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "framework/daily_clock.h"
#include "player/red_envelope_config_service.h"

namespace {

const RedEnvelopeConfig& Config() { return RedEnvelopeConfigService::Instance()->redEnvelopeConfig; }

bool HasSlot(const UserGameData& profile, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < profile.withdrawRecord.size();
}

}  // namespace

// Tutorial flags are only ever padded, so a longer stored list keeps its extra entries, while the
// withdrawal marks are also cut.
void UserGameDataManager::OnAwake() {
    while (data.courseFlags.size() < static_cast<size_t>(COURSE_TYPE_COUNT)) data.courseFlags.push_back(0);
    // Older or hand-edited records may hold another count of marks; the slots are fixed.
    const size_t slots = UserGameData::WITHDRAW_TIERS;
    if (data.withdrawRecord.size() > slots)
        engine::Log::Warning("UserGameData: " + std::to_string(data.withdrawRecord.size()) +
                             " withdrawal marks stored, only the first " + std::to_string(slots) +
                             " are kept");
    data.withdrawRecord.resize(slots, 0);
}

int32_t UserGameDataManager::OnlineRedPackCount() {
    return VexFramework::DailyClock::Read(data.onlineRedPackCount, 0);
}

bool UserGameDataManager::OnlineMax() { return OnlineRedPackCount() >= Config().dailyMax; }

int32_t UserGameDataManager::OnlineLeftTime() {
    // Both ends are whole seconds, so the difference is already cut toward zero.
    const int64_t left =
        data.onlineRedPackTimeEnd.TotalSeconds() - VexFramework::DailyClock::Now().TotalSeconds();
    // Clamped in 64 bits before the cast, so the default MinValue end gives 0 and not a wrapped
    // number. With a cool-down of 300, an end 120 seconds ahead gives 120 and one 900 ahead gives
    // 300. The inner max keeps the upper bound from dropping below 0, which std::clamp requires.
    return static_cast<int32_t>(std::clamp<int64_t>(left, 0, std::max(0, Config().redPacCoolDown)));
}

bool UserGameDataManager::OnlineValid() { return !OnlineMax() && OnlineLeftTime() <= 0; }

void UserGameDataManager::CountOnlineRedPack() {
    // Reads through the method, not the field, so the daily restart comes first: a new day's first
    // envelope stores 1, not yesterday's count plus one.
    SetOnlineRedPackCount(engine::SaturatingAdd(OnlineRedPackCount(), 1));
}

void UserGameDataManager::StartOnlineCoolDown() {
    data.onlineRedPackTimeEnd =
        VexFramework::DailyClock::Now().AddSeconds(std::max(0, Config().redPacCoolDown));
}

void UserGameDataManager::AddCash(int32_t fen) {
    if (fen < 0) {
        engine::Log::Warning("UserGameData: a reward of " + std::to_string(fen) + " fen is refused");
        return;
    }
    data.totalCash = engine::SaturatingAdd(data.totalCash, fen);
}

int32_t UserGameDataManager::RefreshVideoLimit() {
    return VexFramework::DailyClock::Read(data.refreshVideoLimit, Config().refreshLimitDefault);
}

int32_t UserGameDataManager::PeekRefreshVideoLimit() const {
    return VexFramework::DailyClock::Peek(data.refreshVideoLimit, Config().refreshLimitDefault);
}

int32_t UserGameDataManager::PeekOnlineRedPackCount() const {
    return VexFramework::DailyClock::Peek(data.onlineRedPackCount, 0);
}

void UserGameDataManager::SetRefreshVideoLimit(int32_t value) {
    // Only the value is written. On a new day read the limit first, or that day's first read
    // replaces this value with the default.
    data.refreshVideoLimit.value = std::clamp(value, 0, std::max(0, Config().refreshLimitMax));
}

bool UserGameDataManager::GetWithdrawRecord(int32_t index) const {
    // Any stored number other than 1 reads as not withdrawn.
    return HasSlot(data, index) && data.withdrawRecord[static_cast<size_t>(index)] == 1;
}

bool UserGameDataManager::MarkWithdrawn(int32_t index) {
    if (!HasSlot(data, index)) return false;
    data.withdrawRecord[static_cast<size_t>(index)] = 1;
    return true;
}

bool UserGameDataManager::UnmarkWithdrawn(int32_t index) {
    if (!HasSlot(data, index)) return false;
    data.withdrawRecord[static_cast<size_t>(index)] = 0;
    return true;
}
