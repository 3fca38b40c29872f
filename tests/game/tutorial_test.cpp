// The first-placement tutorial's two boards and the scripted mode's demonstration boards.

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/box_collider_2d.h"
#include "game/course_manager.h"
#include "game/game_manager.h"
#include "puzzle/game_save_data_manager.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"
#include "player/user_game_data_manager.h"
#include "tests/support/board_world.h"
#include "tests/support/temp_folder.h"

namespace {
using testsupport::BoardWorld;

class TutorialTest : public ::testing::Test {
protected:
    void Start(int stage) {
        GameManager::curStageId = stage;
        world = std::make_unique<BoardWorld>(folder.PathOf("data"));
        ASSERT_TRUE(world->booted);
        GameManager::curStageId = stage;
        course = engine::GameObject::Create("CourseManager")->AddComponent<CourseManager>();
        world->field->Init();
        course->Inits();
    }
    void TearDown() override { world.reset(); }
    int Blocks() {
        int n = 0;
        for (int id = 0; id < 81; ++id) n += world->field->SquareAt(id)->GetBlock() ? 1 : 0;
        return n;
    }
    std::vector<int> Open() {
        std::vector<int> ids;
        for (int id = 0; id < 81; ++id)
            if (world->field->SquareAt(id)->isCanPut) ids.push_back(id);
        return ids;
    }
    void Place(int slot, int row, int col) {
        BlockGroup* piece = world->field->_cubeGroups[static_cast<size_t>(slot)].Get();
        for (const auto& ref : piece->cubes)
            ref->ParentSquare = world->field->SquareAt(row + ref->Delta.row, col + ref->Delta.col);
        world->field->OnGroupPut(piece);
    }

    testsupport::TempFolder folder{"course"};
    std::unique_ptr<BoardWorld> world;
    CourseManager* course = nullptr;
};

TEST_F(TutorialTest, TwoBoardsThenTheNormalGame) {
    Start(1);
    UserGameData& profile = UserGameDataManager::Instance()->data;
    GameField* field = world->field;
    EXPECT_EQ(Blocks(), 24);
    EXPECT_EQ(Open(), (std::vector<int>{31, 40, 49}));
    ASSERT_EQ(field->_cubeGroups.size(), 3u);
    EXPECT_EQ(field->_cubeGroups[0]->Data.id, 7);
    EXPECT_EQ(field->_cubeGroups[0]->FirstColor(), BlockColorType::green);
    EXPECT_EQ(field->_cubeGroups[1]->Data.id, 23);
    EXPECT_FALSE(field->_cubeGroups[1]->blockGroupBox2D->Enabled()) << "only the first piece can be picked up";
    EXPECT_FALSE(field->_cubeGroups[2]->blockGroupBox2D->Enabled());
    EXPECT_EQ(field->SquareAt(27)->GetBlock()->originColorType, BlockColorType::blue);
    EXPECT_EQ(field->SquareAt(36)->GetBlock()->originColorType, BlockColorType::green);

    Place(0, 3, 4);
    EXPECT_EQ(field->_blockCrushes.row, 3);
    EXPECT_EQ(GameSaveDataManager::Instance()->data.curScore, 0) << "the tutorial's placement scores nothing";
    EXPECT_EQ(profile.tutorialStep, 0);
    EXPECT_EQ(field->_cubeGroups.size(), 2u) << "no refill during the tutorial";
    EXPECT_TRUE(field->_cubeGroups[0]->blockGroupBox2D->Enabled()) << "the four can be picked up now";
    world->Frames(40);
    EXPECT_EQ(Blocks(), 32) << "the second board, once the first has cleared";
    EXPECT_EQ(Open(), (std::vector<int>{39, 40, 41, 42}));
    EXPECT_EQ(field->SquareAt(5)->GetBlock()->originColorType, BlockColorType::orange);

    Place(0, 4, 3);
    EXPECT_EQ(field->_blockCrushes.col, 4);
    EXPECT_EQ(profile.tutorialStep, 1);
    EXPECT_FALSE(course->IsOnCourse(CourseType::FirstPut)) << "passed";
    EXPECT_EQ(Open().size(), 81u);
    EXPECT_EQ(field->_cubeGroups.size(), 3u) << "new pieces for the normal game";
    world->Frames(40);
    EXPECT_EQ(Blocks(), 0);
}

TEST_F(TutorialTest, ScriptedModeBringsTheDemonstrationBoards) {
    Start(-1);
    GameField* field = world->field;
    EXPECT_EQ(Blocks(), 9) << "the 3 × 3 corner";
    // Fill row 0 but its last square, then close it: a row clear brings the cross board after 1 s.
    for (int id = 0; id < 8; ++id) field->SquareAt(id)->SpwanBlock(BlockType::Normal, BlockColorType::blue);
    field->SpawnGroupForce(0, 1, BlockColorType::pink);
    Place(0, 0, 8);
    ASSERT_EQ(field->_blockCrushes.row, 1);
    world->Frames(59);
    EXPECT_EQ(Blocks(), 9) << "the corner is still there a moment later";
    world->Frames(2);
    EXPECT_EQ(Blocks(), 28) << "the cross with a 2 × 2 hole";
    EXPECT_EQ(field->SquareAt(30)->GetBlock(), nullptr);
    EXPECT_EQ(course->test, 1);

    field->PadOfferList();
    field->SpawnGroupForce(0, 1, BlockColorType::pink);
    Place(0, 0, 0);  // no line: no new board
    world->Frames(70);
    EXPECT_EQ(Blocks(), 29);
}

}  // namespace
