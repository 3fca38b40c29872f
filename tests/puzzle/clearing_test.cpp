// Full lines, their score and counters, and the sweep that removes them.

#include <algorithm>

#include "tests/puzzle/board_fixture.h"

namespace {
using testsupport::BoardFixture;

// The placement's score is k + 9 n² and the counters follow the number of lines.
TEST_F(BoardFixture, ScoreAndCountersByLines) {
    // With k blocks and n lines, 3 blocks with 2 rows and 1 column give 3 + 9 × 3² = 84. One line
    // raises none of the lots counters, and five lines count in lots_crush4 along with four.
    const struct {
        int blocks, rows, cols, score, lots2, lots3, lots4;
    } cases[] = {{3, 0, 0, 3, 0, 0, 0},    {3, 1, 0, 12, 0, 0, 0},  {3, 1, 1, 39, 1, 0, 0}, {3, 2, 1, 84, 0, 1, 0},
                 {3, 4, 0, 147, 0, 0, 1},  {3, 3, 2, 228, 0, 0, 1}, {1, 0, 1, 10, 0, 0, 0}};
    const int pieceIds[] = {0, 0, 0, 0, 0, 0, 1};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.score);
        // The save starts afresh for each case, but the user's data lives on, so the best score
        // checked after the loop covers all cases.
        Save() = GameSaveData();
        UserGameDataManager::Instance()->data.totalScore = 100;
        BlockGroupData shape;
        shape.row = 1;
        shape.column = c.blocks;
        shape.data.assign(static_cast<size_t>(c.blocks), 1);
        if (pieceIds[i] == 1) shape = *BlockGroupDataService::Instance()->GetGroupData(1);
        BlockGroup* piece = Offer(0, 1);
        // The offered single is refilled with the case's shape. Its old cube leaves the list
        // first, so the piece holds only the new blocks.
        piece->cubes.clear();
        piece->InitWithData(shape);
        // The line counts are set by hand and the score starts at 0, so StatisScore is tested
        // without a board scan.
        field->_blockCrushes = {c.rows, c.cols, 0};
        field->StatisScore(piece);
        EXPECT_EQ(field->_blockCrushes.score, c.score);
        EXPECT_EQ(Save().curScore, c.score);
        EXPECT_EQ(Save().difficultScore, c.score);
        EXPECT_EQ(UserGameDataManager::Instance()->data.totalScore, 100 + c.score);
        // Counts placements that clear something, not lines: four rows at once still add 1.
        EXPECT_EQ(Save().totalCrush, c.rows + c.cols > 0 ? 1 : 0);
        EXPECT_EQ(Save().lots_crush2, c.lots2);
        EXPECT_EQ(Save().lots_crush3, c.lots3);
        EXPECT_EQ(Save().lots_crush4, c.lots4);
    }
    // The last case scores only 10, so this also shows that a lower score does not replace the
    // best.
    EXPECT_EQ(UserGameDataManager::Instance()->data.bestScore, 228) << "the best score follows";
}

TEST_F(BoardFixture, RowAndColumnThroughOneSquareClearTogether) {
    // Row 4 and column 4 each lack only square 40, so one block completes both.
    Draw({"....#....", "....#....", "....#....", "....#....", "####.####", "....#....", "....#....",
          "....#....", "....#...."});
    BlockGroup* single = Offer(0, 1, BlockColorType::pink);
    Place(single, 4, 4);
    EXPECT_EQ(field->_blockCrushes.row, 1);
    EXPECT_EQ(field->_blockCrushes.col, 1);
    EXPECT_EQ(At(40)->preNormalCrushCount, 2);
    EXPECT_TRUE(At(40)->isColCrush);
    EXPECT_FALSE(At(36)->isColCrush);
    // 9 + 9 = 18 entries for 17 squares. Code that walks the list meets the crossing block twice
    // and must cope with it.
    EXPECT_EQ(field->_crushList.size(), 18u) << "the crossing block is listed twice";
    EXPECT_EQ(field->_blockCrushes.score, 1 + 36);
    EXPECT_EQ(Save().lots_crush2, 1);
    // Kept in a variable so that both iterators below come from the same list.
    const auto sounds = Sounds();
    EXPECT_EQ(std::vector<std::string>(sounds.end() - 2, sounds.end()),
              (std::vector<std::string>{"lotsEliminate1", "game_eliminate2"}));
    EXPECT_EQ(At(4)->GetBlock()->blockColorType, BlockColorType::pink) << "the lines flash in the piece's colour";
    EXPECT_EQ(At(4)->GetBlock()->originColorType, BlockColorType::blue);
    Frames(40);
    for (int id = 0; id < 81; ++id) EXPECT_EQ(At(id)->GetBlock(), nullptr) << id;
}

