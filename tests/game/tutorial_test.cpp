// The first-placement tutorial's two boards and the scripted mode's demonstration boards.

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/box_collider_2d.h"
#include "engine/core/transform.h"
#include "game/course.h"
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

// Puts a course manager on a booted board in the entry mode a test picks: 1 runs the
// first-placement tutorial, -1 the scripted demonstration. Pieces are dropped straight into the
// field, without pointer input.
class TutorialTest : public ::testing::Test {
protected:
    void Start(int stage, int habit = 0) {
        GameManager::curStageId = stage;
        world = std::make_unique<BoardWorld>(folder.PathOf("data"));
        ASSERT_TRUE(world->booted);
        // Set a second time so that Init and Inits see this mode, whatever the boot did with the
        // static.
        GameManager::curStageId = stage;
        // In place before the course starts, because the prompt's end point depends on it: 0 is
        // the offset drag, 1 the regular one.
        UserGameDataManager::Instance()->data.operationHabit = habit;
        course = engine::GameObject::Create("CourseManager")->AddComponent<CourseManager>();
        // The field comes first, since the course lays its board and pieces on it.
        world->field->Init();
        course->Inits();
    }
    void TearDown() override { world.reset(); }
    int Blocks() {
        int n = 0;
        for (int id = 0; id < 81; ++id) n += world->field->SquareAt(id)->GetBlock() ? 1 : 0;
        return n;
    }
    // The ids come out in ascending order, so a test can compare them with a plain list. During
    // the tutorial just the gap is open; afterwards all 81 squares are.
    std::vector<int> Open() {
        std::vector<int> ids;
        for (int id = 0; id < 81; ++id)
            if (world->field->SquareAt(id)->isCanPut) ids.push_back(id);
        return ids;
    }
    // Does what the end of a drag does: gives each block its square, then hands the piece to the
    // field. It checks neither isCanPut nor the piece's collider. Place(0, 3, 4) with the upright
    // three covers squares 31, 40 and 49.
    void Place(int slot, int row, int col) {
        BlockGroup* piece = world->field->_cubeGroups[static_cast<size_t>(slot)].Get();
        for (const auto& ref : piece->cubes)
            ref->ParentSquare = world->field->SquareAt(row + ref->Delta.row, col + ref->Delta.col);
        world->field->OnGroupPut(piece);
    }

    // Declared before the world, so the folder outlives it when the members are destroyed in
    // reverse order.
    testsupport::TempFolder folder{"course"};
    std::unique_ptr<BoardWorld> world;
    CourseManager* course = nullptr;
};

TEST_F(TutorialTest, TwoBoardsThenTheNormalGame) {
    Start(1);
    UserGameData& profile = UserGameDataManager::Instance()->data;
    GameField* field = world->field;
    // Rows 3 to 5 are full except for column 4: 27 squares less the gap of 3.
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
    // The placed piece leaves the list and the others move up, so the piece that was at index 1 is
    // now at index 0. The next Place therefore uses 0 again.
    EXPECT_EQ(field->_cubeGroups.size(), 2u) << "no refill during the tutorial";
    EXPECT_TRUE(field->_cubeGroups[0]->blockGroupBox2D->Enabled()) << "the four can be picked up now";
    world->Frames(40);
    // Columns 3 to 6 are full except for row 4: 4 × 8 blocks around a gap of four squares, 39 to
    // 42.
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
    // The 32 blocks and the 4 just placed are exactly the four full columns, so clearing them
    // empties the board.
    EXPECT_EQ(Blocks(), 0);
}

engine::Vec3 At(const engine::GameObject* object) { return object->GetTransform()->Position(); }
engine::Vec3 At(const engine::Transform* t) { return t->Position(); }

// Compares the place on the board plane; z is left out.
void ExpectNear(engine::Vec3 a, engine::Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3) << what;
}

