#pragma once
// The state of the game in progress. OutOfGame exists in the vocabulary but is never entered.

#include <cstdint>
#include <string_view>

enum class GameProcess : int32_t { OutOfGame = 0, Gameing = 1, Revival = 2, Over = 3 };

constexpr std::string_view GameProcessName(GameProcess process) {
    switch (process) {
        case GameProcess::OutOfGame: return "OutOfGame";
        case GameProcess::Gameing: return "Gameing";
        case GameProcess::Revival: return "Revival";
        case GameProcess::Over: return "Over";
    }
    return "unknown";
}