TEST_F(BoardFixture, SolidBlockLeavesItsRowOpen) {
    // The S block is on square 40. Filling 44 leaves no gap in the row, yet the row is not
    // complete, and the score is the one block alone.
    Draw({".........", ".........", ".........", ".........", "####S###.", ".........", ".........",
          ".........", "........."});
    Place(Offer(0, 1), 4, 8);
    EXPECT_EQ(field->_blockCrushes.row, 0) << "the scan passes the Solid square and reaches only 8";
    EXPECT_EQ(field->_blockCrushes.score, 1);
}

// Rows sweep left to right and columns bottom to top, one block per 0.045 s, all at once.
TEST_F(BoardFixture, SweepOrderAndTiming) {
    Draw({"########.", "........#", "........#", "........#", "........#", "........#", "........#",
          "........#", "........#"});
    Place(Offer(0, 1), 0, 8);
    ASSERT_EQ(field->_blockCrushes.row, 1);
    ASSERT_EQ(field->_blockCrushes.col, 1);
    // -1 means the block is still there. Frame 0 is read before any time passes, so blocks removed
    // during the drop itself get 0.
    std::vector<int> goneAt(81, -1);
    for (int frame = 0; frame <= 30; ++frame) {
        for (int id = 0; id < 81; ++id)
            if (goneAt[static_cast<size_t>(id)] < 0 && (id < 9 || id % 9 == 8) && !At(id)->GetBlock())
                goneAt[static_cast<size_t>(id)] = frame;
        Frames(1);
    }
    // Each 0.045 s wait ends at the first frame after it: three frames at 1/60 s.
    for (int c = 0; c < 8; ++c) EXPECT_EQ(goneAt[static_cast<size_t>(c)], 3 * c) << "row, column " << c;
    // The column starts at the bottom, so row 8 goes at frame 0 and row 0 at 3 × 8 = 24. The row's
    // sweep would reach the shared square 8 at that same frame, which is why the loop above stops
    // at column 7.
    for (int r = 8; r >= 0; --r) EXPECT_EQ(goneAt[static_cast<size_t>(r * 9 + 8)], 3 * (8 - r)) << "column, row " << r;
    // 24 frames are 0.4 s. Rounding each wait up to a whole frame makes the sweep slower than its
    // nominal 0.36 s, never faster.
    EXPECT_GE(goneAt[8] / 60.0, 8 * 0.045) << "the crossing square is the column's ninth, no sooner than 0.36 s";
}

TEST_F(BoardFixture, TutorialPlacementClearsWithoutScore) {
    GameManager::curStageId = 1;
    // The stage id and the course manager are both in place before the drop, so the placement
    // counts as a tutorial step.
    engine::GameObject::Create("CourseManager")->AddComponent<CourseManager>();
    Draw({"########.", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."});
    Place(Offer(0, 1), 0, 8);
    EXPECT_EQ(field->_blockCrushes.row, 1);
    EXPECT_EQ(Save().curScore, 0);
    EXPECT_EQ(Save().difficultScore, 0);
    EXPECT_EQ(Save().totalCrush, 0);
    // The ninth block goes at frame 24, so 30 frames see the whole row out.
    Frames(30);
    EXPECT_EQ(At(0)->GetBlock(), nullptr) << "its line still clears";
}

}  // namespace
