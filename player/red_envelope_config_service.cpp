/*
 * Draws an envelope's amount from three tiers and reads their configuration. The overloads form a
 * chain: the first draws the number, the second adds the balance state from the profile, and the
 * third alone holds the tier rules. Visit gives the archive each field and, when reading, warns
 * about tiers with an empty band.
 */
#include "player/red_envelope_config_service.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "player/user_game_data_manager.h"

namespace {

// A percentage outside 0 … 100 (or not a number) keeps the default; the archive has no float range.
void ReadPercent(VexFramework::RecordArchive& a, const char* name, float& v) {
    // The archive writes straight into v, so the default has to be kept here to be put back. 0 and
    // 100 themselves are accepted; 100.5 or a NaN brings the default back.
    const float before = v;
    a(name, v);
    if (a.IsReading() && !(std::isfinite(v) && v >= 0 && v <= 100)) {
        engine::Log::Warning(std::string("config: RedEnvelopeConfig.") + name +
                             " is outside 0 … 100; its default is used");
        v = before;
    }
}

// Only warns and leaves the values alone. Equal bounds count as empty too, because max is
// exclusive: 5 and 5 leave nothing between them.
void CheckTier(const char* tier, int32_t min, int32_t max) {
    if (min < max) return;
    engine::Log::Warning(std::string("config: RedEnvelopeConfig tier ") + tier + " has min " +
                         std::to_string(min) + " ≥ max " + std::to_string(max) + "; its envelopes pay min");
}

}  // namespace

int32_t RedEnvelopeConfigService::GetRedValue() const {
    return GetRedValueFor(engine::Random::Range(0, DRAW_RANGE));
}

// An empty band (max ≤ min, a configuration fault) gives its lower bound (Random::Range).
int32_t RedEnvelopeConfigService::GetRedValueFor(int32_t a) const {
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    // A missing profile counts as an empty balance, which rules out tier A.
    return GetRedValueFor(a, !profile || profile->data.totalCash == 0);
}

int32_t RedEnvelopeConfigService::GetRedValueFor(int32_t a, bool emptyBalance) const {
    const RedEnvelopeConfig& c = redEnvelopeConfig;
    const float x = static_cast<float>(a) / 100.0f;
    // The percentages are upper edges on one scale, not widths, so the order of the tests matters.
    // With percentC 10 and percentB 40, a = 999 gives x = 9.99 and tier C, 1000 gives tier B, and
    // 4000 gives tier A, or tier B while the balance is empty.
    if (x < c.percentC) return engine::Random::Range(c.minC, c.maxC);
    if (emptyBalance || x < c.percentB) return engine::Random::Range(c.minB, c.maxB);
    return engine::Random::Range(c.minA, c.maxA);
}

void RedEnvelopeConfig::Visit(VexFramework::RecordArchive& a) {
    constexpr int32_t MAX = RedEnvelopeConfigService::MAX_AMOUNT;
    a("redPacCoolDown", redPacCoolDown, 0, INT32_MAX);
    a("minA", minA, 0, MAX);
    a("maxA", maxA, 0, MAX);
    ReadPercent(a, "percentA", percentA);
    a("minB", minB, 0, MAX);
    a("maxB", maxB, 0, MAX);
    ReadPercent(a, "percentB", percentB);
    a("minC", minC, 0, MAX);
    a("maxC", maxC, 0, MAX);
    ReadPercent(a, "percentC", percentC);
    a("dailyMax", dailyMax, 0, INT32_MAX);
    a("startRedPackGameTime", startRedPackGameTime, 0, INT32_MAX);
    a("refreshLimitDefault", refreshLimitDefault, 0, INT32_MAX);
    a("refreshLimitMax", refreshLimitMax, 0, INT32_MAX);
    a("refreshLimitInterval", refreshLimitInterval, 0, INT32_MAX);
    if (!a.IsReading()) return;
    // A tier that only its defaults left empty (0, 0) is no fault of the asset's.
    const auto check = [](const char* tier, int32_t min, int32_t max) {
        if (min != 0 || max != 0) CheckTier(tier, min, max);
    };
    check("A", minA, maxA);
    check("B", minB, maxB);
    check("C", minC, maxC);
}