TEST_F(TutorialTest, ThePromptDragsFromEachStepsSlotToItsGapForEitherHabit) {
    struct Case {
        const char* name;
        int habit;
        // A square's id is row * 9 + column: 40 is row 4, column 4, the middle of the gap, and 67
        // is row 7 of the same column.
        int target;  // where the finger ends on the first board
    };
    // The offset drag floats the piece above the finger: the finger ends three rows under the gap.
    const Case cases[] = {{"offset drag", 0, 67}, {"regular drag", 1, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(1, c.habit);
        GameField* field = world->field;
        world->Frames(2);
        Course* prompt = course->course.Get();
        ASSERT_NE(prompt, nullptr) << "the visuals come from the template";
        ASSERT_TRUE(prompt->FingerShown());
        const engine::Vec3 target = At(field->SquareAt(c.target)->GetTransform());
        // First step: slot 0 to the gap, one second, looping.
        ExpectNear(prompt->DragStart(), At(field->touchFields[0].Get()), "from slot 0");
        EXPECT_NEAR(prompt->DragEnd().x, target.x, 1e-3);
        EXPECT_NEAR(prompt->DragEnd().y, target.y, 0.02) << "to the target";
        EXPECT_FLOAT_EQ(prompt->DragSeconds(), CourseManager::PROMPT_SECONDS);
        EXPECT_FALSE(prompt->GhostShown()) << "the ghost waits a moment at each loop's start";
        world->Frames(30);  // 0.5 s: the light is on the slot and the ghost rides on the finger
        EXPECT_TRUE(prompt->LightShown());
        ExpectNear(At(prompt->particle.Get()), At(field->touchFields[0].Get()), "light on slot 0");
        ASSERT_TRUE(prompt->GhostShown());
        ExpectNear(At(prompt->sthOnFinger.Get()), At(prompt->finger.Get()), "ghost on the finger");
        // This makes 2 + 30 + 66 = 98 frames since the start. The drag ends after 1.6 s, frame 96,
        // and the hold lasts to frame 126. The 36 frames further down reach frame 134, inside the
        // next loop's lead-in, where the finger rests on the slot and the ghost is hidden.
        world->Frames(66);  // 0.6 s lead-in and the 1 s drag are over: the finger holds at the gap
        ExpectNear(At(prompt->finger.Get()), prompt->DragEnd(), "finger at the gap");
        world->Frames(36);  // the 0.5 s hold is over: the loop starts again from the slot
        ExpectNear(At(prompt->finger.Get()), At(field->touchFields[0].Get()), "back at the slot");
        EXPECT_FALSE(prompt->GhostShown());

        // Second step: slot 1 to the four's place, half a square right of the board's middle.
        Place(0, 3, 4);
        world->Frames(2);
        // Squares 66 and 67 are neighbours in one row, so half their distance is half a square.
        // The gap spans columns 3 to 6, whose middle is 4.5, while square 40 is in column 4.
        const float half = (At(field->SquareAt(67)->GetTransform()).x - At(field->SquareAt(66)->GetTransform()).x) / 2;
        // The touch fields do not move up with the list: the piece now at index 0 still lies on
        // field 1.
        ExpectNear(prompt->DragStart(), At(field->touchFields[1].Get()), "from slot 1");
        EXPECT_NEAR(prompt->DragEnd().x, At(field->SquareAt(40)->GetTransform()).x + half, 1e-3);
        // With the offset drag the finger ends below the gap by the piece's lift, so the row's own
        // height holds for the regular drag alone.
        if (c.habit == 1) {
            EXPECT_NEAR(prompt->DragEnd().y, At(field->SquareAt(40)->GetTransform()).y, 1e-3);
        }
        EXPECT_FLOAT_EQ(prompt->DragSeconds(), CourseManager::PROMPT_SECONDS);
        world->Frames(30);
        ExpectNear(At(prompt->particle.Get()), At(field->touchFields[1].Get()), "light on slot 1");
        // TearDown runs once per test, not per case. Without this, the next Start would build its
        // world while the old one still exists, since the assignment destroys the old one last.
        world.reset();
    }
}

TEST_F(TutorialTest, ScriptedModeBringsTheDemonstrationBoards) {
    Start(-1);
    GameField* field = world->field;
    EXPECT_EQ(Blocks(), 9) << "the 3 × 3 corner";
    // Fill row 0 but its last square, then close it: a row clear brings the cross board after 1 s.
    for (int id = 0; id < 8; ++id) field->SquareAt(id)->SpwanBlock(BlockType::Normal, BlockColorType::blue);
    // Piece 1 is a single block, just enough to close the row at square 8.
    field->SpawnGroupForce(0, 1, BlockColorType::pink);
    Place(0, 0, 8);
    ASSERT_EQ(field->_blockCrushes.row, 1);
    // One frame short of the full second; the two frames after the check carry the count to 61,
    // past it.
    world->Frames(59);
    EXPECT_EQ(Blocks(), 9) << "the corner is still there a moment later";
    world->Frames(2);
    // Two rows and two columns cover 18 + 18 - 4 = 32 squares; without the 2 × 2 where they cross,
    // 28 are left. Square 30, row 3 and column 3, is in that hole.
    EXPECT_EQ(Blocks(), 28) << "the cross with a 2 × 2 hole";
    EXPECT_EQ(field->SquareAt(30)->GetBlock(), nullptr);
    EXPECT_EQ(course->test, 1);

    // The last placement took its piece out of the list, so the list is padded before slot 0 is
    // forced again.
    field->PadOfferList();
    field->SpawnGroupForce(0, 1, BlockColorType::pink);
    Place(0, 0, 0);  // no line: no new board
    // Longer than the second a board change takes, so a new board brought by mistake would show.
    // The count is the cross plus one block, 28 + 1.
    world->Frames(70);
    EXPECT_EQ(Blocks(), 29);
}

}  // namespace
