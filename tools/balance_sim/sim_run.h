#pragma once
// A run: N games of one configuration and one bot, game i seeded with seed + i, spread over worker
// threads that take the next game as they finish one, so the records depend on neither the number
// of threads nor their timing. The reward pass then runs over the games in order.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/balance_sim/reward_model.h"
#include "tools/balance_sim/sim_config.h"
#include "tools/balance_sim/sim_game.h"
#include "tools/balance_sim/sim_records.h"

struct RunOptions {
    int32_t games = 1000;
    uint64_t seed = 1;
    std::string bot = "greedy";
    int32_t threads = 0;  // 0: one per core
    SimGameOptions game;
    RewardOptions rewards;
};

class SimRun {
public:
    // The games in order; `done` counts finished games as they finish (for a progress display).
    // The bot name must be known (Bot::Make).
    static std::vector<GameRecord> Run(const SimConfig& config, const RunOptions& options,
                                       std::atomic<int32_t>* done = nullptr);
};
