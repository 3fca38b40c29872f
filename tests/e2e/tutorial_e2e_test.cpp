// The tutorial as a new player meets it, through the real binary: from the login scene's start
// button, the prompt of each board, a wrong drop, the hidden refresh button, both boards to the
// first gift; and a quit and relaunch in each step, which either runs the tutorial afresh or lands
// in a normal, fully open board.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/game_process.h"

namespace {
using engine::Json;

int Blocks(const Json& state) {
    int n = 0;
    for (const Json& square : state["board"]) n += square.is_null() ? 0 : 1;
    return n;
}

class TutorialEndToEndTest : public ::testing::Test {
protected:
    // A launch from the launcher on the test's data folder.
    e2e::GameSession Launch() { return e2e::GameSession(_folder.Path(), {"--scene", "Launcher"}); }
    static Json Step(e2e::GameSession& game, int frames) {
        game.Send({{"cmd", "frames"}, {"n", frames}});
        return game.Send({{"cmd", "state"}});
    }
    // From the login scene into the tutorial's first board, its prompt up.
    static Json Start(e2e::GameSession& game) {
        EXPECT_EQ(Step(game, 2)["scene"], "Login");
        game.Send({{"cmd", "tap"}, {"text", "开始游戏"}});
        return Step(game, 5);
    }
    static Json Drop(e2e::GameSession& game, int slot, int row, int col) {
        return game.Send({{"cmd", "drop"}, {"slot", slot}, {"row", row}, {"col", col}});
    }
    static void ExpectFirstBoard(const Json& state) {
        const Json& tutorial = state["tutorial"];
        EXPECT_EQ(tutorial["step"], -1);
        EXPECT_EQ(tutorial["openSquares"], 3) << "only the gap takes the piece";
        EXPECT_FALSE(tutorial.value("refreshButton", true));
        EXPECT_TRUE(tutorial["finger"].value("shown", false));
        EXPECT_EQ(Blocks(state), 24);
        ASSERT_FALSE(state["offer"].empty());
        EXPECT_EQ(state["offer"][0]["id"], 7);
    }

    testsupport::TempFolder _folder{"tutorial-e2e"};
};

TEST_F(TutorialEndToEndTest, FromTheStartButtonThroughBothBoardsToTheFirstGift) {
    e2e::GameSession game = Launch();
    ASSERT_TRUE(game.Running());
    Json state = Start(game);
    ExpectFirstBoard(state);
    const Json drag = state["tutorial"]["drag"];

    // The refresh button is gone, so the tutorial's pieces stay.
    EXPECT_FALSE(game.Send({{"cmd", "tap"}, {"path", "Hud/RefreshButton"}}).value("ok", true));
    // A drop beside the gap sends the piece back and the prompt starts again.
    EXPECT_FALSE(Drop(game, 0, 0, 0).value("placed", true));
    state = Step(game, 40);
    EXPECT_TRUE(state["tutorial"]["finger"].value("shown", false));
    EXPECT_EQ(state["tutorial"]["drag"], drag);
    EXPECT_EQ(state["offer"][0]["id"], 7);
    // Going to the background and back, or the back key's leave card, leave the prompt going.
    game.Send({{"cmd", "pause"}});
    game.Send({{"cmd", "resume"}});
    game.Send({{"cmd", "key"}, {"name", "back"}});
    EXPECT_TRUE(game.Send({{"cmd", "tap"}, {"text", "继续游戏"}}).value("ok", false));
    state = Step(game, 150);
    EXPECT_EQ(state["tutorial"]["step"], -1);
    EXPECT_TRUE(state["tutorial"]["finger"].value("shown", false));
    EXPECT_EQ(state["tutorial"]["openSquares"], 3);

    ASSERT_TRUE(Drop(game, 0, 3, 4).value("placed", false));
    state = Step(game, 90);
    EXPECT_EQ(state["tutorial"]["step"], 0);
    EXPECT_EQ(state["tutorial"]["openSquares"], 4);
    EXPECT_EQ(Blocks(state), 32) << "the second board";
    EXPECT_EQ(state["score"], 0) << "tutorial drops score nothing";
    EXPECT_NE(state["tutorial"]["drag"]["from"], drag["from"]) << "now from the second slot";

    ASSERT_TRUE(Drop(game, 1, 4, 3).value("placed", false));
    state = Step(game, 90);
    EXPECT_TRUE(state["tutorial"].value("passed", false));
    EXPECT_EQ(state["tutorial"]["openSquares"], 81);
    EXPECT_TRUE(state["tutorial"].value("refreshButton", false)) << "shown again";
    EXPECT_FALSE(state["tutorial"]["finger"].value("shown", true));
    EXPECT_EQ(state["offer"].size(), 3u) << "a new deal for the normal game";
    const Json dialogs = state["dialogs"];
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "RedEnvelopeBorderForFirst"), dialogs.end());
    EXPECT_EQ(game.Quit(), 0);
}

