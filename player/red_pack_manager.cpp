/*
 * Answers the screens' questions about withdrawal tiers by holding each tier's limits against the
 * profile and its withdrawal record. A tier's position in `configs` is both its id and the index
 * of its record. No answer is cached, so each call sees the profile as it is then.
 */
#include "player/red_pack_manager.h"

#include "player/user_game_data_manager.h"

namespace {

// Without a profile (no engine running) the rules see a new player.
const UserGameData& Profile() {
    // Static because a reference to it is returned and must outlive the call.
    static const UserGameData fresh;
    UserGameDataManager* manager = UserGameDataManager::Instance();
    return manager ? manager->data : fresh;
}

bool Withdrawn(int32_t index) {
    UserGameDataManager* manager = UserGameDataManager::Instance();
    return manager && manager->GetWithdrawRecord(index);
}

}  // namespace

int32_t RedPackManager::GetWithDrawId(const WithdrawConfig* config) const {
    for (size_t i = 0; i < configs.size(); ++i)
        if (&configs[i] == config) return static_cast<int32_t>(i);
    return 0;
}

int32_t RedPackManager::GetWithdrawConfigVideoLimit(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= configs.size()) return 0;
    return configs[static_cast<size_t>(index)].videoNumLimit;
}

const WithdrawConfig* RedPackManager::GetCurConfig() const {
    // Tiers may be withdrawn out of order: with 0 and 2 withdrawn, tier 1 is the current one.
    for (size_t i = 0; i < configs.size(); ++i)
        if (!Withdrawn(static_cast<int32_t>(i))) return &configs[i];
    return nullptr;
}

// When every tier is withdrawn, the null pointer matches no element and the result is 0, the same
// as for the first tier. GetCurConfig tells the two cases apart.
int32_t RedPackManager::GetCurConfigId() const { return GetWithDrawId(GetCurConfig()); }

bool RedPackManager::GetCurRedPackStatus(const WithdrawConfig& config) const {
    // The screens show progress from the tier before; measured from there or from zero, the
    // requirement is the same.
    return Profile().videoNum >= config.videoNumLimit;
}

bool RedPackManager::CheckExtraLimit(const WithdrawConfig& config) const {
    const UserGameData& profile = Profile();
    return profile.loginDay >= config.loginDayLimit && profile.totalScore >= config.totalScoreLimit;
}

bool RedPackManager::CheckGetCash() const {
    const UserGameData& profile = Profile();
    // Looks at every tier, not just the current one, so an earlier tier with an unmet limit does
    // not hide a later one that is ready. Limits are inclusive: 7 login days meet a limit of 7.
    for (size_t i = 0; i < configs.size(); ++i) {
        const WithdrawConfig& config = configs[i];
        if (Withdrawn(static_cast<int32_t>(i)) || profile.loginDay < config.loginDayLimit ||
            !GetCurRedPackStatus(config))
            continue;
        if (config.totalScoreLimit <= profile.totalScore) return true;
    }
    return false;
}

std::string RedPackManager::GetLimitString(const WithdrawConfig& config) const {
    const UserGameData& profile = Profile();
    // The order decides which text the player gets: videos, then login days, then score. Whether
    // the tier has already been withdrawn is not looked at, so an empty text means only that the
    // limits are met.
    if (profile.videoNum < config.videoNumLimit) return "观看视频次数不够";
    if (profile.loginDay < config.loginDayLimit)
        return "登录天数不足" + std::to_string(config.loginDayLimit) + "天";
    if (profile.totalScore < config.totalScoreLimit)
        return "累计得分需要" + std::to_string(config.totalScoreLimit) + "分";
    return {};
}
