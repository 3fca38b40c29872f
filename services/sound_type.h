#pragma once
// The game's sound names. A value's name is its sound key in the sound map.

#include <cstdint>
#include <string_view>

enum class SoundType : int32_t {
    btn = 0,
    btn_negative = 1,
    btn_start = 2,
    BGM_win = 3,
    BGM = 4,
    BGM_gaming = 5,
    game_over = 6,
    game_continue = 7,
    common_getItem = 8,
    game_puzzlesCatch = 9,
    game_puzzlesPut = 10,
    game_eliminate1 = 11,
    game_eliminate2 = 12,
    game_eliminate3 = 13,
    game_extraScore = 14,
    game_blockChange = 15,
    beginBorder = 16,
    game_eliminateSingle = 17,
    lotsEliminate1 = 18,
    lotsEliminate2 = 19,
    lotsEliminate3 = 20,
    refreshTopScore = 21,
    redFly = 22,
    getRed = 23,
    score_add = 24,
    new_game = 25,
};

inline constexpr int SOUND_TYPE_COUNT = 26;

// The sound key of a value; empty outside the enumeration.
constexpr std::string_view SoundKey(SoundType type) {
    constexpr std::string_view keys[SOUND_TYPE_COUNT] = {
        "btn",           "btn_negative",      "btn_start",         "BGM_win",         "BGM",
        "BGM_gaming",    "game_over",         "game_continue",     "common_getItem",  "game_puzzlesCatch",
        "game_puzzlesPut", "game_eliminate1", "game_eliminate2",   "game_eliminate3", "game_extraScore",
        "game_blockChange", "beginBorder",    "game_eliminateSingle", "lotsEliminate1", "lotsEliminate2",
        "lotsEliminate3", "refreshTopScore",  "redFly",            "getRed",          "score_add",
        "new_game"};
    const auto index = static_cast<int32_t>(type);
    return index >= 0 && index < SOUND_TYPE_COUNT ? keys[index] : std::string_view();
}
