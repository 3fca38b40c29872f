/*
 * Starts the game with a script of JSON command lines and checks what comes back: the exit code,
 * the JSON answers and the files left in the data folder. Answers are matched to commands by
 * position, so inserting or moving a script line shifts the indices used in the checks. The tests
 * go from a mostly valid session, through lines with bad members, to options refused with no line
 * answered. Each makes its own temporary folder, so no save or log passes between tests.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/game_process.h"

namespace {

TEST(HarnessTest, AnswersEachLineAndDrivesTheGameScene) {
    const testsupport::TempFolder folder("harness");
    const std::filesystem::path dir = folder.Path();
    // The path is pasted into the JSON text without escaping, so it must hold no quote or
    // backslash.
    const auto shot = (dir / "shot.png").string();
    const e2e::GameRun run = e2e::RunGame(
        {
            R"({"cmd":"frames","n":3})",
            R"(this is not json)",
            R"({"cmd":"jump"})",
            R"({"cmd":"frames","n":-1})",
            R"({"cmd":"seconds","s":1.0})",
            R"({"cmd":"tap","path":"Hud/RefreshButton"})",
            R"({"cmd":"press","x":-2.96,"y":3.31,"space":"world"})",
            R"({"cmd":"release","x":-2.96,"y":3.31,"space":"world"})",
            R"({"cmd":"frames","n":2})",
            R"({"cmd":"key","name":"back"})",
            R"({"cmd":"pause"})",
            R"({"cmd":"resume"})",
            R"({"cmd":"state"})",
            R"({"cmd":"screenshot","path":")" + shot + R"("})",
            R"({"cmd":"loaded"})",
            R"({"cmd":"quit"})",
            R"({"cmd":"frames","n":1})",
        },
        dir);
    EXPECT_EQ(run.exitCode, 0);
    // Seventeen lines go in and quit is the sixteenth, so the frames command after it must get no
    // answer. The check is fatal because the ones below index up to 14.
    ASSERT_EQ(run.answers.size(), 16u) << "one answer a line, nothing after quit";
    EXPECT_EQ(run.answers[0]["ok"], true);
    EXPECT_EQ(run.answers[0]["frame"], 3);
    for (int bad : {1, 2, 3}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run.answers[bad]["ok"], false);
        EXPECT_TRUE(run.answers[bad]["error"].is_string());
    }
    // 3 frames from the first command plus 60 for one second make 63, which also shows that the
    // three refused lines ran no frame.
    EXPECT_EQ(run.answers[4]["frame"], 63) << "one second at the fixed step of 1/60";

    const engine::Json& state = run.answers[12];
    EXPECT_EQ(state["scene"], "Game");
    EXPECT_EQ(state["labels"]["Hud/RefreshButton/Count"], "2") << "the tap reached the button: one item spent";
    EXPECT_EQ(state["labels"]["Hud/CurScore"], "0") << "user-interface labels are listed";
    EXPECT_EQ(state["save"]["refreshItem"], 1);
    EXPECT_EQ(state["offer"].size(), 3u) << "the refresh dealt new pieces";
    for (const auto& square : state["board"]) EXPECT_TRUE(square.is_null()) << "a press on the board places nothing";
    std::vector<std::string> clips;
    for (const auto& sound : state["sounds"]) clips.push_back(sound["clip"]);
    // The whole list is compared in order, so one extra or repeated sound fails the check too.
    EXPECT_EQ(clips, (std::vector<std::string>{"BGM_gaming", "new_game", "btn"}))
        << "music from the start, the new game, the button's click";

    EXPECT_EQ(run.answers[13]["ok"], true);
    // file_size throws when the file is missing, so a screenshot that was not written fails the
    // test here as well.
    EXPECT_GT(std::filesystem::file_size(shot), 1000u) << "a real PNG frame";
    EXPECT_EQ(run.answers[14]["ok"], true);
    EXPECT_EQ(run.answers[14]["frame"], state["frame"]) << "waiting for the libraries runs no frame";
    EXPECT_TRUE(std::filesystem::exists(dir / "blockpuzzle.log"));
    EXPECT_TRUE(std::filesystem::exists(dir / "save.db")) << "pause and quit wrote the records";
}

// Wrong types and out-of-range numbers used to end the script with an exception (or, for drop, wrap
// into a valid slot); each is now one error answer and the script goes on.
TEST(HarnessTest, EveryBadMemberIsAnErrorLineAndTheScriptGoesOn) {
    const testsupport::TempFolder folder("badmembers");
    const std::filesystem::path dir = folder.Path();
    // 4294967296 is 2 to the power 32: cut to 32 bits it becomes 0, a valid slot, row or column,
    // so the range has to be checked before any narrowing. Row 9 is one past the last row, 8.
    // /dev/full can be opened but fails on writing, and the last line nests 100,000 brackets to
    // try the parser's depth.
    const std::vector<std::string> bad = {
        R"({"cmd":"key","name":5})",
        R"({"cmd":"key"})",
        R"({"cmd":"key","name":"enter"})",
        R"({"cmd":"ads","video":5})",
        R"({"cmd":"ads","video":"sometimes"})",
        R"({"cmd":"ads","video":"12"})",
        R"({"cmd":"ads","seconds":-1})",
        R"({"cmd":"ads","interstitial":"2"})",
        R"({"cmd":"ads","skip":1})",
        R"({"cmd":"ads","show":"popup"})",
        R"({"cmd":"press","x":1,"y":2,"space":7})",
        R"({"cmd":"move","x":1,"y":2,"space":"sky"})",
        R"({"cmd":"release","x":1e300,"y":2})",
        R"({"cmd":"press","x":"1","y":2})",
        R"({"cmd":"frames","n":"3"})",
        R"({"cmd":"frames","n":1.5})",
        R"({"cmd":"frames","n":18446744073709551615})",
        R"({"cmd":"seconds","s":1e300})",
        R"({"cmd":"seconds","s":null})",
        R"({"cmd":"wait","s":-1})",
        R"({"cmd":"tap","path":["Hud"]})",
        R"({"cmd":"tap","text":3})",
        R"({"cmd":5})",
        R"({"cmd":"drop","slot":4294967296,"row":0,"col":0})",
        R"({"cmd":"drop","slot":0,"row":4294967296,"col":0})",
        R"({"cmd":"drop","slot":0,"row":0,"col":-4294967296})",
        R"({"cmd":"drop","slot":18446744073709551615,"row":0,"col":0})",
        R"({"cmd":"drop","slot":"0","row":0,"col":0})",
        R"({"cmd":"drop","slot":0,"row":0.5,"col":0})",
        R"({"cmd":"drop","slot":0,"row":9,"col":0})",
        R"({"cmd":"screenshot","path":7})",
        R"({"cmd":"screenshot","path":")" + (dir / "no" / "such" / "folder.png").string() + R"("})",
        R"({"cmd":"screenshot","path":"/dev/full"})",
        R"({"cmd":"state","x":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}",
    };
    std::vector<std::string> lines = {R"({"cmd":"frames","n":2})"};  // the first deal is on the tray
    // The leading frames command puts the answer to bad[i] at index i + 1, and the closing state
    // command gives the last answer.
    lines.insert(lines.end(), bad.begin(), bad.end());
    lines.push_back(R"({"cmd":"state"})");
    const e2e::GameRun run = e2e::RunGame(lines, dir);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), lines.size()) << "one answer a line";
    for (size_t i = 0; i < bad.size(); ++i) {
        // Cut to 80 characters because the nested line is over 200,000 long.
        SCOPED_TRACE(bad[i].substr(0, 80));
        EXPECT_EQ(run.answers[i + 1]["ok"], false);
        EXPECT_TRUE(run.answers[i + 1]["error"].is_string());
    }
    const engine::Json& state = run.answers.back();
    EXPECT_EQ(state["ok"], true);
    for (const auto& square : state["board"]) EXPECT_TRUE(square.is_null()) << "no wrapped drop landed";
    EXPECT_EQ(state["offer"].size(), 3u);
}

TEST(HarnessTest, BadCommandLineIsRefused) {
    const testsupport::TempFolder folder("args");
    const std::filesystem::path dir = folder.Path();
    // The engine's options and the game's own go through one parser with one way of refusing.
    for (const char* args : {"--fixed-dt nonsense", "--entry 1.5", "--entry", "--server ftp://example.com", "--server",
                             "--video maybe", "--video -3"}) {
        SCOPED_TRACE(args);
        const e2e::GameRun run = e2e::RunGame({R"({"cmd":"state"})"}, dir, args);
        // Exit code 2 with no answers means the state line was not run: the refusal comes before
        // the script.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.answers.empty());
    }
}

}  // namespace
