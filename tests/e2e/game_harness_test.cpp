// The game scene driven through the harness: the scripted mode's deals, drops through the real
// input routing, and what the state answer shows of the board and the records.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/game_process.h"

namespace {

TEST(GameHarnessTest, ScriptedModeDropsAndState) {
    const auto dir = e2e::MakeTempDir("game");
    const e2e::GameRun run = e2e::RunGame(
        {
            R"({"cmd":"frames","n":2})",
            R"({"cmd":"state"})",
            R"({"cmd":"drop","slot":0,"row":0,"col":0})",
            R"({"cmd":"drop","slot":0,"row":8,"col":0})",
            R"({"cmd":"drop","slot":1,"row":6,"col":0})",
            R"({"cmd":"drop","slot":7,"row":0,"col":0})",
            R"({"cmd":"drop","slot":2,"row":9,"col":0})",
            R"({"cmd":"state"})",
        },
        dir, "--entry -1");
    ASSERT_EQ(run.answers.size(), 8u);
    const engine::Json& start = run.answers[1];
    EXPECT_EQ(start["scene"], "Game");
    EXPECT_EQ(start["process"], "Gameing");
    ASSERT_EQ(start["offer"].size(), 3u);
    const int ids[] = {1, 35, 14};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(start["offer"][i]["slot"], i);
        EXPECT_EQ(start["offer"][i]["id"], ids[i]) << "the scripted list";
        EXPECT_FALSE(start["offer"][i]["targets"].empty());
    }
    EXPECT_EQ(start["offer"][0]["cells"], (engine::Json{{0, 0}}));
    for (int id : {54, 55, 56, 63, 64, 65, 72, 73, 74}) EXPECT_EQ(start["board"][id], "blue") << id;
    EXPECT_TRUE(start["board"][0].is_null());

    EXPECT_EQ(run.answers[2]["placed"], true);
    EXPECT_EQ(run.answers[3]["ok"], false) << "slot 0 is empty after its piece was placed";
    EXPECT_EQ(run.answers[4]["placed"], false) << "the big L would cover the corner block at square 56";
    EXPECT_EQ(run.answers[5]["ok"], false) << "no such slot";
    EXPECT_EQ(run.answers[6]["ok"], false) << "no such row";

    const engine::Json& after = run.answers[7];
    EXPECT_FALSE(after["board"][0].is_null()) << "the single block sits on square 0";
    EXPECT_EQ(after["save"]["step"], 1);
    EXPECT_EQ(after["score"], 1);
    EXPECT_EQ(after["save"]["curScore"], 1);
    ASSERT_EQ(after["offer"].size(), 2u);
    EXPECT_EQ(after["offer"][0]["slot"], 1) << "the L flew back to its slot";
    EXPECT_TRUE(after["marked"].is_array());
    EXPECT_EQ(after["putPos"].size(), 3u);
    EXPECT_TRUE(after["profile"].is_object());
    EXPECT_EQ(after["best"], 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
