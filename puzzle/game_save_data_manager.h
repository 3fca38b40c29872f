#pragma once
// Owns the saved game. A save while the game is over stores an empty game; otherwise the live board
// and the offered pieces are copied into the record just before it is written.

#include "framework/data_singleton.h"
#include "puzzle/game_save_data.h"

class GameSaveDataManager : public VexFramework::DataSingleton<GameSaveDataManager, GameSaveData> {
public:
    ENGINE_COMPONENT(GameSaveDataManager)

    GameSaveData Default() override { return GameSaveData(); }
    void OnPreSave() override;
};
