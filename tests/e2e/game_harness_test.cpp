// The game scene driven through the harness: the scripted mode's deals, drops through the real
// input routing, and what the state answer shows of the board and the records.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/game_process.h"

namespace {

// Plays the block game from outside its process and checks the board, offer, score and saved
// records in its state answers. The first test runs a fixed script; the later ones use a
// GameSession, because each drop is chosen from the state just read. The data folder is what links
// one process to the next: a session opened on a folder used before resumes the game saved there.
// So the earlier process must have ended, by Quit or Kill, before the next one opens the same
// folder. Squares are numbered row * 9 + column, from 0 at row 0, column 0.
TEST(GameHarnessTest, ScriptedModeDropsAndState) {
    const testsupport::TempFolder folder("game");
    const std::filesystem::path dir = folder.Path();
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
    // Cells are [row, column] offsets within the piece, so a single pair is a single block.
    EXPECT_EQ(start["offer"][0]["cells"], (engine::Json{{0, 0}}));
    // The 3 by 3 corner at rows 6 to 8 and columns 0 to 2; 56, for one, is 6 * 9 + 2.
    for (int id : {54, 55, 56, 63, 64, 65, 72, 73, 74}) EXPECT_EQ(start["board"][id], "blue") << id;
    EXPECT_TRUE(start["board"][0].is_null());

    EXPECT_EQ(run.answers[2]["placed"], true);
    // A drop that names an empty slot, a missing slot or a row past 8 fails as a command, with ok
    // false. One that names a real piece and place but doesn't fit answers with placed false.
    EXPECT_EQ(run.answers[3]["ok"], false) << "slot 0 is empty after its piece was placed";
    EXPECT_EQ(run.answers[4]["placed"], false) << "the big L would cover the corner block at square 56";
    EXPECT_EQ(run.answers[5]["ok"], false) << "no such slot";
    EXPECT_EQ(run.answers[6]["ok"], false) << "no such row";

    const engine::Json& after = run.answers[7];
    EXPECT_FALSE(after["board"][0].is_null()) << "the single block sits on square 0";
    // The refused drops leave no trace: one step and one point, both from the single block.
    EXPECT_EQ(after["save"]["step"], 1);
    EXPECT_EQ(after["score"], 1);
    EXPECT_EQ(after["save"]["curScore"], 1);
    ASSERT_EQ(after["offer"].size(), 2u);
    EXPECT_EQ(after["offer"][0]["slot"], 1) << "the L flew back to its slot";
    EXPECT_TRUE(after["marked"].is_array());
    EXPECT_EQ(after["putPos"].size(), 3u);
    EXPECT_TRUE(after["profile"].is_object());
    EXPECT_EQ(after["best"], 1);
}

}  // namespace

