/*
 * Lists the fitting moves through Moves and lets AnyOf draw one.
 */
#include "tools/balance_sim/random_bot.h"

std::optional<BotMove> RandomBot::Choose(const std::vector<PieceShape>& tray, SquareSet filled) {
    const std::vector<BotMove> moves = Moves(tray, filled);
    if (moves.empty()) return std::nullopt;
    return AnyOf(moves);
}
