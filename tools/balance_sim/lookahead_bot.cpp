/*
 * Scores each fitting move by its own lines plus the best follow-up with another piece of the
 * tray, and draws among the moves with the top value.
 */
#include "tools/balance_sim/lookahead_bot.h"

#include <algorithm>
#include <limits>

#include "tools/balance_sim/sim_board.h"

namespace {

constexpr int32_t LINE = 100;
constexpr int32_t DEAD_END = -1000;
constexpr int32_t HOLE = -5;

int32_t Shape(SquareSet board) { return HOLE * SimBoard::IsolatedHoles(board); }

}  // namespace

std::optional<BotMove> LookaheadBot::Choose(const std::vector<PieceShape>& tray, SquareSet filled) {
    std::vector<BotMove> best;
    int32_t bestValue = std::numeric_limits<int32_t>::min();
    for (const BotMove& m : Moves(tray, filled)) {
        const SimBoard::Drop first = SimBoard::Place(filled, tray[m.piece], m.anchor);
        int32_t value = 0;
        // The last piece has no follow-up to search, so the board it leaves is judged directly.
        if (tray.size() == 1) {
            value = LINE * first.lines + Shape(first.after);
        } else {
            int32_t next = std::numeric_limits<int32_t>::min();
            for (size_t j = 0; j < tray.size(); ++j) {
                // The piece just placed is spent; an equal shape at another index may still be
                // used.
                if (j == m.piece) continue;
                BoardModel::ForEachAnchor(tray[j], first.after, [&](int32_t anchor) {
                    const SimBoard::Drop second = SimBoard::Place(first.after, tray[j], anchor);
                    next = std::max(next, LINE * second.lines + Shape(second.after));
                    return true;
                });
            }
            // The minimum means that no second piece fitted. With 1 line and 2 holes, a dead end
            // is worth 100 - 1000 - 10 = -910, while a follow-up clearing nothing gives 100 - 10 =
            // 90.
            value = LINE * first.lines +
                    (next == std::numeric_limits<int32_t>::min() ? DEAD_END + Shape(first.after) : next);
        }
        if (value > bestValue) {
            bestValue = value;
            best.clear();
        }
        if (value == bestValue) best.push_back(m);
    }
    if (best.empty()) return std::nullopt;
    return AnyOf(best);
}
