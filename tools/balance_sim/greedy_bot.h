#pragma once
// The move that completes the most lines now; among equals, one at random.

#include "tools/balance_sim/bot.h"

class GreedyBot : public Bot {
public:
    std::optional<BotMove> Choose(const std::vector<PieceShape>& tray, SquareSet filled) override;
};
