#pragma once
// What one simulated game leaves behind: a row for the game and a row for each deal.

#include <cstdint>
#include <string>
#include <vector>

struct DealRecord {
    int32_t deal = 0;           // 0 for the deal that starts the game
    int32_t drop = 0;           // drops made before it
    std::string kind;           // "normal", "easier" or "revival"
    int32_t difficultScore = 0;  // when dealt
    int32_t cyclePosition = 0;  // difficultScore modulo the cycle
    bool rescued = false;       // a normal deal whose first shape was replaced by a fitting one
    int32_t fitting = 0;        // offered shapes that fit somewhere when dealt
    std::string shapes;         // catalogue ids, separated by ';'
};

struct GameRecord {
    int32_t game = 0;
    uint64_t seed = 0;
    int32_t drops = 0;
    int32_t score = 0;
    int32_t lines = 0;
    std::vector<int32_t> dropsByLines = std::vector<int32_t>(5, 0);  // drops clearing 0, 1, 2, 3, 4+ lines
    int32_t deals = 0;
    int32_t easierDeals = 0;
    int32_t rescues = 0;
    double seconds = 0;            // game time: drops × seconds per drop, from the scene time at its start
    bool reachedScore = false;     // at its first loss, the score threshold of revival was met
    bool reachedTime = false;      // and the time threshold
    bool revived = false;          // the offer was made (and taken: the simulated player always watches)
    int32_t scoreAtFirstLoss = 0;
    bool capped = false;           // stopped at the drop limit, not lost
    int32_t endDifficultScore = 0;
    // Filled in by the reward pass.
    int32_t day = 0;
    double wallSeconds = 0;        // play plus the videos watched
    int32_t onlineEnvelopes = 0;
    bool startEnvelope = false;
    int32_t onlineCash = 0;        // fen, online envelopes
    int32_t startCash = 0;         // fen, the start-of-game envelope
    int32_t revivalCash = 0;       // fen, half an envelope for the revival
    std::vector<DealRecord> dealRows;
};
