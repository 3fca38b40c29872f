// The piece: layouts, the lift for both drag habits, the drag clamps, hints and the clear preview.

#include "app/game_hud.h"
#include "engine/ui/skeleton_graphic.h"
#include "game/game_ui_manager.h"
#include "services/ad_manager.h"
#include "services/interstitial_cadence.h"
#include "tests/support/recording_plugin.h"
#include "tests/puzzle/board_fixture.h"

namespace {
using testsupport::BoardFixture;

// Gives a completely filled rectangle, so a test can pick a size by rows and columns alone: Box(4,
// 5) holds 20 ones.
BlockGroupData Box(int32_t rows, int32_t cols) {
    BlockGroupData g;
    g.id = 900;
    g.row = rows;
    g.column = cols;
    g.data.assign(static_cast<size_t>(rows * cols), 1);
    return g;
}

TEST_F(BoardFixture, SmallAndLargeLayouts) {
    BlockGroup* single = Offer(0, 1);
    EXPECT_EQ(single->cubes[0]->SmallPos, (engine::Vec3{0, 0, 0}));
    single->tempUpPos = 1.35f;  // a lift of 1
    single->Larger();
    // A lone block has no offset of its own inside the piece, so its local y after Larger is the
    // lift and nothing else.
    EXPECT_NEAR(single->cubes[0]->GetTransform()->LocalPosition().y, 1, 1e-5);

    // Rows run from top to bottom around the middle of the shape. Row i of 3 lies at (1 - i) times
    // the spacing, which is 0.37 in the tray and twice that, 0.74, while dragged.
    const float smallY[] = {0.37f, 0, -0.37f};
    const float largeY[] = {0.74f, 0, -0.74f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(BlockGroup::SmallPosition(i, 0, 3, 1).y, smallY[i], 1e-5);
        EXPECT_NEAR(BlockGroup::LargePosition(i, 0, 3, 1).y, largeY[i], 1e-5);
    }
    // The longer side decides the tray scale, whichever direction it runs in: a side of 4 gives
    // 0.9, a side of 5 gives 0.75, and up to 3 stays at 1. The 4 × 5 case shows that 5 wins over
    // 4.
    const struct {
        int rows, cols;
        float trayScale;
    } shrink[] = {{4, 2, 0.9f}, {5, 1, 0.75f}, {4, 5, 0.75f}, {3, 3, 1}, {2, 2, 1}};
    for (const auto& c : shrink) {
        SCOPED_TRACE(c.rows * 10 + c.cols);
        BlockGroup* piece = Offer(2, 1);
        // The dealt piece already has blocks from its own shape. The list and the scale are reset
        // so that the second InitWithData starts clean and cubes[0] belongs to the rectangle.
        piece->cubes.clear();
        piece->GetTransform()->SetLocalScale(engine::Vec3::One());
        piece->InitWithData(Box(c.rows, c.cols));
        EXPECT_FLOAT_EQ(piece->GetTransform()->LocalScale().x, c.trayScale);
        piece->Larger();
        EXPECT_FLOAT_EQ(piece->GetTransform()->LocalScale().x, 1) << "every shape at full size while dragged";
        // Smaller has to bring back the scale that fits this shape to the tray; going back to 1
        // would leave the long shapes too big for it.
        piece->Smaller();
        EXPECT_FLOAT_EQ(piece->GetTransform()->LocalScale().x, c.trayScale);
    }
}

TEST_F(BoardFixture, LiftFollowsTheDragHabit) {
    UserGameDataManager::Instance()->data.operationHabit = 0;  // offset drag
    BlockGroup* piece = Offer(0, 4);                            // 2 × 2
    ASSERT_EQ(piece->Data.row, 2);
    Frames(1);  // dealt a moment before it is picked up
    // Taken before the press, because the piece moves with the pointer afterwards and the later
    // heights are measured from the slot.
    const engine::Vec3 slot = piece->GetTransform()->Position();
    Pointer(engine::PointerPhase::Press, slot);
    EXPECT_NEAR(piece->Lift(), 1.25f, 1e-5) << "picked up in the tray";
    Pointer(engine::PointerPhase::Move, {slot.x, slot.y + 3.5f, 0});
    // The same move is sent twice and the lift is read after the second, when the pointer rests at
    // its new height. It has gained 1 over the 1.25 of the pick-up.
    Pointer(engine::PointerPhase::Move, {slot.x, slot.y + 3.5f, 0});
    EXPECT_NEAR(piece->Lift(), 2.25f, 1e-4) << "dragged 3.5 above its slot";
    // A piece that lands is destroyed, which empties a Ref to it. Asserting on the Ref first keeps
    // the next check from reading through a dangling pointer if the piece did land.
    const engine::Ref<BlockGroup> held(piece);
    Pointer(engine::PointerPhase::Move, {slot.x, -9, 0});  // below the tray, where it cannot land
    Pointer(engine::PointerPhase::Release, {slot.x, -9, 0});
    Frames(1);
    ASSERT_TRUE(held) << "it flies back instead of landing";
    EXPECT_EQ(piece->tempUpFactor, 0);

    // The habit is switched within one test, so a new piece in another slot is picked up under the
    // new setting.
    UserGameDataManager::Instance()->data.operationHabit = 1;  // regular drag
    BlockGroup* other = Offer(1, 1);
    Frames(1);
    Pointer(engine::PointerPhase::Press, other->GetTransform()->Position());
    Pointer(engine::PointerPhase::Move, {0, 0, 0});
    EXPECT_NEAR(other->Lift(), 0, 1e-6) << "the blocks sit around the touch point";
    EXPECT_NEAR(other->cubes[0]->GetTransform()->Position().x, 0, 1e-4);
    EXPECT_NEAR(other->cubes[0]->GetTransform()->Position().y, 0, 1e-4);
    Pointer(engine::PointerPhase::Release, {0, 0, 0});
}

TEST_F(BoardFixture, DragIsClampedSoEveryBlockStaysReachable) {
    UserGameDataManager::Instance()->data.operationHabit = 1;
    BlockGroup* piece = Offer(0, 14);  // three columns
    ASSERT_EQ(piece->Data.column, 3);
    Frames(1);
    Pointer(engine::PointerPhase::Press, piece->GetTransform()->Position());
    // Far beyond the top-left corner, so both axes hit their limits in one move.
    Pointer(engine::PointerPhase::Move, {-6, 20, 0});
    // With columns 0.74 apart, the left column's centre is then at -2.29 - 0.74 = -3.03.
    EXPECT_NEAR(piece->GetTransform()->Position().x, -2.29f, 1e-4);
    // The bracket is the piece's half height: 0.37 for each row after the first, from the middle
    // to the top row's centre, plus 0.35 for half a block. The top edge thus stops at 3.85
    // whatever the row count; two rows give 3.85 - 0.72 = 3.13.
    const float top = 3.85f - (0.35f + piece->Data.row * 0.37f - 0.37f);
    EXPECT_NEAR(piece->GetTransform()->Position().y, top, 1e-4);
    EXPECT_TRUE(piece->EnablePut()) << "the clamped corner lies over the board's top-left squares";
    Pointer(engine::PointerPhase::Move, {-1, -8, 0});
    Pointer(engine::PointerPhase::Release, {-1, -8, 0});
    Frames(18);
    EXPECT_NEAR(piece->GetTransform()->LocalPosition().x, 0, 1e-4) << "no square under it: back to the slot in 0.3 s";
    // Two scales are at work. The piece has its tray scale, 1 for this shape, and each block has
    // its own, which is 0.5 in the tray.
    EXPECT_EQ(piece->GetTransform()->LocalScale().x, 1);
    EXPECT_EQ(piece->cubes[0]->GetTransform()->LocalScale().x, 0.5f) << "small again";
}

TEST_F(BoardFixture, DropThroughTheInputRouting) {
    UserGameDataManager::Instance()->data.operationHabit = 0;
    BlockGroup* piece = Offer(0, 4);
    // Taken before the drop, since the raw pointer must not be used once the piece has landed.
    engine::Ref<BlockGroup> ref(piece);
    DragAndRelease(piece, 2, 3);
    Frames(1);
    EXPECT_FALSE(ref) << "the piece object is gone";
    // Squares are numbered row by row, nine to a row: row 2, column 3 is 2 * 9 + 3 = 21. The 2 × 2
    // piece covers 21 and 22, and 30 and 31 a row below.
    for (int id : {21, 22, 30, 31}) EXPECT_NE(At(id)->GetBlock(), nullptr) << id;
    EXPECT_EQ(Save().step, 1);
    EXPECT_EQ(Save().curScore, 4);
}

TEST_F(BoardFixture, LeavingTheBoardClearsMarkersAndPreview) {
    UserGameDataManager::Instance()->data.operationHabit = 1;
    // Square 0 is the one gap in the top row, so a single block held over it would complete the
    // row and set off the preview.
    Draw({".########", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."});
    BlockGroup* single = Offer(0, 1, BlockColorType::purple);
    // The last argument keeps the pointer down: the piece hovers over the square and the checks
    // see the state in the middle of a drag.
    DragAndRelease(single, 0, 0, false);
    EXPECT_TRUE(At(0)->shadow->ActiveSelf());
    EXPECT_EQ(At(4)->GetBlock()->blockColorType, BlockColorType::purple);
    EXPECT_EQ(field->checkPutList, (std::vector<int32_t>{0}));

    Pointer(engine::PointerPhase::Move, {-3.6f, 3.31f, 0});  // clamped, but off square 0's area
    Pointer(engine::PointerPhase::Move, {0, -7, 0});
    EXPECT_FALSE(At(0)->shadow->ActiveSelf());
    EXPECT_TRUE(field->checkPutList.empty());
    EXPECT_EQ(At(4)->GetBlock()->blockColorType, BlockColorType::blue) << "given colours back";

    // Coming back to the same square must paint the row afresh. A preview that remembered square 0
    // as already handled would leave the row blue here.
    Pointer(engine::PointerPhase::Move, PieceOrigin(single, 0, 0));
    EXPECT_EQ(At(4)->GetBlock()->blockColorType, BlockColorType::purple) << "the preview is rebuilt";
    Pointer(engine::PointerPhase::Move, {0, -7, 0});
    EXPECT_EQ(At(4)->GetBlock()->blockColorType, BlockColorType::blue) << "and taken down again";
    EXPECT_FALSE(At(0)->shadow->ActiveSelf());
    Pointer(engine::PointerPhase::Move, PieceOrigin(single, 0, 0));
    Pointer(engine::PointerPhase::Release, PieceOrigin(single, 0, 0));
}

// A 1 × 1 piece over the empty corner of a full top row and left column completes both.
TEST_F(BoardFixture, PreviewOfTheCross) {
    Draw({".########", "#........", "#........", "#........", "#........", "#........", "#........",
          "#........", "#........"});
    BlockGroup* single = Offer(0, 1, BlockColorType::green);
    // The block is tied to its square by hand and the field is called directly, so this test
    // depends on neither the pointer nor the drag clamps.
    single->cubes[0]->ParentSquare = At(0);
    field->OnCheckShowBlockCrush(single);
    int painted = 0;
    // Starts at 1 because square 0 is the empty corner the piece would fill. The other 8 squares
    // of the row and 8 of the column make the 16 counted below.
    for (int id = 1; id < 81; ++id)
        if (Block* b = At(id)->GetBlock()) {
            EXPECT_EQ(b->blockColorType, BlockColorType::green) << id;
            EXPECT_EQ(b->spRenderer->material, engine::Material::Bright) << id;
            ++painted;
        }
    EXPECT_EQ(painted, 16);
    // One for the row and one for the column, although they share this square.
    EXPECT_EQ(At(0)->preCrushCountForAfterPut, 2);
}

TEST_F(BoardFixture, RefreshHintAndOnePlaceHint) {
    BuildGameHud();
    GameUIManager* hud = GameUIManager::inst.Get();
    ASSERT_TRUE(hud && hud->refreshHint);
    UserGameDataManager::Instance()->SetRefreshVideoLimit(2);
    // Only square 80 is free: the single block fits there alone; bigger pieces fit nowhere.
    Draw({"#########", "#########", "#########", "#########", "#########", "#########", "#########",
          "#########", "########."});
    BlockGroup* a = Offer(0, 1);
    Offer(1, 4);  // fits nowhere
    Offer(2, 4);
    field->UpdateGroupStatus(false);
    EXPECT_TRUE(hud->refreshHint->GetGameObject()->ActiveSelf()) << "one of three fits";
    EXPECT_TRUE(a->isHint);
    EXPECT_TRUE(At(80)->selected->ActiveSelf());

    // Takes slot 1 from a piece that fitted nowhere, so two of the three now compete for square
    // 80.
    BlockGroup* d = Offer(1, 1);  // a second piece that fits in exactly one place
    field->UpdateGroupStatus(false);
    EXPECT_FALSE(hud->refreshHint->GetGameObject()->ActiveSelf()) << "two of three fit";
    EXPECT_TRUE(a->isHint);
    EXPECT_FALSE(d->isHint) << "only the first in offer order";
}

TEST_F(BoardFixture, InterstitialEveryHundredSecondsAfterTheFirstGame) {
    UserGameDataManager::Instance()->data.gameCount = 2;
    testsupport::RecordingPlugin* plugin = testsupport::RecordingPlugin::Install();
    // Just short of the limit at 60 frames a second; the 6 frames further down bring it to exactly
    // 100 s. The placements use columns 0, 2 and 4 so that none meets an occupied square.
    Frames(5994);  // 99.9 s
    Place(Offer(0, 1), 0, 0);
    EXPECT_TRUE(plugin->calls.empty());
    Frames(6);
    Place(Offer(0, 1), 0, 2);
    EXPECT_EQ(plugin->calls, std::vector<std::string>{"ShowOptimizedInter(Game)"});
    EXPECT_FALSE(field->cadence->adIsReady);

    UserGameDataManager::Instance()->data.gameCount = 1;
    // Another full 100 s makes an ad ready again, so the unchanged call count is down to the game
    // count and not to the timer.
    Frames(6000);
    Place(Offer(0, 1), 0, 4);
    EXPECT_EQ(plugin->calls.size(), 1u) << "never in the first game";
    EXPECT_TRUE(field->cadence->adIsReady);
}

}  // namespace
