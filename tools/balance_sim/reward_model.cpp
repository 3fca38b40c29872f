/*
 * Walks the finished games in order along one simulated clock and fills in each record's day, wall
 * time and cash. The balance runs on through the days, while the clock, the envelope times and the
 * daily count restart with each day. Since each draw moves the generator on, changing the order of
 * games or steps can change the amounts.
 */
#include "tools/balance_sim/reward_model.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/saturating.h"

void RewardModel::Apply(const SimConfig& config, uint64_t seed, const RewardOptions& options,
                        std::vector<GameRecord>& games) {
    const RedEnvelopeConfig& c = config.rewards->redEnvelopeConfig;
    const RedEnvelopeConfigService& rewards = *config.rewards;
    const double dayLength = std::max(options.hoursPerDay, 0.01) * 3600;
    const double video = std::max(options.secondsPerVideo, 0.0);
    // The XOR keeps this seed different from that of a game seeded with the same number.
    engine::Random::InitState(seed ^ 0x9e3779b97f4a7c15ULL);

    int32_t balance = 0;
    int32_t day = 0;
    double now = 0;        // wall seconds of the day's play
    double onlineAt = 0;   // when the online envelope is next available
    double startOfferAt = 0;
    int32_t taken = 0;     // envelopes today
    bool firstOfDay = true;
    const auto draw = [&]() {
        return rewards.GetRedValueFor(engine::Random::Range(0, RedEnvelopeConfigService::DRAW_RANGE), balance == 0);
    };

    for (GameRecord& g : games) {
        // Tested between games, so a game that runs past the day's end still belongs to the day it
        // began in.
        if (now >= dayLength) {
            ++day;
            now = onlineAt = startOfferAt = 0;
            taken = 0;
            firstOfDay = true;
        }
        g.day = day;
        const double begin = now;
        if (!firstOfDay && now - startOfferAt > c.startRedPackGameTime) {
            startOfferAt = now;
            const int32_t amount = draw();
            balance = engine::SaturatingAdd(balance, amount);
            g.startCash = amount;
            g.startEnvelope = true;
            ++taken;
            now += video;
        }
        firstOfDay = false;
        // The game's play, paused by each online envelope taken on the way.
        double playLeft = g.seconds;
        // With now = 100, 200 seconds of play left and an envelope due at 250, 150 seconds are
        // played, 50 remain and a 30 second video moves the clock to 280, from where the cool-down
        // counts.
        while (taken < c.dailyMax && now < dayLength && onlineAt - now <= playLeft) {
            const double at = std::max(onlineAt, now);
            playLeft -= at - now;
            now = at + video;
            const int32_t amount = draw();
            balance = engine::SaturatingAdd(balance, amount);
            g.onlineCash += amount;
            ++g.onlineEnvelopes;
            ++taken;
            onlineAt = now + c.redPacCoolDown;
        }
        now += playLeft;
        if (g.revived) {
            const int32_t amount = draw() / 2;
            balance = engine::SaturatingAdd(balance, amount);
            g.revivalCash = amount;
            now += video;
        }
        g.wallSeconds = now - begin;
    }
}
