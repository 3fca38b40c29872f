#pragma once
// Plays one game of the configuration with a bot, on the game's own deal, fit, line and scoring
// rules (DealRules, BoardModel) and its revival rules (GameSettings, RevivalBorderUI), on the engine
// generator of the calling thread seeded with `seed`.
//
// The course of a game: a normal deal starts it (a fresh game has no saved pieces); the bot drops a
// piece; full lines clear; an emptied tray gets the easier deal in the first 40 % of each
// difficulty cycle and the normal deal otherwise; when no offered piece fits, the game offers its
// one revival if the score and the scene time have reached the thresholds (the simulated player
// always takes it: the revival's easier deal and lowered difficulty follow), else it ends.

#include <cstdint>
#include <functional>
#include <vector>

#include "puzzle/block_group_data.h"
#include "tools/balance_sim/bot.h"
#include "tools/balance_sim/sim_config.h"
#include "tools/balance_sim/sim_records.h"

struct SimGameOptions {
    double secondsPerDrop = 4;
    double sceneSecondsAtStart = 0;  // scene time that the game inherits (0: the first game of a scene)
    int32_t maxDrops = 3000;
};

class SimGame {
public:
    // Called before every drop with the offered shapes, the board and the bot's move.
    using Observer = std::function<void(const std::vector<BlockGroupData>&, SquareSet, const BotMove&)>;

    static GameRecord Play(const SimConfig& config, Bot& bot, uint64_t seed, const SimGameOptions& options,
                           const Observer& observer = {});
};
