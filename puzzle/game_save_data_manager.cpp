#include "puzzle/game_save_data_manager.h"

#include "common/game_session.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"

void GameSaveDataManager::OnPreSave() {
    if (GameSession::process == GameProcess::Over) {
        data = Default();
        return;
    }
    GameField* field = GameField::inst.Get();
    if (!field) return;  // no board in this scene: the record keeps what it had
    data.squareData.clear();
    for (const auto& ref : field->_squares) {
        const Square* square = ref.Get();
        const Block* block = square ? square->GetBlock() : nullptr;
        // A block about to be swept away is gone as far as a resumed game is concerned.
        if (block && !block->isPreCrush) data.squareData.push_back({square->id, block->blockColorType});
    }
    data.blockData.clear();
    for (const auto& ref : field->_cubeGroups) {
        const BlockGroup* group = ref.Get();
        if (group) data.blockData.push_back({group->Data.id, group->FirstColor()});
    }
}

void GameSaveDataManager::WriteOffFinishedGame() {
    GameSaveData empty = Default();
    SaveRecord(empty);
}
