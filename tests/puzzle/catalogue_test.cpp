/*
 * Tests the shape catalogue and the class weights that follow the score, without a board. The
 * fixture clears the singletons around each of its tests, so a catalogue loaded by one does not
 * reach the next. The first test reads the shared catalogue through Instance(); the other two fill
 * a local one, by hand or from JSON through the record reader. Picture turns a shape into text, so
 * that shapes are compared by form and not by id. The weights test works on a local service and
 * needs no fixture.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "framework/record_archive.h"
#include "framework/singleton_registry.h"
#include "puzzle/block_group_data_service.h"
#include "puzzle/block_type_ctrl_service.h"

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { VexFramework::SingletonRegistry::ResetAll(); }
    void TearDown() override { VexFramework::SingletonRegistry::ResetAll(); }
    // Each row ends with a slash, so three blocks down, #/#/#/, differ from three across, ###/.
    static std::string Picture(const BlockGroupData& g) {
        std::string out;
        for (int i = 0; i < g.row; ++i) {
            for (int j = 0; j < g.column; ++j) out += g.IsBlock(i, j) ? '#' : '.';
            out += '/';
        }
        return out;
    }
};

// What the board asks of the shipped catalogue.
TEST_F(CatalogueTest, ShippedCatalogueHoldsWhatTheGameNeeds) {
    // The capture has to exist before the first Instance() call, or messages logged while the
    // catalogue is read would be missed and the check would pass for nothing.
    engine::LogCapture log;
    const BlockGroupDataService* catalogue = BlockGroupDataService::Instance();
    EXPECT_FALSE(log.Contains("left out")) << "every shipped shape is usable";
    ASSERT_GE(catalogue->groups.size(), 30u);
    std::set<int32_t> ids;
    for (const BlockGroupData& g : catalogue->groups) EXPECT_TRUE(ids.insert(g.id).second) << "id " << g.id << " twice";
    for (int t = 0; t <= 4; ++t) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(catalogue->GetBlockTypeList(static_cast<BlockGroupHardType>(t))) << "every class A to E is dealt";
    }
    // The first seven ids are the ones the scripted deals use, the last two belong to the
    // tutorial. An unknown id gives null, so a shape dropped from the catalogue shows up here.
    for (int32_t id : {1, 3, 4, 5, 14, 35, 38, 7, 23}) EXPECT_NE(catalogue->GetGroupData(id), nullptr) << id;
    EXPECT_EQ(Picture(*catalogue->GetGroupData(7)), "#/#/#/") << "the tutorial's vertical line of three";
    EXPECT_EQ(Picture(*catalogue->GetGroupData(23)), "####/") << "the tutorial's horizontal line of four";
    EXPECT_EQ(Picture(*catalogue->GetGroupData(1)), "#/");
    // The range the design asks for: up to the 3 x 3 square, long bars and big L shapes.
    std::set<std::string> pictures;
    for (const BlockGroupData& g : catalogue->groups) pictures.insert(Picture(g));
    for (const char* wanted : {"###/###/###/", "#####/", "#/#/#/#/#/", "#../#../###/"}) EXPECT_TRUE(pictures.count(wanted)) << wanted;
    // Harder classes hold bigger shapes on average.
    std::map<int, std::pair<int, int>> sizes;  // class -> (blocks, shapes)
    for (const BlockGroupData& g : catalogue->groups) {
        // The map creates a class at (0, 0) on first use, and the bindings refer into it, so both
        // totals build up in place.
        auto& [blocks, count] = sizes[static_cast<int>(g.blockGroupHardType)];
        blocks += g.BlockCount();
        ++count;
    }
    // Compares averages by cross-multiplying, which avoids division. With 12 blocks in 4 shapes
    // against 10 in 5, 12 × 5 = 60 beats 10 × 4 = 40, that is 3 against 2. A class without shapes
    // gives 0 > 0 and fails.
    for (int t = 1; t <= 4; ++t)
        EXPECT_GT(sizes[t].first * sizes[t - 1].second, sizes[t - 1].first * sizes[t].second) << "class " << t;
    EXPECT_GT(BlockTypeCtrlService::Instance()->BlockTypeConfig.Score, 0);
}

TEST_F(CatalogueTest, SelectionsByClass) {
    BlockGroupDataService catalogue;
    auto shape = [](int32_t id, int32_t family, BlockGroupHardType hard) {
        BlockGroupData g;
        g.id = id;
        g.type = family;
        g.blockGroupHardType = hard;
        g.data = {1};
        return g;
    };
    using H = BlockGroupHardType;
    // The ids are out of order on purpose: the selections must keep catalogue order and not sort.
    // Class B has two shapes of family 2, to show that families are listed once.
    catalogue.groups = {shape(5, 2, H::B), shape(1, 1, H::A), shape(9, 3, H::C), shape(7, 2, H::B), shape(3, 4, H::D),
                        shape(4, 1, H::A)};
    auto ids = [](const std::vector<BlockGroupData>& list) {
        std::vector<int32_t> out;
        for (const auto& g : list) out.push_back(g.id);
        return out;
    };
    EXPECT_EQ(ids(catalogue.GetRefreshGroup()), (std::vector<int32_t>{5, 1, 9, 7, 4})) << "A to C, catalogue order";
    // Revival stops at class B, so id 9 of class C goes as well as id 3 of class D.
    EXPECT_EQ(ids(catalogue.GetRevivalGroup()), (std::vector<int32_t>{5, 1, 7, 4}));
    EXPECT_EQ(catalogue.GetBlockTypeList(H::B).value(), std::vector<int32_t>{2}) << "distinct families";
    EXPECT_EQ(catalogue.GetBlockTypeList(H::A).value(), std::vector<int32_t>{1});
    // A class with no shapes gives an empty optional, not an empty list, so callers must test the
    // result before reading it.
    EXPECT_FALSE(catalogue.GetBlockTypeList(H::E));
    EXPECT_FALSE(catalogue.GetBlockTypeListForData(H::E));
    EXPECT_EQ(ids(catalogue.GetBlockTypeListForData(H::B).value()), (std::vector<int32_t>{5, 7}));
    // Found by id and not by position: id 3 is the fifth entry.
    EXPECT_EQ(catalogue.GetGroupData(3)->blockGroupHardType, H::D);
    EXPECT_EQ(catalogue.GetGroupData(2), nullptr);
}

TEST_F(CatalogueTest, UnusableShapesAreLeftOutWhenRead) {
    // Each bad record has a single fault, so each rule is tested alone. The fifth repeats id 1
    // with another family and class, and the first holder of the id keeps it. The records of ids 1
    // and 7 are sound and frame the bad ones, so reading must go on after a rejection.
    const auto json = engine::ParseJson(R"({"groups": [
        {"id": 1, "type": 1, "row": 1, "column": 2, "blockGroupHardType": 0, "data": [1, 1]},
        {"id": 2, "type": 1, "row": 2, "column": 2, "blockGroupHardType": 0, "data": [1, 1]},
        {"id": 3, "type": 1, "row": 10, "column": 1, "blockGroupHardType": 0, "data": [1,1,1,1,1,1,1,1,1,1]},
        {"id": 4, "type": 1, "row": 1, "column": 1, "blockGroupHardType": 0, "data": [0]},
        {"id": 1, "type": 2, "row": 1, "column": 1, "blockGroupHardType": 1, "data": [1]},
        {"id": 6, "type": 2, "row": 1, "column": 1, "blockGroupHardType": 9, "data": [1]},
        {"id": 7, "type": 3, "row": 1, "column": 1, "blockGroupHardType": 2, "data": [1]}
    ]})");
    ASSERT_TRUE(json);
    engine::LogCapture log;
    BlockGroupDataService catalogue;
    VexFramework::RecordArchive reader(*json, "BlockGroupDataService");
    catalogue.Visit(reader);
    std::vector<int32_t> kept;
    for (const auto& g : catalogue.groups) kept.push_back(g.id);
    EXPECT_EQ(kept, (std::vector<int32_t>{1, 7})) << "bad box, too big, no block, taken id, bad class: all left out";
    EXPECT_TRUE(log.Contains("shape 2 is left out"));
    // The shapes kept have classes 0 and 2, so D, class 3, is among those left without a shape.
    EXPECT_TRUE(log.Contains("no shape of class D")) << "a missing class is reported";
}

TEST(BlockTypeCtrlServiceTest, WeightsByBandWithinTheCycle) {
    BlockTypeCtrlService service;
    // With a cycle of 1000 the weights depend on the remainder m of the score: 1300 gives 300, and
    // 2000 starts again at 0.
    service.BlockTypeConfig.Score = 1000;
    struct Case {
        int32_t score;
        std::array<float, 5> weights;
    };
    const Case cases[] = {
        {1300, {0.2f, 0.35f, 0.35f, 0.1f, 0}},       // m = 300: the band holds its upper bound
        {1301, {0.25f, 0.35f, 0.25f, 0.15f, 0}},     // m = 301
        {500, {0.25f, 0.35f, 0.25f, 0.15f, 0}},
        {700, {0.2f, 0.3f, 0.2f, 0.2f, 0.1f}},
        {999, {0.2f, 0.25f, 0.15f, 0.25f, 0.15f}},
        {2000, {0.2f, 0.35f, 0.35f, 0.1f, 0}},       // m = 0: a new cycle
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // The arrays are compared exactly, so the service must return the table's values as
        // written. Rescaling them could change the last bits and fail here.
        EXPECT_EQ(service.GetWeight(c.score), c.weights);
    }
    service.BlockTypeConfig.Score = 0;  // no cycle: the score itself
    // A remainder of 1000 ends at 999, so 1001 reaches a band that none of the cases above can.
    EXPECT_EQ(service.GetWeight(1001), (std::array<float, 5>{0.15f, 0.2f, 0.15f, 0.25f, 0.25f}));
    for (const Case& c : cases) {
        float sum = 0;
        for (float w : c.weights) sum += w;
        EXPECT_NEAR(sum, 1, 1e-6);
    }
}

}  // namespace
