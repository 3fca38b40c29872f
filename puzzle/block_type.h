#pragma once
// The kind of a block. Every block the game makes is Normal; the other kinds exist in the board's
// vocabulary (saved games and future boards may carry them).

#include <cstdint>

enum class BlockType : int32_t { None = 0, Normal = 1, CrushRow = 2, CrushCol = 3, Crush3x3 = 4, Solid = 5, Solid2 = 6 };

// Whether a square holding a block of this kind counts towards a full line.
constexpr bool CountsTowardsLine(BlockType type) {
    return type == BlockType::Normal || type == BlockType::CrushRow || type == BlockType::CrushCol ||
           type == BlockType::Crush3x3;
}
