// Normal and easier deals, the scripted queue, and the test that follows every deal.

#include <set>

#include "engine/core/log.h"
#include "puzzle/block_type_ctrl_service.h"
#include "puzzle/deal_buckets.h"
#include "tests/puzzle/board_fixture.h"

namespace {
using testsupport::BoardFixture;

// Every cell is filled, so the shape is a solid rectangle of rows × cols blocks.
BlockGroupData Shape(int32_t id, BlockGroupHardType type, int32_t family, int32_t rows, int32_t cols) {
    BlockGroupData g;
    g.id = id;
    g.type = family;
    g.row = rows;
    g.column = cols;
    g.blockGroupHardType = type;
    g.data.assign(static_cast<size_t>(rows * cols), 1);
    return g;
}

TEST(DealBucketsTest, ClassesWeighedByTheirFamilies) {
    BlockGroupDataService catalogue;
    // Each class weighs its weight times its number of families: 0.8, 0.7, 0.7, 0.1 and 0,
    // together 2.3. Divided by that sum they give 8/23, 7/23, 7/23, 1/23 and 0.
    const int families[] = {4, 2, 2, 1, 1};
    int32_t id = 1;
    for (int t = 0; t < 5; ++t)
        for (int f = 0; f < families[t]; ++f)
            catalogue.groups.push_back(Shape(id++, static_cast<BlockGroupHardType>(t), 10 * t + f, 1, 1));
    const DealBuckets buckets = DealBuckets::For(catalogue, {0.2f, 0.35f, 0.35f, 0.1f, 0});
    ASSERT_EQ(buckets.Count(), 5u);
    const float expected[] = {8 / 23.0f, 7 / 23.0f, 7 / 23.0f, 1 / 23.0f, 0};
    for (size_t b = 0; b < 5; ++b) EXPECT_NEAR(buckets[b].probability, expected[b], 1e-6) << b;

    // The running sums are about 0.348, 0.652, 0.957 and 1. So 0.5 falls in B and 0.99 in D, while
    // a draw that rounding pushes past the end falls back to A.
    EXPECT_EQ(buckets.Pick(0), BlockGroupHardType::A);
    EXPECT_EQ(buckets.Pick(0.5f), BlockGroupHardType::B);
    EXPECT_EQ(buckets.Pick(0.99f), BlockGroupHardType::D);
    EXPECT_EQ(buckets.Pick(1.0001f), BlockGroupHardType::A) << "a draw above the last running sum";

    BlockGroupDataService single;
    // With one family per class the products are the weights, which already add up to 1, so
    // dividing by the sum changes nothing.
    for (int t = 0; t < 5; ++t) single.groups.push_back(Shape(t + 1, static_cast<BlockGroupHardType>(t), t, 1, 1));
    const DealBuckets plain = DealBuckets::For(single, {0.25f, 0.35f, 0.25f, 0.15f, 0});
    EXPECT_FLOAT_EQ(plain[1].probability, 0.35f) << "one family each: the weights themselves";
}

TEST_F(BoardFixture, RescueOffersTheFirstFittingShapeInCatalogueOrder) {
    auto catalogue = std::make_unique<BlockGroupDataService>();
    // The five 3 × 3 squares come first and cannot fit the board below, so the search must pass
    // them. Both later shapes fit, and the 1 × 2 wins only by coming earlier.
    for (int t = 0; t < 5; ++t) catalogue->groups.push_back(Shape(10 + t, static_cast<BlockGroupHardType>(t), t, 3, 3));
    catalogue->groups.push_back(Shape(20, BlockGroupHardType::F, 5, 1, 2));
    catalogue->groups.push_back(Shape(21, BlockGroupHardType::F, 6, 1, 1));
    // Replaces the shared catalogue and hands over its ownership, so the local pointer is empty
    // from here on.
    BlockGroupDataService::inst = std::move(catalogue);
    Draw({"..#######", "#########", "#########", "#########", "#########", "#########", "#########",
          "#########", "#########"});
    const auto drawn = field->GetFakeRandomVaildBlocks();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].id, 20) << "the first shape that fits, not the single block";
    // Only the first piece has to fit. The second comes from the 3 × 3 squares, ids 10 to 14,
    // although the board has no room for one.
    EXPECT_GE(drawn[1].id, 10);
    EXPECT_LE(drawn[1].id, 14);
}

