#pragma once
// A drop on the simulator's board: the piece's blocks land, and the full rows and columns (the
// game's own line test) are cleared at once. The game sweeps them away over a few frames, but its fit
// tests already count blocks about to vanish as free, so the next decision sees the same board.

#include <cstdint>

#include "puzzle/board_model.h"

class SimBoard {
public:
    struct Drop {
        SquareSet after;    // the board once the lines are gone
        int32_t lines = 0;  // rows plus columns completed
    };

    // `shape` at `anchor` on `filled`; the caller has checked that it fits.
    static Drop Place(SquareSet filled, const PieceShape& shape, int32_t anchor);
    // Empty squares whose four neighbours are all taken or off the board: no piece of two or more
    // blocks can use them.
    static int32_t IsolatedHoles(SquareSet filled);
};
