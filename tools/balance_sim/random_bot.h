#pragma once
// Any fitting move, each equally likely: a player who does not look.

#include "tools/balance_sim/bot.h"

class RandomBot : public Bot {
public:
    std::optional<BotMove> Choose(const std::vector<PieceShape>& tray, SquareSet filled) override;
};