namespace {

// The first offered piece that fits somewhere, dropped where the fit test put it; false when none fits.
bool DropAnyPiece(e2e::GameSession& game, const engine::Json& state) {
    for (const auto& piece : state["offer"]) {
        if (piece["status"] == "Disable" || piece["targets"].empty()) continue;
        const int target = piece["targets"][0];
        // The target is the square the piece's first cell lands on, while the drop command wants
        // the piece's origin, so that cell's offset is taken off. Target 56 with a first cell of
        // [0, 1] gives row 6 - 0 = 6 and column 2 - 1 = 1.
        const int row = target / 9 - piece["cells"][0][0].get<int>();
        const int col = target % 9 - piece["cells"][0][1].get<int>();
        // The first usable piece settles the result; a refused drop is not retried with the next
        // one.
        return game.Send({{"cmd", "drop"}, {"slot", piece["slot"]}, {"row", row}, {"col", col}})["placed"] == true;
    }
    return false;
}

TEST(GameHarnessTest, AGameResumesAfterQuitAndIsPlayedToItsEnd) {
    const testsupport::TempFolder folder("course");
    const std::filesystem::path dir = folder.Path();
    engine::Json before;
    {
        e2e::GameSession game(dir, {});
        ASSERT_TRUE(game.Running());
        game.Send({{"cmd", "frames"}, {"n", 2}});
        // Two drops leave one of the three pieces, wherever its slot was, which lets the resumed
        // game show that it moves to the first.
        for (int i = 0; i < 2; ++i) ASSERT_TRUE(DropAnyPiece(game, game.Send({{"cmd", "state"}})));
        game.Send({{"cmd", "seconds"}, {"s", 1}});
        before = game.Send({{"cmd", "state"}});
        EXPECT_EQ(game.Send({{"cmd", "pause"}})["ok"], true);
        // Quit here has the records saved and the process gone before the block ends; the
        // destructor's own Quit then has nothing left to do.
        EXPECT_EQ(game.Quit(), 0);
    }
    e2e::GameSession game(dir, {});
    game.Send({{"cmd", "frames"}, {"n", 2}});
    const engine::Json resumed = game.Send({{"cmd", "state"}});
    EXPECT_EQ(resumed["board"], before["board"]) << "the board comes back as it was";
    ASSERT_EQ(resumed["offer"].size(), before["offer"].size());
    for (size_t i = 0; i < resumed["offer"].size(); ++i) {
        EXPECT_EQ(resumed["offer"][i]["slot"], static_cast<int>(i)) << "the pieces take the first slots";
        EXPECT_EQ(resumed["offer"][i]["id"], before["offer"][i]["id"]);
        EXPECT_EQ(resumed["offer"][i]["color"], before["offer"][i]["color"]);
    }
    EXPECT_EQ(resumed["score"], before["score"]);
    EXPECT_EQ(resumed["save"]["vaildColors"], before["save"]["vaildColors"]);
    // The step count starts over on resuming although the score is kept, and the resumed game
    // counts as a second one in the profile.
    EXPECT_EQ(resumed["save"]["step"], 0);
    EXPECT_EQ(resumed["profile"]["gameCount"], 2);

    engine::Json state = resumed;
    // The cap of 400 drops turns a game that never ends into a failed check below instead of an
    // endless loop.
    for (int drops = 0; drops < 400 && state["process"] == "Gameing"; ++drops) {
        // The state may still say the game is on when no piece can be dropped, so a second is
        // given for it to move on.
        if (!DropAnyPiece(game, state)) game.Send({{"cmd", "seconds"}, {"s", 1}});
        game.Send({{"cmd", "frames"}, {"n", 20}});
        state = game.Send({{"cmd", "state"}});
    }
    game.Send({{"cmd", "seconds"}, {"s", 2}});
    state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["process"], "Over") << "played until nothing fits";
    EXPECT_EQ(state["best"], std::max(state["score"].get<int>(), before["score"].get<int>()));
    // This session stays in scope to the end of the test, so it must be quit by hand before the
    // next one opens the folder.
    EXPECT_EQ(game.Quit(), 0);
    e2e::GameSession next(dir, {});
    next.Send({{"cmd", "frames"}, {"n", 2}});
    const engine::Json fresh = next.Send({{"cmd", "state"}});
    EXPECT_EQ(fresh["score"], 0) << "a game that ended never resumes";
    EXPECT_EQ(fresh["offer"].size(), 3u);
}

}  // namespace

namespace {

// A game killed right after a drop resumes that drop: the board as its sweep leaves it, the new
// offer and the score, with nothing saved on the way out.
TEST(GameHarnessTest, AGameKilledRightAfterADropResumesThatDrop) {
    const testsupport::TempFolder folder("kill");
    const std::filesystem::path dir = folder.Path();
    engine::Json expected;
    {
        e2e::GameSession game(dir, {});
        ASSERT_TRUE(game.Running());
        game.Send({{"cmd", "frames"}, {"n", 2}});
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(DropAnyPiece(game, game.Send({{"cmd", "state"}})));
            // The frames follow the first two drops but not the third, so the kill comes before
            // that drop has had time to play out.
            if (i < 2) game.Send({{"cmd", "frames"}, {"n", 40}});
        }
        expected = game.Send({{"cmd", "state"}});
        // Marked squares are still filled in this state but will be swept, and the resumed board
        // has them empty. Clearing them here gives the board to expect: with 0 to 8 marked, the
        // top row becomes null.
        for (const auto& id : expected["marked"]) expected["board"][id.get<size_t>()] = nullptr;
        // With no saving on the way out, whatever the next session resumes was written by the time
        // the last state was answered.
        game.Kill();
    }
    e2e::GameSession game(dir, {});
    game.Send({{"cmd", "frames"}, {"n", 2}});
    const engine::Json resumed = game.Send({{"cmd", "state"}});
    EXPECT_EQ(resumed["board"], expected["board"]);
    EXPECT_EQ(resumed["score"], expected["score"]);
    EXPECT_EQ(resumed["best"], expected["best"]);
    ASSERT_EQ(resumed["offer"].size(), expected["offer"].size());
    for (size_t i = 0; i < resumed["offer"].size(); ++i) EXPECT_EQ(resumed["offer"][i]["id"], expected["offer"][i]["id"]);
}

}  // namespace
