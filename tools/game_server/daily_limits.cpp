/*
 * Turns the game's reward configuration into the most cash and videos one player can gain in a
 * day. The two files are read and checked to be JSON objects, then the figures are computed from
 * the parsed objects alone, so the arithmetic also works without files. A file that is unreadable
 * or not an object yields no limits, while a missing member only falls back to a default.
 */
#include "tools/game_server/daily_limits.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// A missing or non-numeric member gives the fallback unclamped; a negative number becomes 0 and a
// fraction is cut off, so 0.5 also gives 0.
int64_t Member(const engine::Json& object, const char* name, int64_t fallback) {
    if (!object.is_object()) return fallback;
    const auto it = object.find(name);
    if (it == object.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    // The assets hold small whole numbers; anything else is clamped so the sums below cannot overflow.
    return static_cast<int64_t>(std::clamp(v, 0.0, 1e9));
}

std::optional<engine::Json> ReadJson(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return engine::ParseJson(text.str());
}

}  // namespace

DailyLimits DailyLimits::FromRewardConfig(const engine::Json& redEnvelopeConfigService,
                                          const engine::Json& gameSettings) {
    // Stands in for an absent section, so each lookup in it takes its default.
    static const engine::Json NONE = engine::Json::object();
    const auto envelopeIt = redEnvelopeConfigService.is_object()
                                ? redEnvelopeConfigService.find("redEnvelopeConfig")
                                : redEnvelopeConfigService.end();
    const engine::Json& envelope = envelopeIt != redEnvelopeConfigService.end() ? *envelopeIt : NONE;
    const auto reliveIt = gameSettings.is_object() ? gameSettings.find("reliveLimit") : gameSettings.end();
    const engine::Json& relive = reliveIt != gameSettings.end() ? *reliveIt : NONE;

    const int64_t envelopeMax =
        std::max({Member(envelope, "maxA", 0), Member(envelope, "maxB", 0), Member(envelope, "maxC", 0)});
    const int64_t envelopes = Member(envelope, "dailyMax", 10);
    // A zero interval or play time would mean "any number"; a second is the shortest the game can count.
    const int64_t refreshes =
        Member(envelope, "refreshLimitMax", 5) +
        SECONDS_PER_DAY / std::max<int64_t>(1, Member(envelope, "refreshLimitInterval", 90));
    const int64_t revivals = SECONDS_PER_DAY / std::max<int64_t>(1, Member(relive, "gameTime", 90));

    // With the defaults, 86400 / 90 = 960, so refreshes are 965, revivals 960 and videos 10 + 965
    // + 960 = 1935. A largest envelope of 100 then gives cash 200 + 100 * 975 + 50 * 960 = 145700.
    DailyLimits limits;
    limits.videos = envelopes + refreshes + revivals;
    limits.cash = FIRST_GIFT_FEN + envelopeMax * (envelopes + refreshes) + envelopeMax / 2 * revivals;
    return limits;
}

std::optional<DailyLimits> DailyLimits::FromAssets(const std::string& assetsDir, std::string& error) {
    const std::string rewards = assetsDir + "/config/RedEnvelopeConfigService.json";
    const std::string settings = assetsDir + "/config/GameSettings.json";
    const auto rewardJson = ReadJson(rewards);
    const auto settingsJson = ReadJson(settings);
    // Each optional is tested before it is dereferenced; error is written only on this path.
    if (!rewardJson || !rewardJson->is_object() || !settingsJson || !settingsJson->is_object()) {
        error = "cannot read the reward configuration " + rewards + " and " + settings;
        return std::nullopt;
    }
    return FromRewardConfig(*rewardJson, *settingsJson);
}
