#pragma once
// Where the running game stands, for every layer that needs to know: the state of the game in
// progress and how the game scene was entered (0 directly, 1 from the login scene's start button,
// -1 the scripted mode). The game flow owns both – GameDataManager::gameProcess and
// GameManager::curStageId are these two – while the board and the services only read them.

#include <cstdint>

#include "common/game_process.h"

class GameSession {
public:
    // Defined beside the reset that restores them, so whoever uses them also gets the reset.
    static GameProcess process;
    static int32_t stageId;

    // Pieces react to touch only while a game is running.
    static bool IsGameing() { return process == GameProcess::Gameing; }
    // Back to how the app starts; runs when a runtime is torn down.
    static void Reset();
};
