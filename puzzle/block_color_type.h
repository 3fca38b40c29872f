#pragma once
// The colour of a block and of a piece. Each game paints its pieces with three of the five.

#include <cstdint>
#include <string_view>

enum class BlockColorType : int32_t { blue = 0, green = 1, orange = 2, pink = 3, purple = 4 };

inline constexpr int BLOCK_COLOR_COUNT = 5;

// The colour's name as the code spells it ("blue" ... "purple"); "unknown" outside the range.
constexpr std::string_view BlockColorName(BlockColorType color) {
    constexpr std::string_view names[] = {"blue", "green", "orange", "pink", "purple"};
    const auto index = static_cast<int32_t>(color);
    return index >= 0 && index < BLOCK_COLOR_COUNT ? names[index] : std::string_view("unknown");
}

constexpr bool IsValidColor(BlockColorType color) {
    return static_cast<int32_t>(color) >= 0 && static_cast<int32_t>(color) < BLOCK_COLOR_COUNT;
}
