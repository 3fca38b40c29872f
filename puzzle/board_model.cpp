/*
 * Turns catalogue cells into a mask of squares, keeps the board's sets in step as blocks land,
 * leave or get marked, and finds full lines. Placing and removing both clear the mark, so a new
 * block never inherits one. The line tests work only on the set passed in.
 */
#include "puzzle/board_model.h"

#include "puzzle/block_group_data.h"

PieceShape PieceShape::Of(const BlockGroupData& data) {
    PieceShape shape;
    shape.rows = data.row;
    shape.columns = data.column;
    for (int32_t i = 0; i < data.row; ++i)
        for (int32_t j = 0; j < data.column; ++j)
            if (data.IsBlock(i, j)) shape.Add(i, j);
    return shape;
}

void PieceShape::Add(int32_t i, int32_t j) {
    // The box size must be set before the first Add, as Of does; in the default 0 by 0 box every
    // cell is dropped.
    if (i < 0 || i >= rows || j < 0 || j >= columns || !BoardModel::IsSquare(i, j)) return;
    cells.Set(BoardModel::SquareId(i, j));
}

void BoardModel::Place(int32_t id, bool countsTowardsLine) {
    _occupied.Set(id);
    _counting.Set(id, countsTowardsLine);
    _marked.Set(id, false);
}

void BoardModel::Remove(int32_t id) {
    _occupied.Set(id, false);
    _counting.Set(id, false);
    _marked.Set(id, false);
}

// Marking an empty square clears its bit instead, so _marked stays within _occupied.
void BoardModel::Mark(int32_t id, bool marked) { _marked.Set(id, marked && _occupied.Test(id)); }

void BoardModel::SetPresent(int32_t id, bool present) { _present.Set(id, present); }

uint16_t BoardModel::FullRows(SquareSet filled) {
    uint16_t rows = 0;
    // With only row 2 full the result is 1 << 2, or 4.
    for (int32_t r = 0; r < ROWS; ++r)
        if (filled.Contains(Row(r))) rows |= static_cast<uint16_t>(1u << r);
    return rows;
}

uint16_t BoardModel::FullColumns(SquareSet filled) {
    uint16_t columns = 0;
    for (int32_t c = 0; c < COLUMNS; ++c)
        if (filled.Contains(Column(c))) columns |= static_cast<uint16_t>(1u << c);
    return columns;
}