TEST_F(BoardFixture, ScriptedModeDealsTheFixedList) {
    GameManager::curStageId = -1;
    // Called again after the stage id changes, so that the scripted mode is set up before the
    // first deal.
    field->InitBefore();
    const std::vector<std::vector<int>> expected = {{1, 35, 14}, {4, 5, 38}, {38, 3, 14}, {5, 38, 38}};
    for (const auto& deal : expected) {
        field->SpawnGroups();
        std::vector<int> ids;
        // An empty slot is written as -1, so a missing piece shows as a mismatch and is not
        // dereferenced.
        for (const auto& ref : field->_cubeGroups) ids.push_back(ref ? ref->Data.id : -1);
        EXPECT_EQ(ids, deal);
        Frames(1);
    }
}

TEST_F(BoardFixture, EasierDealInTheFirstFortyPercentOfTheCycle) {
    BlockTypeCtrlService::Instance()->BlockTypeConfig.Score = 1000;
    // 2399 leaves 399, under 40 percent of 1000, and 2400 leaves exactly 400, which is already too
    // much. Stage -1 is tried with the same 2399, so there the stage alone makes the difference.
    const struct {
        int stage, difficult;
        bool easier;
    } cases[] = {{0, 2399, true}, {0, 2400, false}, {0, 0, true}, {-1, 2399, false}, {1, 3999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficult);
        GameManager::curStageId = c.stage;
        Save().difficultScore = c.difficult;
        EXPECT_EQ(field->ShouldDealEasier(), c.easier);
    }
    // With no cycle the limit is 40 percent of 0, and a score of 5 is not below it.
    BlockTypeCtrlService::Instance()->BlockTypeConfig.Score = 0;
    GameManager::curStageId = 0;
    Save().difficultScore = 5;
    EXPECT_FALSE(field->ShouldDealEasier()) << "a cycle of 0 takes the score itself as the remainder";
}

TEST_F(BoardFixture, RevivalDealStaysInTheEasyClasses) {
    Save().vaildColors = {BlockColorType::blue, BlockColorType::green, BlockColorType::pink};
    // The choice is random and one deal could stay within A and B by luck, so 20 deals check 60
    // pieces.
    for (int round = 0; round < 20; ++round) {
        field->RefreshBlock(true);
        for (const auto& ref : field->_cubeGroups) {
            ASSERT_TRUE(ref);
            EXPECT_LE(static_cast<int>(ref->Data.blockGroupHardType), static_cast<int>(BlockGroupHardType::B));
        }
        Frames(1);
    }
}

TEST_F(BoardFixture, EasierDealWithNothingFittingOffersOneShapeThrice) {
    // The board is full and nothing is marked, so no shape fits anywhere.
    Draw(std::vector<std::string>(9, "#########"));
    field->RefreshBlock(false);
    ASSERT_EQ(field->_cubeGroups.size(), 3u);
    EXPECT_EQ(field->_cubeGroups[0]->Data.id, field->_cubeGroups[1]->Data.id);
    EXPECT_EQ(field->_cubeGroups[1]->Data.id, field->_cubeGroups[2]->Data.id);
    EXPECT_EQ(GameDataManager::gameProcess, GameProcess::Gameing) << "its own test does not end the game";
}

TEST_F(BoardFixture, NoPlayablePieceAsksForTheEndOfTheGame) {
    engine::LogCapture log;
    field->_cubeGroups.clear();
    // With an empty tray no piece is playable. The argument decides whether that may end the game:
    // false leaves the game running, true goes on to ask for its end.
    field->UpdateGroupStatus(false);
    EXPECT_EQ(GameDataManager::gameProcess, GameProcess::Gameing);
    field->UpdateGroupStatus(true);
    EXPECT_TRUE(log.Contains("no valid group!"));
    EXPECT_EQ(GameDataManager::gameProcess, GameProcess::Over) << "a short, low game ends without an offer";
}

TEST_F(BoardFixture, NormalDealReplacesTheTrayAtOnce) {
    // With a single valid colour the colour of every piece is known in advance.
    Save().vaildColors = {BlockColorType::orange};
    field->SpawnGroups();
    std::vector<BlockGroup*> first;
    // The old addresses are kept only for comparison and must not be followed after the next deal.
    // As the old pieces still exist in this frame, a new one cannot share an address with them.
    for (const auto& ref : field->_cubeGroups) first.push_back(ref.Get());
    field->SpawnGroups();  // in the same frame: the old pieces are still being destroyed
    ASSERT_EQ(field->_cubeGroups.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(field->_cubeGroups[i]) << "slot " << i << " was freed for the new piece";
        EXPECT_NE(field->_cubeGroups[i].Get(), first[i]);
        EXPECT_EQ(field->_cubeGroups[i]->FirstColor(), BlockColorType::orange);
        EXPECT_EQ(field->_cubeGroups[i]->Slot(), field->touchFields[i].Get());
    }
}

}  // namespace
