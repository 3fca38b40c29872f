// The board as plain data: the bit set across its two words, anchors against a cell-by-cell
// count, full lines, and the board's model staying true to its squares through a game.

#include <gtest/gtest.h>

#include <vector>

#include "puzzle/block_group_data_service.h"
#include "puzzle/board_model.h"
#include "tests/puzzle/board_fixture.h"

namespace {
using testsupport::BoardFixture;

// Row r and character c give id 9r + c, so the last mark of the last row is 80. Only '#' sets a
// bit and every other mark reads as free. The strings are indexed without a check, so a picture
// needs nine rows of nine characters.
SquareSet FromPicture(const std::vector<std::string>& rows) {
    SquareSet set;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (rows[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#') set.Set(BoardModel::SquareId(r, c));
    return set;
}

TEST(SquareSetTest, BitsCrossTheWordBoundaryAndStayWithinTheBoard) {
    SquareSet s = SquareSet::Of(60);
    // 80 + 5 = 85 would still fit in a second 64-bit word, so the shift has to cut it off itself.
    s.Set(80);
    EXPECT_EQ(s.ShiftedBy(5), SquareSet::Of(65)) << "60 moves into the high word, 80 falls off";
    EXPECT_EQ(SquareSet::Of(0).ShiftedBy(80), SquareSet::Of(80));
    EXPECT_EQ(SquareSet::All().Count(), 81);
    EXPECT_EQ((~SquareSet::Of(3)).Count(), 80) << "the complement holds no id past 80";
    EXPECT_FALSE(SquareSet::All().Test(81));
    EXPECT_FALSE(SquareSet::All().Test(-1));
    // The ids are joined out of order, and 63 and 64 lie on either side of the word boundary.
    // ForEach has to give them back ascending, the low word before the high one.
    std::vector<int> ids;
    (SquareSet::Of(70) | SquareSet::Of(2) | SquareSet::Of(63) | SquareSet::Of(64)).ForEach([&](int id) { ids.push_back(id); });
    EXPECT_EQ(ids, (std::vector<int>{2, 63, 64, 70}));
}

// Every catalogue shape on a few boards: the anchors are exactly the places a cell-by-cell check finds.
TEST(BoardModelTest, AnchorsMatchACellByCellCheck) {
    // The empty board has 49 anchors for the cross (7 × 7) and 9 for the bar. On the second only
    // the bar fits, once, at id 27 in the empty row 3. The third has three single holes and takes
    // neither, which covers the empty list.
    const std::vector<std::vector<std::string>> boards = {
        std::vector<std::string>(9, "........."),
        {"#.#.#.#.#", ".#.#.#.#.", "#########", ".........", "##..##..#", "..##..##.", "#########", "#...#...#",
         "#.#.#.#.#"},
        {"#########", "##.######", "#########", "####.####", "#########", "#########", "######.##", "#########",
         "#########"},
    };
    // An anchor is the top left square of the shape's box. The cross does not cover its own
    // corners, so it may be anchored on a taken square.
    BlockGroupData cross;
    cross.row = cross.column = 3;
    cross.data = {0, 1, 0, 1, 1, 1, 0, 1, 0};
    BlockGroupData bar;
    bar.row = 1;
    bar.column = 9;
    bar.data.assign(9, 1);
    for (const auto& picture : boards)
        for (const BlockGroupData& data : {cross, bar}) {
            const SquareSet taken = FromPicture(picture);
            std::vector<int> expected;
            // The bounds keep the whole box on the board: the cross tries rows and columns 0 to 6,
            // the bar only column 0.
            for (int r = 0; r + data.row <= 9; ++r)
                for (int c = 0; c + data.column <= 9; ++c) {
                    bool free = true;
                    for (int i = 0; i < data.row; ++i)
                        for (int j = 0; j < data.column; ++j)
                            if (data.IsBlock(i, j) && picture[static_cast<size_t>(r + i)][static_cast<size_t>(c + j)] == '#')
                                free = false;
                    if (free) expected.push_back(BoardModel::SquareId(r, c));
                }
            std::vector<int> found;
            // The callback returns true each time and is handed every anchor, so the lists are
            // compared whole, including their row-major order.
            BoardModel::ForEachAnchor(PieceShape::Of(data), taken, [&](int anchor) {
                found.push_back(anchor);
                return true;
            });
            // Row 1 differs on all three boards and the width differs between the shapes, so
            // together they name the failing case.
            SCOPED_TRACE(picture[1] + " " + std::to_string(data.column));
            EXPECT_EQ(found, expected);
            EXPECT_EQ(BoardModel::Fits(PieceShape::Of(data), taken), !expected.empty());
        }
    EXPECT_FALSE(BoardModel::Fits(PieceShape{}, SquareSet())) << "an empty shape fits nowhere";
}

TEST(BoardModelTest, FullLinesAndPositions) {
    const SquareSet filled = FromPicture({"#########", "#.#######", "#########", "#........", "#........", "#........",
                                          "#........", "#........", "#........"});
    // Bit r stands for row r: rows 0 and 2 are full, 1 + 4 = 5. Row 1 has a gap at column 1, which
    // also leaves column 0 as the only full column.
    EXPECT_EQ(BoardModel::FullRows(filled), 0b101);
    EXPECT_EQ(BoardModel::FullColumns(filled), 0b1);
    // Centres run from -2.96 to 2.96 over eight steps, 0.74 each. x grows with the column and y
    // falls as the row grows.
    EXPECT_FLOAT_EQ(BoardModel::SquarePosition(0).x, -2.96f);
    EXPECT_FLOAT_EQ(BoardModel::SquarePosition(80).y, -2.96f);
    EXPECT_EQ(BoardModel::Column(8).Count(), 9);
    EXPECT_TRUE(BoardModel::Column(8).Test(80));
}

// The board's model is what its squares hold, through drops, a clear, a sweep and a restart.
TEST_F(BoardFixture, TheModelFollowsTheSquares) {
    // Rebuilds both sets from the blocks on the squares and compares them with the board's own, so
    // a change that updates only one side fails at the stage named by the argument.
    auto expectInSync = [this](const char* when) {
        SCOPED_TRACE(when);
        SquareSet occupied;
        SquareSet marked;
        for (int id = 0; id < 81; ++id)
            if (const Block* block = At(id)->GetBlock()) {
                occupied.Set(id);
                marked.Set(id, block->isPreCrush);
            }
        EXPECT_EQ(field->Model().Occupied(), occupied);
        EXPECT_EQ(field->Model().Marked(), marked);
    };
    expectInSync("empty");
    Draw({".########", ".........", ".........", ".........", ".........", ".........", ".........", ".........",
          "S........"});
    expectInSync("drawn");
    // After the drop the nine blocks of row 0 are still on their squares, only marked, so they
    // count as occupied and marked at once.
    Place(Offer(0, 1), 0, 0);  // completes row 0
    expectInSync("dropped");
    EXPECT_TRUE(field->Model().Marked().Any()) << "row 0 is about to clear";
    // A row loses one block every three frames, the ninth at frame 24, so 40 frames finish the
    // sweep.
    Frames(40);
    expectInSync("swept");
    // Only the S block is left, at row 8, column 0: 8 × 9 = 72. It stays occupied but is missing
    // from the set used for counting lines.
    EXPECT_EQ(field->Model().Occupied(), SquareSet::Of(72));
    EXPECT_FALSE(field->Model().Counting().Test(72)) << "a solid block completes no line";
    field->ResetGameField();
    expectInSync("reset");
}

}  // namespace
