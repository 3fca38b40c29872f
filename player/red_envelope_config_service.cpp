#include "player/red_envelope_config_service.h"

#include "engine/core/random.h"
#include "player/user_game_data_manager.h"

// An empty band (max ≤ min, a configuration fault) gives its lower bound (Random::Range).
int32_t RedEnvelopeConfigService::GetRedValue() const {
    const RedEnvelopeConfig& c = redEnvelopeConfig;
    const float x = static_cast<float>(engine::Random::Range(0, 10000)) / 100.0f;
    if (x < c.percentC) return engine::Random::Range(c.minC, c.maxC);
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    const bool emptyBalance = !profile || profile->data.totalCash == 0;
    if (emptyBalance || x < c.percentB) return engine::Random::Range(c.minB, c.maxB);
    return engine::Random::Range(c.minA, c.maxA);
}

void RedEnvelopeConfig::Visit(VexFramework::RecordArchive& a) {
    a("redPacCoolDown", redPacCoolDown);
    a("minA", minA);
    a("maxA", maxA);
    a("percentA", percentA);
    a("minB", minB);
    a("maxB", maxB);
    a("percentB", percentB);
    a("minC", minC);
    a("maxC", maxC);
    a("percentC", percentC);
    a("dailyMax", dailyMax);
    a("startRedPackGameTime", startRedPackGameTime);
    a("refreshLimitDefault", refreshLimitDefault);
    a("refreshLimitMax", refreshLimitMax);
    a("refreshLimitInterval", refreshLimitInterval);
}
