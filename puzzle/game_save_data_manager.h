#pragma once
// Owns the saved game. A save while the game is over stores an empty game; otherwise the live board
// (without the blocks a clear is sweeping away) and the offered pieces are copied into the record
// just before it is written. The board saves it after every drop, the app on pause and quit.

#include "framework/data_singleton.h"
#include "puzzle/game_save_data.h"

class GameSaveDataManager : public VexFramework::DataSingleton<GameSaveDataManager, GameSaveData> {
public:
    ENGINE_COMPONENT(GameSaveDataManager)

    GameSaveData Default() override { return GameSaveData(); }
    void OnPreSave() override;
    // The game has ended: the store holds an empty game from now on, while the finished one stays in
    // memory for the game-over dialog.
    void WriteOffFinishedGame();
};
