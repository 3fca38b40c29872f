/*
 * Tries each fitting move on the board, keeps a list of those sharing the highest line count and
 * draws one.
 */
#include "tools/balance_sim/greedy_bot.h"

#include "tools/balance_sim/sim_board.h"

std::optional<BotMove> GreedyBot::Choose(const std::vector<PieceShape>& tray, SquareSet filled) {
    std::vector<BotMove> best;
    // Below any line count, so a first move clearing 0 lines still starts the list.
    int32_t bestLines = -1;
    for (const BotMove& m : Moves(tray, filled)) {
        const int32_t lines = SimBoard::Place(filled, tray[m.piece], m.anchor).lines;
        if (lines > bestLines) {
            bestLines = lines;
            best.clear();
        }
        if (lines == bestLines) best.push_back(m);
    }
    if (best.empty()) return std::nullopt;
    return AnyOf(best);
}
