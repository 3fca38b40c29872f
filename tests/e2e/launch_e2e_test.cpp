// A new player's first launch through the real binary: the login scene, the WeChat login, the
// start button into the tutorial's first board; and the next launch straight into the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/game_process.h"

namespace {
using engine::Json;

// Both launches use the same folder, so what the first one saved is what lets the second skip the
// login scene.
TEST(LaunchEndToEndTest, AFreshFolderStartsAtTheLoginAndTheStartButtonRunsTheTutorial) {
    const testsupport::TempFolder folder("launch-e2e");
    const std::filesystem::path dir = folder.Path();
    const e2e::GameRun first = e2e::RunGame(
        {
            R"({"cmd":"frames","n":3})",
            R"({"cmd":"state"})",
            R"({"cmd":"tap","text":"微信登录"})",
            R"({"cmd":"tap","text":"开始游戏"})",
            R"({"cmd":"frames","n":3})",
            R"({"cmd":"state"})",
            R"({"cmd":"quit"})",
        },
        dir, "--scene Launcher");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.answers.size(), 7u);
    for (const Json& answer : first.answers) EXPECT_TRUE(answer.value("ok", false)) << engine::DumpJson(answer);
    // Answer 1 is the state before the two taps, answer 5 the state three frames after them.
    const Json& login = first.answers[1];
    EXPECT_EQ(login["scene"], "Login");
    EXPECT_TRUE(login["login"].value("weiXinButton", false));
    const Json& game = first.answers[5];
    EXPECT_EQ(game["scene"], "Game");
    EXPECT_EQ(game["entry"], 1) << "the start button's entry mode";
    // Fatal, because the next check reads the first piece.
    ASSERT_FALSE(game["offer"].empty());
    EXPECT_EQ(game["offer"][0]["id"], 7) << "the tutorial's first piece, the vertical three";
    EXPECT_FALSE(game["profile"].value("openId", std::string()).empty());

    // This script has no quit line: it simply ends after the state command, so two answers are
    // expected. The entry mode is 0 here, against 1 when the start button opened the game.
    const e2e::GameRun next = e2e::RunGame({R"({"cmd":"frames","n":3})", R"({"cmd":"state"})"}, dir, "--scene Launcher");
    ASSERT_EQ(next.answers.size(), 2u);
    EXPECT_EQ(next.answers[1]["scene"], "Game") << "logged in: straight into the game";
    EXPECT_EQ(next.answers[1]["entry"], 0);
}

}  // namespace
