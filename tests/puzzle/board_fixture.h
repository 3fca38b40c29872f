#pragma once
// A headless engine with the real assets and templates, a camera, the game's managers and the
// board with its tray, at the fixed step of 1/60 s. Boards are drawn from pictures of text:
// '#' a block, '.' an empty square, 'S' a Solid block, one string per row.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/course_manager.h"
#include "game/game_data_manager.h"
#include "game/game_manager.h"
#include "puzzle/game_save_data_manager.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/block_group_data_service.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"
#include "player/user_game_data_manager.h"
#include "tests/support/board_world.h"
#include "tests/support/temp_folder.h"

namespace testsupport {

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _world = std::make_unique<BoardWorld>(_folder.PathOf("data"));
        ASSERT_TRUE(_world->booted);
        field = _world->field;
        flow = _world->flow;
    }
    void TearDown() override { _world.reset(); }

    void Frames(int n) { _world->Frames(n); }
    GameSaveData& Save() { return GameSaveDataManager::Instance()->data; }
    Square* At(int id) { return field->SquareAt(id); }

    void Draw(const std::vector<std::string>& rows, BlockColorType color = BlockColorType::blue) {
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++c) {
                const char cell = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                if (cell == '.') continue;
                At(BoardModel::SquareId(r, c))->SpwanBlock(cell == 'S' ? BlockType::Solid : BlockType::Normal, color);
            }
    }
    std::vector<std::string> Picture() {
        std::vector<std::string> rows(9, std::string(9, '.'));
        for (int id = 0; id < 81; ++id)
            if (At(id)->GetBlock()) rows[static_cast<size_t>(id / 9)][static_cast<size_t>(id % 9)] = '#';
        return rows;
    }
    // Offers catalogue piece `id` in tray slot `slot`.
    BlockGroup* Offer(int slot, int id, BlockColorType color = BlockColorType::orange) {
        while (field->_cubeGroups.size() <= static_cast<size_t>(slot)) field->_cubeGroups.emplace_back();
        field->SpawnGroupForce(slot, id, color);
        return field->_cubeGroups[static_cast<size_t>(slot)].Get();
    }

    // The pointer at a world point, as the mouse would put it there.
    void Pointer(engine::PointerPhase phase, engine::Vec3 world) {
        const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
        _world->runtime->GetEngine().Service<engine::Input>().EnqueuePointer(phase, {screen.x, screen.y});
        Frames(1);
    }
    // Drags `piece` so that its top-left box cell sits over square (row, col), then lets go.
    void DragAndRelease(BlockGroup* piece, int row, int col, bool release = true) {
        Frames(1);  // a piece is dealt at least a frame before it is picked up
        Pointer(engine::PointerPhase::Press, piece->GetTransform()->Position());
        for (int i = 0; i < 4; ++i) Pointer(engine::PointerPhase::Move, PieceOrigin(piece, row, col));
        if (release) Pointer(engine::PointerPhase::Release, PieceOrigin(piece, row, col));
    }
    engine::Vec3 PieceOrigin(BlockGroup* piece, int row, int col) {
        const engine::Vec3 square =
            field->boardField->TransformPoint(BoardModel::SquarePosition(row, col));
        const engine::Vec3 cell = BlockGroup::LargePosition(0, 0, piece->Data.row, piece->Data.column);
        return {square.x - cell.x, square.y - cell.y - piece->NextDragLift(), 0};
    }

    // The drop itself, as the drag leaves it: every block over its square at anchor (row, col).
    void Place(BlockGroup* piece, int row, int col) {
        for (const auto& ref : piece->cubes) ref->ParentSquare = At(BoardModel::SquareId(row + ref->Delta.row, col + ref->Delta.col));
        field->OnGroupPut(piece);
    }
    // The clips played so far, in order.
    std::vector<std::string> Sounds() {
        std::vector<std::string> clips;
        if (auto* audio = _world->runtime->GetEngine().FindService<engine::AudioSystem>())
            for (const auto& entry : audio->PlaybackLog()) clips.push_back(entry.clip);
        return clips;
    }

    TempFolder _folder{"board"};
    std::unique_ptr<BoardWorld> _world;
    GameField* field = nullptr;
    GameDataManager* flow = nullptr;
};

}  // namespace testsupport
