#pragma once
// The cash a simulated player earns over the run's games, played one after another in game order
// under the reward configuration, with the game's own amount draw (GetRedValueFor):
// - play comes in days of `hoursPerDay` hours; each day opens the game screen afresh;
// - the online envelope is taken whenever it is available during play: at most `dailyMax` a day
//   (start-of-game envelopes count too), `redPacCoolDown` seconds after the last one taken;
// - a restart (every game but a day's first) brings the start-of-game envelope when more than
//   `startRedPackGameTime` seconds have passed since the screen opened or since the last one;
// - a revival pays half an envelope;
// - every envelope and the revival is a video of `secondsPerVideo` seconds, which pauses play.
// The draws use the engine generator of the calling thread, seeded from the run's seed.

#include <cstdint>
#include <vector>

#include "tools/balance_sim/sim_config.h"
#include "tools/balance_sim/sim_records.h"

struct RewardOptions {
    double secondsPerVideo = 30;
    double hoursPerDay = 1;
};

class RewardModel {
public:
    static void Apply(const SimConfig& config, uint64_t seed, const RewardOptions& options,
                      std::vector<GameRecord>& games);
};
