// A rewarded video played in the harness through the desktop plug-in: watched, skipped to its end,
// failing to load and not ready, read back from the state's "ad".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/game_process.h"
#include "tests/support/temp_folder.h"

namespace {

// Plays rewarded videos in a separate game process and checks the states it reports. Each test
// writes its whole list of JSON commands beforehand, hands it to RunGame with a fresh folder, and
// gets the answers back in order, so an answer is found by the place of its command in the list.
// Adding or removing a command therefore shifts the indexes used below it. The checks mostly
// compare a state taken before the video with one taken after it.
TEST(AdsEndToEndTest, EachBranchOfARewardedVideoInTheHarness) {
    const testsupport::TempFolder folder("ads_e2e");
    const std::vector<std::string> lines = {
        R"({"cmd":"frames","n":2})",
        R"({"cmd":"ads","show":"video","situation":"RefreshBlock"})",
        R"({"cmd":"seconds","s":0.6})",
        R"({"cmd":"state"})",
        R"({"cmd":"key","name":"space"})",
        R"({"cmd":"frames","n":1})",
        R"({"cmd":"state"})",
        R"({"cmd":"ads","close":true})",
        R"({"cmd":"ads","video":"fail"})",
        R"({"cmd":"ads","show":"video"})",
        R"({"cmd":"seconds","s":0.6})",
        R"({"cmd":"state"})",
        R"({"cmd":"ads","video":"not-ready","show":"video"})",
        R"({"cmd":"state"})",
    };
    // A 20 second video can't end within the 0.6 seconds the script waits, so the finished phase
    // further down is the space key's doing.
    const e2e::GameRun run = e2e::RunGame(lines, folder.Path(), "--video 20");
    // RunGame drops an output line that doesn't parse, which would shift the later answers, so the
    // count is settled before any index is used.
    ASSERT_EQ(run.answers.size(), lines.size());
    for (const auto& answer : run.answers) EXPECT_EQ(answer["ok"], true) << answer.dump();
    // Counts from 0 like the list: ad(3) answers the first state command and ad(6) the second. The
    // ads commands carry an "ad" part as well.
    const auto ad = [&](size_t i) { return run.answers[i]["ad"]; };

    // This is the answer to the show command itself, so the mask is already dark before another
    // frame is asked for.
    EXPECT_EQ(ad(1)["mask"], "dark");
    EXPECT_EQ(ad(1)["video"], "requested");
    EXPECT_EQ(ad(1)["settings"]["seconds"], 20.0);
    EXPECT_EQ(ad(3)["phase"], "playing");
    EXPECT_EQ(ad(3)["showing"], "Video");
    EXPECT_EQ(ad(3)["situation"], "RefreshBlock");
    EXPECT_TRUE(ad(3)["mask"].is_null());
    EXPECT_EQ(ad(3)["rewards"], 0);
    EXPECT_EQ(ad(6)["phase"], "finished") << "the space bar skips to the end";
    EXPECT_EQ(ad(6)["rewards"], 1);
    EXPECT_EQ(ad(7)["phase"], "none");

    // Fails to load: the mask goes and nothing is paid.
    EXPECT_EQ(ad(9)["mask"], "dark");
    EXPECT_TRUE(ad(11)["mask"].is_null());
    EXPECT_EQ(ad(11)["phase"], "none");
    // Not ready: nothing shows at all.
    EXPECT_TRUE(ad(12)["mask"].is_null());
    // One command both changes the setting and shows the video; the idle answer proves the setting
    // is applied first.
    EXPECT_EQ(ad(12)["video"], "idle");
    // The count runs through the whole process: the 1 is still the skipped video's, and the two
    // that failed added nothing.
    EXPECT_EQ(ad(13)["rewards"], 1);
}

// The refresh button once its items are spent: a rewarded video brings two more and pays an envelope.
TEST(AdsEndToEndTest, ARefreshVideoRefillsTheItemsInTheHarness) {
    const testsupport::TempFolder folder("refill_e2e");
    std::vector<std::string> lines = {R"({"cmd":"frames","n":5})", R"({"cmd":"state"})"};
    // Three taps use up the three items a fresh folder starts with, so the fourth tap, after the
    // state, has to ask for a video.
    for (int i = 0; i < 3; ++i) lines.push_back(R"({"cmd":"tap","path":"Hud/RefreshButton"})");
    lines.push_back(R"({"cmd":"state"})");
    lines.push_back(R"({"cmd":"tap","path":"Hud/RefreshButton"})");
    // Gives the video time to load, so that the skip finds it playing.
    lines.push_back(R"({"cmd":"seconds","s":0.6})");
    lines.push_back(R"({"cmd":"ads","skip":true})");
    lines.push_back(R"({"cmd":"ads","close":true})");
    lines.push_back(R"({"cmd":"seconds","s":0.5})");
    lines.push_back(R"({"cmd":"state"})");
    const e2e::GameRun run = e2e::RunGame(lines, folder.Path());
    ASSERT_EQ(run.answers.size(), lines.size());
    for (const auto& answer : run.answers) EXPECT_EQ(answer["ok"], true) << answer.dump();
    const engine::Json& start = run.answers[1]["hud"];
    const engine::Json& spent = run.answers[5]["hud"];
    const engine::Json& refilled = run.answers.back()["hud"];
    EXPECT_EQ(start["refreshItems"], 3);
    EXPECT_EQ(spent["refreshItems"], 0);
    // The two items from the video are both still there: 0 + 2 = 2, so the tap that asked for it
    // spent none.
    EXPECT_EQ(refilled["refreshItems"], 2);
    // This number counts down, as the videos still to be had, while videoNum in the profile counts
    // up.
    EXPECT_EQ(refilled["refreshVideos"], spent["refreshVideos"].get<int>() - 1);
    EXPECT_GE(refilled["balance"].get<int>(), spent["balance"].get<int>());
    EXPECT_EQ(run.answers.back()["profile"]["videoNum"], run.answers[5]["profile"]["videoNum"].get<int>() + 1);
}

// The online envelope of the HUD: watched for, it pays the drawn amount and starts the cool-down.
TEST(AdsEndToEndTest, AnOnlineEnvelopeIsTakenInTheHarness) {
    const testsupport::TempFolder folder("envelope_e2e");
    const std::vector<std::string> lines = {
        R"({"cmd":"frames","n":5})",
        R"({"cmd":"state"})",
        R"({"cmd":"tap","path":"Hud/RedEnvelope/Face"})",
        R"({"cmd":"seconds","s":0.5})",
        R"({"cmd":"tap","text":"看视频领取"})",
        R"({"cmd":"seconds","s":0.6})",
        R"({"cmd":"ads","skip":true})",
        R"({"cmd":"ads","close":true})",
        R"({"cmd":"seconds","s":2})",
        R"({"cmd":"state"})",
    };
    const e2e::GameRun run = e2e::RunGame(lines, folder.Path());
    ASSERT_EQ(run.answers.size(), lines.size());
    for (const auto& answer : run.answers) EXPECT_EQ(answer["ok"], true) << answer.dump();
    const engine::Json& before = run.answers[1]["hud"];
    const engine::Json& after = run.answers.back()["hud"];
    // The envelope can be taken only because no cool-down is running in a fresh folder.
    EXPECT_EQ(before["onlineCoolDown"], 0);
    EXPECT_GT(after["balance"].get<int>(), before["balance"].get<int>()) << "the drawn amount is paid";
    // Two seconds pass between closing the video and this state, so the test asks for a value
    // above 0 and not for an exact one.
    EXPECT_GT(after["onlineCoolDown"].get<int>(), 0) << "the cool-down has started";
    EXPECT_EQ(after["onlineToday"], before["onlineToday"].get<int>() + 1);
}

}  // namespace
