/*
 * Fits the loaded profile to the current tutorials and keeps the daily video allowance within the
 * configured limits.
 */
#include "rewards/user_game_data_manager.h"

#include <algorithm>

#include "framework/daily_clock.h"
#include "game/course_type.h"
#include "rewards/red_envelope_config_service.h"

// Only appends zeros, so flags already saved keep their values.
void UserGameDataManager::OnAwake() {
    while (data.courseFlags.size() < static_cast<size_t>(COURSE_TYPE_COUNT)) data.courseFlags.push_back(0);
}

int32_t UserGameDataManager::RefreshVideoLimit() {
    const RedEnvelopeConfig& config = RedEnvelopeConfigService::Instance()->redEnvelopeConfig;
    return VexFramework::DailyClock::Read(data.refreshVideoLimit, config.refreshLimitDefault);
}

void UserGameDataManager::SetRefreshVideoLimit(int32_t value) {
    const RedEnvelopeConfig& config = RedEnvelopeConfigService::Instance()->redEnvelopeConfig;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
    data.refreshVideoLimit.value = std::clamp(value, 0, std::max(0, config.refreshLimitMax));
}
