/*
 * Works on whole boards as sets of squares: Place returns the board after a drop with its line
 * count, and IsolatedHoles counts the empty squares that are shut in.
 */
#include "tools/balance_sim/sim_board.h"

#include <bit>

SimBoard::Drop SimBoard::Place(SquareSet filled, const PieceShape& shape, int32_t anchor) {
    const SquareSet full = filled | shape.cells.ShiftedBy(anchor);
    const uint16_t rows = BoardModel::FullRows(full);
    const uint16_t columns = BoardModel::FullColumns(full);
    // Gathered first and removed in one step, since a full row and a full column share a square.
    SquareSet cleared;
    for (int32_t k = 0; k < 9; ++k) {
        if ((rows >> k) & 1) cleared |= BoardModel::Row(k);
        if ((columns >> k) & 1) cleared |= BoardModel::Column(k);
    }
    return {full & ~cleared, std::popcount(rows) + std::popcount(columns)};
}

int32_t SimBoard::IsolatedHoles(SquareSet filled) {
    int32_t holes = 0;
    (~filled).ForEach([&](int32_t id) {
        const int32_t r = BoardModel::RowOf(id), c = BoardModel::ColumnOf(id);
        // Squares off the board count as taken, so a corner needs just two blocked neighbours.
        const auto taken = [&](int32_t rr, int32_t cc) {
            return !BoardModel::IsSquare(rr, cc) || filled.Test(BoardModel::SquareId(rr, cc));
        };
        if (taken(r - 1, c) && taken(r + 1, c) && taken(r, c - 1) && taken(r, c + 1)) ++holes;
    });
    return holes;
}
