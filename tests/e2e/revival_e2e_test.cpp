// A whole game played in the harness: to the revival offer, revived by a video of the desktop
// plug-in, played to its end again, and restarted from the game-over dialog onto a fresh board.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/e2e/game_process.h"
#include "tests/support/temp_folder.h"

namespace {
using engine::Json;

struct Move {
    int slot, row, col;
};

bool Fits(const Json& board, const Json& cells, int row, int col) {
    for (const auto& cell : cells) {
        const int r = row + cell[0].get<int>(), c = col + cell[1].get<int>();
        if (r < 0 || r > 8 || c < 0 || c > 8 || !board[r * 9 + c].is_null()) return false;
    }
    return true;
}

// The placement that leaves the rows and columns fullest: enough to clear lines and score.
std::optional<Move> BestMove(const Json& state) {
    std::optional<Move> best;
    int bestScore = -1;
    for (const auto& piece : state["offer"])
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) {
                if (!Fits(state["board"], piece["cells"], r, c)) continue;
                bool filled[81];
                for (int i = 0; i < 81; ++i) filled[i] = !state["board"][i].is_null();
                for (const auto& cell : piece["cells"]) filled[(r + cell[0].get<int>()) * 9 + c + cell[1].get<int>()] = true;
                int score = 0;
                for (int k = 0; k < 9; ++k) {
                    int row = 0, column = 0;
                    for (int q = 0; q < 9; ++q) {
                        row += filled[k * 9 + q];
                        column += filled[q * 9 + k];
                    }
                    score += row * row + column * column;
                }
                if (score > bestScore) {
                    bestScore = score;
                    best = Move{piece["slot"].get<int>(), r, c};
                }
            }
    return best;
}

// Plays until the game leaves play; the state it ended in.
Json PlayUntilItEnds(e2e::GameSession& game) {
    for (int step = 0; step < 600; ++step) {
        Json state = game.Send({{"cmd", "state"}});
        if (state["process"] != "Gameing") return state;
        const std::optional<Move> move = BestMove(state);
        if (!move) {
            game.Send({{"cmd", "frames"}, {"n", 40}});
            continue;
        }
        game.Send({{"cmd", "drop"}, {"slot", move->slot}, {"row", move->row}, {"col", move->col}});
        game.Send({{"cmd", "frames"}, {"n", 40}});
    }
    return game.Send({{"cmd", "state"}});
}

bool HasButton(const Json& state, const std::string& text) {
    for (const auto& button : state["buttons"])
        if (button["text"] == text) return true;
    return false;
}

TEST(RevivalEndToEndTest, OfferReviveEndRestart) {
    const testsupport::TempFolder folder("revival_e2e");
    // A deal (seed 3) on which the greedy player scores well past the threshold.
    e2e::GameSession game(folder.Path(), {"--video", "2", "--seed", "3"});
    ASSERT_TRUE(game.Running());
    game.Send({{"cmd", "frames"}, {"n", 5}});
    game.Send({{"cmd", "seconds"}, {"s", 91}});  // past the revival's play-time threshold

    Json state = PlayUntilItEnds(game);
    ASSERT_EQ(state["process"], "Revival") << "a long enough game that scored enough is offered a revival; score "
                                           << state["score"] << ", time " << state["time"];
    game.Send({{"cmd", "seconds"}, {"s", 1.6}});
    state = game.Send({{"cmd", "state"}});
    ASSERT_TRUE(HasButton(state, "看视频复活")) << state["buttons"].dump();
    const int cashBefore = state["profile"]["totalCash"].get<int>();

    EXPECT_EQ(game.Send({{"cmd", "tap"}, {"text", "看视频复活"}})["ok"], true);
    game.Send({{"cmd", "seconds"}, {"s", 0.6}});
    state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["ad"]["phase"], "playing");
    EXPECT_FALSE(HasButton(state, "看视频复活")) << "the video's card covers the dialog";
    game.Send({{"cmd", "seconds"}, {"s", 2.1}});
    EXPECT_EQ(game.Send({{"cmd", "ads"}, {"close", true}})["ok"], true);
    // Past the reward effect, which plays on the dialogs' canvas for 1.4 s.
    game.Send({{"cmd", "seconds"}, {"s", 1.6}});
    state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["process"], "Gameing");
    EXPECT_TRUE(state["dialogs"].empty()) << state["dialogs"].dump();
    EXPECT_GE(state["profile"]["totalCash"].get<int>(), cashBefore);
    EXPECT_EQ(state["save"]["isLoseOnce"], true);

    state = PlayUntilItEnds(game);
    ASSERT_EQ(state["process"], "Over") << "one revival a game";
    game.Send({{"cmd", "seconds"}, {"s", 1.6}});
    state = game.Send({{"cmd", "state"}});
    ASSERT_TRUE(HasButton(state, "再来一局")) << state["buttons"].dump();
    EXPECT_EQ(game.Send({{"cmd", "tap"}, {"text", "再来一局"}})["ok"], true);
    game.Send({{"cmd", "seconds"}, {"s", 1}});
    state = game.Send({{"cmd", "state"}});
    EXPECT_EQ(state["process"], "Gameing");
    EXPECT_EQ(state["score"], 0);
    for (const auto& square : state["board"]) EXPECT_TRUE(square.is_null()) << "a fresh board";
    EXPECT_EQ(state["offer"].size(), 3u);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