// Presses where the prompt's finger starts, drags along its path and lets go where it ends.
Json FollowTheFinger(e2e::GameSession& game, const Json& drag) {
    const double fx = drag["from"][0], fy = drag["from"][1], tx = drag["to"][0], ty = drag["to"][1];
    game.Send({{"cmd", "press"}, {"x", fx}, {"y", fy}, {"space", "world"}});
    for (int i = 1; i <= 8; ++i)
        game.Send({{"cmd", "move"}, {"x", fx + (tx - fx) * i / 8}, {"y", fy + (ty - fy) * i / 8}, {"space", "world"}});
    game.Send({{"cmd", "release"}, {"x", tx}, {"y", ty}, {"space", "world"}});
    game.Send({{"cmd", "frames"}, {"n", 90}});
    return game.Send({{"cmd", "state"}});
}

TEST_F(TutorialEndToEndTest, DoingWhatTheFingerShowsPlacesBothPiecesWithEitherHabit) {
    // A new profile drags with the offset; the regular drag is picked in the settings, and the
    // running prompt follows it at once.
    for (const bool regular : {false, true}) {
        SCOPED_TRACE(regular ? "regular drag" : "offset drag");
        const testsupport::TempFolder folder("tutorial-habit");
        e2e::GameSession game(folder.Path(), {"--scene", "Launcher"});
        Start(game);
        if (regular) {
            game.Send({{"cmd", "tap"}, {"path", "Hud/TopBar/SettingButton"}});
            game.Send({{"cmd", "ads"}, {"close", true}});
            Step(game, 40);
            ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"text", "操作习惯"}}).value("ok", false));
            Step(game, 40);
            ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"text", "跟手拖动"}}).value("ok", false));
            Step(game, 40);
            ASSERT_TRUE(game.Send({{"cmd", "tap"}, {"path", "DialogManager/Canvas/SettingBorderUI/Card/Close"}})
                            .value("ok", false));
        }
        Json state = Step(game, 40);
        ASSERT_TRUE(state["dialogs"].empty());
        ASSERT_EQ(state["tutorial"]["step"], -1);

        state = FollowTheFinger(game, state["tutorial"]["drag"]);
        ASSERT_EQ(state["tutorial"]["step"], 0) << "the three is in its gap";
        state = FollowTheFinger(game, state["tutorial"]["drag"]);
        EXPECT_TRUE(state["tutorial"].value("passed", false)) << "the four is in its gap";
        EXPECT_EQ(game.Quit(), 0);
    }
}

TEST_F(TutorialEndToEndTest, AQuitInEitherStepRunsTheTutorialAfreshFromTheStartButton) {
    for (int placed = 0; placed < 2; ++placed) {
        SCOPED_TRACE(placed == 0 ? "quit on the first board" : "quit on the second board");
        {
            e2e::GameSession game = Launch();
            Start(game);
            if (placed) {
                ASSERT_TRUE(Drop(game, 0, 3, 4).value("placed", false));
                EXPECT_EQ(Step(game, 90)["tutorial"]["step"], 0);
            }
            EXPECT_EQ(game.Quit(), 0);
        }
        e2e::GameSession again = Launch();
        const Json state = Start(again);
        ExpectFirstBoard(state);
        ASSERT_TRUE(Drop(again, 0, 3, 4).value("placed", false)) << "the first board plays as ever";
        EXPECT_EQ(again.Quit(), 0);
    }
}

TEST_F(TutorialEndToEndTest, ALoggedInPlayerWhoQuitsMidTutorialComesBackToAFullyOpenBoard) {
    {
        e2e::GameSession game = Launch();
        EXPECT_EQ(Step(game, 2)["scene"], "Login");
        game.Send({{"cmd", "tap"}, {"text", "微信登录"}});
        game.Send({{"cmd", "tap"}, {"text", "开始游戏"}});
        Step(game, 5);
        ASSERT_TRUE(Drop(game, 0, 3, 4).value("placed", false));
        Step(game, 90);
        EXPECT_EQ(game.Quit(), 0);
    }
    e2e::GameSession again = Launch();
    const Json state = Step(again, 5);
    EXPECT_EQ(state["scene"], "Game") << "logged in: straight into the game";
    EXPECT_FALSE(state["tutorial"].value("running", true));
    EXPECT_EQ(state["tutorial"]["openSquares"], 81);
    EXPECT_TRUE(state["tutorial"].value("refreshButton", false));
    EXPECT_FALSE(state["tutorial"].contains("finger")) << "no prompt in this scene";
    EXPECT_EQ(again.Quit(), 0);
}

}  // namespace
