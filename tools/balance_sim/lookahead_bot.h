#pragma once
// One step of look-ahead over the offered pieces: each move is judged with the best next drop of
// another offered piece after it. Lines over both drops count most; a move after which no other
// offered piece fits counts least; then fewer isolated holes. Among equals, one at random.

#include "tools/balance_sim/bot.h"

class LookaheadBot : public Bot {
public:
    std::optional<BotMove> Choose(const std::vector<PieceShape>& tray, SquareSet filled) override;
};
