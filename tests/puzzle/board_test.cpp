// The board model and the fit test.

#include <set>

#include "engine/core/transform.h"
#include "framework/pool_manager.h"
#include "tests/puzzle/board_fixture.h"

namespace {
using testsupport::BoardFixture;

TEST_F(BoardFixture, SquaresSitAtTheirSpacingAndAreMadeOnce) {
    ASSERT_EQ(field->_squares.size(), 81u);
    // The four corners fix the origin, the spacing and the direction of both axes: row 0 is at the
    // top, column 0 at the left.
    const struct {
        int id;
        float x, y;
    } corners[] = {{0, -2.96f, 2.96f}, {8, 2.96f, 2.96f}, {72, -2.96f, -2.96f}, {80, 2.96f, -2.96f}};
    for (const auto& c : corners) {
        SCOPED_TRACE(c.id);
        const engine::Vec3 p = At(c.id)->GetTransform()->LocalPosition();
        EXPECT_NEAR(p.x, c.x, 1e-5);
        EXPECT_NEAR(p.y, c.y, 1e-5);
        EXPECT_EQ(At(c.id)->id, c.id);
    }
    EXPECT_EQ(At(40)->Delta, Square::SquareDelta(4, 4));

    // A highlight is switched on first, so that the second start has something to hide.
    At(10)->ShowSelected(true);
    field->InitBoard();
    EXPECT_EQ(field->_squares.size(), 81u) << "a second start reuses the squares";
    EXPECT_FALSE(At(10)->selected->ActiveSelf()) << "and hides every highlight";
}

TEST_F(BoardFixture, SpawnOnAnOccupiedSquareReusesItsBlockAndCrushIsOnce) {
    At(3)->SpwanBlock(BlockType::Normal, BlockColorType::pink);
    Block* first = At(3)->GetBlock();
    // Scaling in takes half a second, 30 frames at 1/60 s. Waiting 40 brings the block to full
    // size, so the zero scale checked below can only come from the second spawn.
    Frames(40);
    At(3)->SpwanBlock(BlockType::Normal, BlockColorType::purple);
    EXPECT_EQ(At(3)->GetBlock(), first);
    EXPECT_EQ(first->originColorType, BlockColorType::purple);
    EXPECT_EQ(first->GetTransform()->LocalScale().x, 0) << "it scales in again";
    // 31 frames are about 0.517 s, one frame past the half second.
    Frames(31);
    EXPECT_NEAR(first->GetTransform()->LocalScale().x, 1, 1e-4) << "within half a second";

    // The reset crushes the block and empties its square, but the block goes to the pool and is
    // not destroyed, so the pointer can still be used below.
    field->ResetGameField();
    EXPECT_EQ(At(3)->GetBlock(), nullptr);
    EXPECT_TRUE(first->isCrushToNull);
    first->Crush();  // a second crush of the same trip does nothing
    EXPECT_FALSE(first->GetGameObject()->ActiveSelf()) << "back in the pool";
}

TEST_F(BoardFixture, PreviewPaintKeepsTheGivenColour) {
    At(0)->SpwanBlock(BlockType::Normal, BlockColorType::green);
    Block* block = At(0)->GetBlock();
    // Painting changes the shown colour only. The original colour stays stored on the block, and
    // passing it back, as below, undoes a preview.
    block->SetCubeColor(BlockColorType::pink);
    EXPECT_EQ(block->originColorType, BlockColorType::green);
    block->SetCubeColor(block->originColorType);
    // The sprites are indexed by the colour's enum value, so the order of colorBlocks must match
    // the order of the enum.
    EXPECT_EQ(block->spRenderer->sprite, block->colorBlocks[static_cast<size_t>(BlockColorType::green)]);
    const auto sprite = block->spRenderer->sprite;
    block->SetBlockType(BlockType::None);
    EXPECT_EQ(block->spRenderer->sprite, sprite) << "None changes the type, not the sprite";
}

// Fit statuses and anchors: the target is one of the row-major candidates.
TEST_F(BoardFixture, FitTestFindsEveryAnchor) {
    BlockGroup* single = Offer(0, 1);  // 1 × 1
    field->CheckPutBlock(single);
    EXPECT_EQ(single->Status, GroupStatus::Enable);
    EXPECT_EQ(single->_putStatus, PutStatus::Vaild);
    std::set<int> targets;
    // 200 even draws from 81 squares reach about 74 different ones on average, so asking for more
    // than 60 leaves room for chance while a fixed or narrow choice still fails.
    for (int i = 0; i < 200; ++i) {
        field->CheckPutBlock(single);
        targets.insert(single->TargetSquares[0]->id);
    }
    EXPECT_GT(targets.size(), 60u) << "a random one of 81 candidates";

    // The bar is looked up by its box, not by its id, so renumbering the catalogue does not break
    // the test.
    const BlockGroupData* bar = nullptr;  // the vertical five
    for (const auto& g : BlockGroupDataService::Instance()->groups)
        if (g.row == 5 && g.column == 1) bar = &g;
    ASSERT_NE(bar, nullptr);
    BlockGroup* five = Offer(1, bar->id);
    std::set<int> rows;
    // Five rows of nine columns give 45 anchors. With 300 draws the chance of never meeting row 4
    // is 0.8 to the power 300, practically nil, so the largest row seen is the true limit: row 5
    // would need a row 9.
    for (int i = 0; i < 300; ++i) {
        field->CheckPutBlock(five);
        rows.insert(five->TargetSquares[0]->id / 9);
    }
    EXPECT_EQ(*rows.rbegin(), 4) << "anchors in rows 0 to 4 only";
}

TEST_F(BoardFixture, OnePlaceLeftIsOnlyOneUntilTheBoardChanges) {
    // The only gap is at row 4, column 2: 4 × 9 + 2 = 38.
    Draw({"#########", "#########", "#########", "#########", "##.######", "#########", "#########",
          "#########", "#########"});
    BlockGroup* single = Offer(0, 1);
    field->CheckPutBlock(single);
    EXPECT_EQ(single->Status, GroupStatus::OnlyOne);
    ASSERT_EQ(single->TargetSquares.size(), 1u);
    EXPECT_EQ(single->TargetSquares[0]->id, 38);

    At(0)->GetBlock()->Crush();
    field->CheckPutBlock(single);
    EXPECT_EQ(single->Status, GroupStatus::Enable) << "two places now";

    At(0)->SpwanBlock(BlockType::Normal, BlockColorType::blue);
    // With 0 and 38 both filled nothing is free. The fit test also has to empty the target list,
    // or the piece would keep pointing at a square that is now taken.
    At(38)->SpwanBlock(BlockType::Normal, BlockColorType::blue);
    field->CheckPutBlock(single);
    EXPECT_EQ(single->Status, GroupStatus::Disable);
    EXPECT_TRUE(single->TargetSquares.empty());
    EXPECT_EQ(single->_putStatus, PutStatus::NoVaild);
}

// The square a dragged block is over: the first free one in id order whose touch area holds the point,
// across the board, on the areas' shared edges and corners, and off the board.
TEST_F(BoardFixture, FreeSquareAtIsTheFirstFreeSquareHoldingThePoint) {
    // Blocks stand on 0, 22 and 80: two corners and one square inside the board.
    Draw({"#........", ".........", "....#....", ".........", ".........", ".........", ".........", ".........",
          "........#"});
    // Square 41 has no block but refuses pieces, so the search must look at isCanPut as well as at
    // the block.
    At(41)->isCanPut = false;
    const engine::Vec3 first = At(0)->GetTransform()->Position();
    // Square 10 lies one row and one column from square 0, so one difference gives both spacings.
    // stepY is negative, as rows run downwards.
    const engine::Vec3 next = At(10)->GetTransform()->Position();
    const float stepX = next.x - first.x, stepY = next.y - first.y;
    int found = 0, shared = 0;
    // i = 0 is the left edge of column 0, 4 its centre, 8 the edge it shares with column 1 and 72
    // the right edge of the board. Going 12 steps further reaches one and a half cells outside,
    // where no square should be found.
    for (int i = -12; i <= 9 * 8 + 12; ++i)
        for (int j = -12; j <= 9 * 8 + 12; ++j) {
            // Eighths of the spacing from half a cell before square 0's centre: edges and corners included.
            const engine::Vec2 at{first.x + stepX * (static_cast<float>(i) / 8 - 0.5f),
                                  first.y + stepY * (static_cast<float>(j) / 8 - 0.5f)};
            Square* expected = nullptr;
            int holding = 0;
            // The loop does not stop at the first match, because it also counts how many touch
            // areas hold the point. On a shared edge there are several, and the lowest free id
            // wins.
            for (int id = 0; id < 81; ++id) {
                holding += At(id)->ContainPos(at);
                if (!expected && !At(id)->GetBlock() && At(id)->isCanPut && At(id)->ContainPos(at)) expected = At(id);
            }
            shared += holding > 1;
            // An assertion that stops at the first mismatch, as the grid has 97 × 97 = 9409
            // points.
            ASSERT_EQ(field->FreeSquareAt(at), expected) << at.x << ", " << at.y;
            found += expected != nullptr;
        }
    // The 77 open squares have 49 points each strictly inside their cell, 3773 in all, so passing
    // 4000 takes points on the edges too. Both totals guard against a grid that misses the board
    // and compares null with null.
    EXPECT_GT(found, 4000);
    EXPECT_GT(shared, 100) << "points on shared edges";
}

TEST_F(BoardFixture, MarkedBlocksAreFreeForTheFitTestButNotForDragging) {
    Draw(std::vector<std::string>(9, "#########"));
    // Marks every block as about to clear while leaving it on its square. The two lookups then
    // differ: the fit test skips marked blocks, the drag lookup sees any block as an obstacle.
    for (const auto& ref : field->_squares) ref->SetBlockPre(true);
    BlockGroup* single = Offer(0, 1);
    field->CheckPutBlock(single);
    EXPECT_EQ(single->Status, GroupStatus::Enable) << "every square counts as free";
    EXPECT_TRUE(field->CheckBlockCanCrush(single->Data));

    // The last argument keeps the piece held at the end of the drag. The release at the end of the
    // test finishes the gesture.
    DragAndRelease(single, 4, 4, false);
    EXPECT_FALSE(single->EnablePut()) << "no drag step finds a square while the blocks are there";
    Pointer(engine::PointerPhase::Release, single->GetTransform()->Position());
}

}  // namespace

namespace {
using testsupport::BoardFixture;

// The landing flash of each dropped block plays on its square and goes back to the pool when its
// animation ends. The flashes of two pieces are made with the board, so no drop clones one.
TEST_F(BoardFixture, LandingFlashesPlayOnTheSquaresAndAreReused) {
    // Counts only active flashes that are children of a square, so one that has been put back and
    // switched off is not counted.
    auto flashes = [this] {
        int n = 0;
        for (int id = 0; id < 81; ++id)
            for (engine::Transform* child : At(id)->GetTransform()->Children())
                n += child->GetGameObject()->Name() == "PutDownEffect" && child->GetGameObject()->ActiveSelf();
        return n;
    };
    VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    BlockGroup* first = Offer(0, 4);  // the 2 × 2 square
    // The size is read before the drop, so nothing below depends on the piece still being there.
    // It is 4 for this shape.
    const size_t blocks = first->cubes.size();
    // The count before any drop is the baseline for the checks below, so they hold whatever number
    // was prepared. If 8 were waiting, a drop would leave 4 and the end of the animation would
    // bring back 8.
    const size_t waiting = pool->PooledCount("PutDownEffect");
    EXPECT_GE(waiting, 2 * blocks) << "made with the board, before any drop";
    EXPECT_GE(pool->PooledCount(Block::POOL_NAME), 81u) << "a full board's blocks wait too";
    Place(first, 0, 0);
    EXPECT_EQ(flashes(), static_cast<int>(blocks));
    EXPECT_EQ(pool->PooledCount("PutDownEffect"), waiting - blocks) << "the first drop takes them from the pool";
    Frames(60);
    EXPECT_EQ(flashes(), 0) << "gone when their animation ended";
    EXPECT_EQ(pool->PooledCount("PutDownEffect"), waiting) << "and back in the pool";
    // The second piece lands on other squares. If its flashes were cloned, the pool count would
    // stay at the baseline and not fall by four.
    Place(Offer(0, 4), 4, 4);
    EXPECT_EQ(flashes(), static_cast<int>(blocks));
    EXPECT_EQ(pool->PooledCount("PutDownEffect"), waiting - blocks) << "taken from the pool again, not cloned";
}

}  // namespace
