// The course of a game: the end-of-game decision with its revival thresholds, the game-over
// reports, restarts, and the saved game written at pause and read back at the next start.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/storage/save_store.h"
#include "game/game_data_manager.h"
#include "game/game_manager.h"
#include "puzzle/game_save_data_manager.h"
#include "game/game_settings.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"
#include "player/user_game_data_manager.h"
#include "puzzle/i_board_flow.h"
#include "rewards/red_envelope_border.h"
#include "services/ad_mask.h"
#include "tests/support/board_world.h"
#include "tests/support/temp_folder.h"

namespace {
using testsupport::BoardWorld;

// Runs whole games in a BoardWorld whose records lie in a temporary folder. The folder belongs to
// the fixture and outlives each world, so a second world started on it reads what the first one
// saved.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { world.reset(); }
    void Start() {
        // The new world is built before the assignment releases an old one, so a caller must reset
        // world first, as Relaunch does, or two would exist at once.
        world = std::make_unique<BoardWorld>(folder.PathOf("data"));
        ASSERT_TRUE(world->booted);
    }
    // Ends the run (the quit notice saves the records) and starts the game scene afresh.
    void Relaunch() {
        world.reset();
        Start();
    }
    // Goes through the manager's current instance on each call. A reference kept from before a
    // Relaunch would point at the old record, so the tests ask again.
    GameSaveData& Save() { return GameSaveDataManager::Instance()->data; }
    UserGameData& Profile() { return UserGameDataManager::Instance()->data; }
    GameField* Field() { return world->field; }
    GameDataManager* Flow() { return world->flow; }
    // Counts the entries for the clip in the playback log and gives 0 when no audio service is
    // found.
    int Played(const std::string& clip) {
        int n = 0;
        if (auto* audio = world->runtime->GetEngine().FindService<engine::AudioSystem>())
            for (const auto& entry : audio->PlaybackLog()) n += entry.clip == clip;
        return n;
    }

    testsupport::TempFolder folder{"flow"};
    std::unique_ptr<BoardWorld> world;
};

// The offer needs 90 s of play and 250 points, and comes once per game.
TEST_F(GameFlowTest, RevivalThresholds) {
    // The first case sits exactly on both limits, which count as reached. The next two miss one
    // limit each by the smallest step used here, and the last passes both but has already had its
    // offer.
    const struct {
        float duration;
        int score;
        bool isRevival;
        GameProcess expected;
    } cases[] = {{90, 250, false, GameProcess::Revival},
                 {89.9f, 250, false, GameProcess::Over},
                 {90, 249, false, GameProcess::Over},
                 {120, 900, true, GameProcess::Over}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + " s, " + std::to_string(c.score));
        // CheckOver leaves the process at Revival or Over, and a call in that state changes
        // nothing, so each case must go back to play first.
        GameDataManager::gameProcess = GameProcess::Gameing;
        Flow()->duration = c.duration;
        Save() = GameSaveData();
        Save().curScore = c.score;
        Save().isRevival = c.isRevival;
        Flow()->CheckOver(false);
        EXPECT_EQ(GameDataManager::gameProcess, c.expected);
        Flow()->CheckOver(false);
        EXPECT_EQ(GameDataManager::gameProcess, c.expected) << "a second call changes nothing";
        // Drops what CheckOver started, such as the timed end of an offer, so that nothing of this
        // case is left for the next.
        Flow()->StopAllRoutines();
    }
}

TEST_F(GameFlowTest, AnOfferNobodyTakesEndsTheGameOnce) {
    engine::LogCapture log;
    // 100 s and 300 points are above both limits, so this CheckOver makes the offer instead of
    // ending the game.
    Flow()->duration = 100;
    Save().curScore = 300;
    Flow()->CheckOver(false);
    EXPECT_TRUE(Save().isRevival) << "one offer per game";
    EXPECT_EQ(Played("game_over"), 1);
    // 89 frames are about 1.48 s, just short of the tip's 1.5 s. Two more make 91 frames, about
    // 1.52 s.
    world->Frames(89);
    EXPECT_EQ(GameDataManager::gameProcess, GameProcess::Revival) << "the tip shows for 1.5 s first";
    world->Frames(2);
    EXPECT_EQ(GameDataManager::gameProcess, GameProcess::Over) << "no dialog took the offer";
    EXPECT_EQ(Played("game_over"), 1) << "the sound belongs to the offer only";
    EXPECT_TRUE(log.Contains("当前积分300"));
    EXPECT_TRUE(log.Contains("Track:[\"game_over\""));
}

TEST_F(GameFlowTest, GameOverReportsInOrder) {
    engine::LogCapture log;
    // The first game of the profile, which is what makes the last report say is_first true.
    Profile().gameCount = 1;
    Profile().totalScore = 1234;
    Save().curScore = 40;
    Save().step = 7;
    // Reported as 12: the fraction is cut off, not rounded. It is also far below 90 s, so the game
    // ends without an offer.
    Flow()->duration = 12.9f;
    Flow()->CheckOver(false);
    ASSERT_EQ(GameDataManager::gameProcess, GameProcess::Over);
    EXPECT_EQ(Profile().bestScore, 40);
    const auto& lines = log.Lines();
    // Keeps the three kinds of report in the order they were logged. Each line is cut at its first
    // capital T or U to drop what the log puts in front, which works only while that prefix holds
    // neither letter.
    std::vector<std::string> reports;
    for (const auto& line : lines)
        if (line.find("UserSet:") != std::string::npos || line.find("UserAdd:") != std::string::npos ||
            line.find("Track:") != std::string::npos)
            reports.push_back(line.substr(line.find_first_of("TU")));
    // An assertion rather than an expectation, because the lines below index the list up to 3.
    ASSERT_EQ(reports.size(), 4u);
    // The profile's total is sent as it stands; the 40 points of this game are not added to it
    // here.
    EXPECT_EQ(reports[0], "UserSet:{\"total_score\":1234}");
    EXPECT_EQ(reports[1], "UserSet:{\"top_score\":40}");
    EXPECT_EQ(reports[2], "UserAdd:{\"total_game\":1}");
    EXPECT_EQ(reports[3],
              "Track:[\"game_over\",{\"duration\":12,\"step\":7,\"crush\":0,\"lots_crush2\":0,\"lots_crush3\":0,"
              "\"lots_crush4\":0,\"score\":40,\"refreshItem\":0,\"is_revival\":false,\"is_first\":true}]");
}

TEST_F(GameFlowTest, ASaveWhileOverStoresAnEmptyGame) {
    Field()->InitBoard();
    // A block and a score give the record something to lose, so the empty one found later cannot
    // be mere chance.
    Field()->SquareAt(10)->SpwanBlock(BlockType::Normal, BlockColorType::pink);
    Save().curScore = 77;
    // Must come before the save, and stays in force through Relaunch, whose quit saves once more.
    GameDataManager::gameProcess = GameProcess::Over;
    GameSaveDataManager::Instance()->Save();
    Relaunch();
    EXPECT_EQ(Save().curScore, 0);
    EXPECT_TRUE(Save().squareData.empty());
    EXPECT_TRUE(Save().blockData.empty());
}

// A board with ten blocks whose first piece was placed: ten squares and two pieces come back, the
// pieces in the first slots, the counters as they were and the step count from 0.
TEST_F(GameFlowTest, ResumeAfterQuit) {
    Field()->Init();
    // Five squares of the top row and six of the first column, sharing the corner. No line of nine
    // is full, so the drop below clears nothing and the blocks can simply be counted.
    for (int id : {0, 1, 2, 3, 4, 9, 18, 27, 36, 45}) Field()->SquareAt(id)->SpwanBlock(BlockType::Normal, BlockColorType::purple);
    // The arguments are the slot, the piece's id and its colour; the ids 4 and 14 are looked for
    // again after the restart.
    Field()->SpawnGroupForce(0, 1, BlockColorType::green);
    Field()->SpawnGroupForce(1, 4, BlockColorType::orange);
    Field()->SpawnGroupForce(2, 14, BlockColorType::pink);
    Field()->UpdateGroupStatus(false);
    // A reference of the test's own, since putting the piece down takes it out of the list it was
    // read from.
    engine::Ref<BlockGroup> first = Field()->_cubeGroups[0];
    // Stands in for dragging: the cubes are told which square they lie over, here the last one,
    // and OnGroupPut then lands the piece there. Piece 1 adds one block, so a single square will
    // do.
    for (const auto& ref : first->cubes) ref->ParentSquare = Field()->SquareAt(80);
    Field()->OnGroupPut(first.Get());
    world->Frames(2);
    // Set after the drop has been worked through, so that its scoring cannot change the numbers
    // expected back.
    Save().totalCrush = 3;
    Save().difficultScore = 99;
    // A copy on purpose, because the record it comes from is replaced by the Relaunch.
    const auto colors = Save().vaildColors;
    ASSERT_EQ(colors.size(), 3u);

    Relaunch();
    // The ten blocks spawned above and the one dropped on square 80.
    ASSERT_EQ(Save().squareData.size(), 11u);
    EXPECT_EQ(Save().blockData.size(), 2u);
    EXPECT_EQ(Save().step, 1) << "stored as it was";
    Field()->Init();
    EXPECT_EQ(Save().step, 0) << "every board start counts from 0";
    int blocks = 0;
    for (int id = 0; id < 81; ++id) blocks += Field()->SquareAt(id)->GetBlock() ? 1 : 0;
    EXPECT_EQ(blocks, 11);
    EXPECT_EQ(Field()->SquareAt(9)->GetBlock()->blockColorType, BlockColorType::purple);
    ASSERT_EQ(Field()->_cubeGroups.size(), 2u);
    EXPECT_EQ(Field()->_cubeGroups[0]->Data.id, 4);
    EXPECT_EQ(Field()->_cubeGroups[0]->Slot(), Field()->touchFields[0].Get()) << "the second piece now in slot 0";
    EXPECT_EQ(Field()->_cubeGroups[0]->FirstColor(), BlockColorType::orange);
    EXPECT_EQ(Field()->_cubeGroups[1]->Data.id, 14);
    EXPECT_EQ(Save().totalCrush, 3);
    EXPECT_EQ(Save().difficultScore, 99);
    EXPECT_EQ(Save().vaildColors, colors);
}

TEST_F(GameFlowTest, BadSavedEntriesAreSkipped) {
    engine::LogCapture log;
    // Only the first entry is usable. The ids 81 and -1 lie just outside the board's 0 to 80, and
    // the last has a good square but a colour value that does not exist.
    Save().squareData = {{5, BlockColorType::blue}, {81, BlockColorType::blue}, {-1, BlockColorType::green},
                         {6, static_cast<BlockColorType>(9)}};
    // The unknown piece comes first, to show that skipping it leaves no gap in the slots.
    Save().blockData = {{999, BlockColorType::blue}, {1, BlockColorType::pink}};
    // With no colours stored, Init has to draw a new set.
    Save().vaildColors.clear();
    Field()->Init();
    EXPECT_NE(Field()->SquareAt(5)->GetBlock(), nullptr);
    EXPECT_EQ(Field()->SquareAt(6)->GetBlock(), nullptr);
    ASSERT_EQ(Field()->_cubeGroups.size(), 1u);
    EXPECT_EQ(Field()->_cubeGroups[0]->Data.id, 1) << "the known piece takes slot 0";
    EXPECT_TRUE(log.Contains("saved game: piece 999 skipped"));
    ASSERT_EQ(Save().vaildColors.size(), 3u) << "three colours drawn for the pieces to come";
    EXPECT_NE(Save().vaildColors[0], Save().vaildColors[1]);
    EXPECT_NE(Save().vaildColors[1], Save().vaildColors[2]);
    EXPECT_NE(Save().vaildColors[0], Save().vaildColors[2]);

    Save().blockData = {{999, BlockColorType::blue}};
    Save().squareData.clear();
    // The first Init left a block and a piece on the field; they are cleared so that the second
    // one starts from the record alone.
    Field()->ResetGameField();
    Field()->Init();
    EXPECT_EQ(Field()->_cubeGroups.size(), 3u) << "no usable piece: a fresh deal";
}

// A server answer of maxlevel 2147483647 and one drop used to wrap the total score negative.
TEST_F(GameFlowTest, ScoresAndCountersSaturateInsteadOfWrapping) {
    Field()->Init();
    Field()->SpawnGroupForce(0, 1, BlockColorType::green);
    Field()->UpdateGroupStatus(false);
    // These values are written after Init, which puts the step count back to 0.
    Profile().totalScore = INT32_MAX;
    // One below the limit, so this score has to rise and then stop, while the others already stand
    // at the limit.
    Save().curScore = INT32_MAX - 1;
    Save().difficultScore = INT32_MAX;
    Save().step = INT32_MAX;
    engine::Ref<BlockGroup> piece = Field()->_cubeGroups[0];
    for (const auto& ref : piece->cubes) ref->ParentSquare = Field()->SquareAt(80);
    Field()->OnGroupPut(piece.Get());
    world->Frames(2);
    EXPECT_EQ(Field()->SquareAt(80)->GetBlock() != nullptr, true) << "the drop landed";
    EXPECT_EQ(Profile().totalScore, INT32_MAX);
    EXPECT_EQ(Save().curScore, INT32_MAX);
    EXPECT_EQ(Save().difficultScore, INT32_MAX);
    EXPECT_EQ(Save().step, INT32_MAX);
    // The largest gain on top of the largest score: a plain sum would be 4294967294, far beyond a
    // 32-bit int.
    Flow()->AddScore(INT32_MAX);
    EXPECT_EQ(Save().curScore, INT32_MAX);
}

// Values no game can reach used to load without a word (a negative best score or balance, tutorial step
// 99999); each now keeps its default, the rest of the record loads, and the stored text is kept aside.
TEST_F(GameFlowTest, StoredValuesOutOfRangeKeepTheirDefaults) {
    // The world goes first because its quit saves the records, which would overwrite the ones
    // written next.
    world.reset();
    {
        // Lives in a block of its own, so this store is gone before Start opens the same file
        // through the game.
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(folder.PathOf("data") + "/save.db"));
        // loginDay is the one good value among bad ones, there to show that a bad field does not
        // cost the whole record.
        store.Save("UserGameData", {{"bestScore", -5},
                                    {"totalCash", -100},
                                    {"refreshItemCount", -3},
                                    {"tutorialStep", 99999},
                                    {"gameCount", -1},
                                    {"videoNum", -7},
                                    {"operationHabit", 4},
                                    {"loginDay", 12},
                                    {"refreshVideoLimit", {{"value", -2}}}});
        // Mixes good and bad entries inside the lists as well: a list loses its bad entries and
        // keeps the others.
        store.Save("GameSaveData", {{"curScore", -40},
                                    {"difficultScore", -1},
                                    {"step", 3},
                                    {"squareData",
                                     {{{"id", 5}, {"colorType", 1}},
                                      {{"id", 500}, {"colorType", 1}},
                                      {{"id", 6}, {"colorType", 9}}}},
                                    {"blockData", {{{"id", 4}, {"colorType", -1}}}},
                                    {"vaildColors", {0, 7, 2}}});
    }
    // Has to exist before Start, since the records are read and the complaints logged while the
    // world boots.
    engine::LogCapture log;
    Start();
    // Compared with a fresh record rather than with numbers, so that a changed default does not
    // break the test.
    const UserGameData defaults;
    EXPECT_EQ(Profile().bestScore, 0);
    EXPECT_EQ(Profile().totalCash, 0);
    EXPECT_EQ(Profile().refreshItemCount, defaults.refreshItemCount);
    EXPECT_EQ(Profile().tutorialStep, defaults.tutorialStep);
    EXPECT_EQ(Profile().videoNum, 0);
    EXPECT_EQ(Profile().operationHabit, 0);
    // Only the sign is checked: the stored -2 must not come through, whatever the limit starts
    // from.
    EXPECT_GE(Profile().refreshVideoLimit.value, 0);
    EXPECT_EQ(Profile().loginDay, 12) << "the fields in range still load";
    EXPECT_EQ(Save().curScore, 0);
    EXPECT_EQ(Save().difficultScore, 0);
    EXPECT_EQ(Save().step, 3);
    ASSERT_EQ(Save().squareData.size(), 1u) << "squares off the board or of no colour are left out";
    EXPECT_EQ(Save().squareData[0].id, 5);
    EXPECT_TRUE(Save().blockData.empty());
    // Stored as 0, 7, 2: the 7 is dropped and the other two keep their order.
    EXPECT_EQ(Save().vaildColors,
              (std::vector<BlockColorType>{BlockColorType::blue, BlockColorType::orange}));
    EXPECT_TRUE(log.Contains("bestScore is -5"));
    EXPECT_TRUE(engine::Application::Store().HasKey("UserGameData.unreadable"));
    EXPECT_TRUE(engine::Application::Store().HasKey("GameSaveData.unreadable"));
}

TEST_F(GameFlowTest, RestartKeepsCountingTheDurationAndCountsTheGame) {
    auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    world->Frames(2);  // its first start begins a game
    EXPECT_EQ(Profile().gameCount, 1);
    // Lets a second of play pass, so that a restart putting the duration back to 0 would fail the
    // comparison below.
    world->Frames(60);
    Save().curScore = 10;
    const float before = Flow()->duration;
    manager->Restart();
    EXPECT_EQ(Profile().gameCount, 2);
    EXPECT_EQ(Save().curScore, 0) << "a fresh record";
    EXPECT_GE(Flow()->duration, before) << "the second game inherits the time played";
    EXPECT_EQ(GameDataManager::gameProcess, GameProcess::Gameing);
    // A stored profile at the top of the count (a fuzzer's find) keeps it there instead of wrapping.
    Profile().gameCount = INT32_MAX;
    manager->Restart();
    EXPECT_EQ(Profile().gameCount, INT32_MAX);
}

}  // namespace

namespace {

// What a run leaves in the game's process-wide state is gone when its runtime goes: the next run
// (the next test) starts as the app starts.
TEST_F(GameFlowTest, TheEndOfARunForgetsTheGamesSessionAndFlags) {
    // Each of these is set to something a fresh start does not have, so that the checks after
    // Relaunch cannot pass on values nobody touched.
    GameManager::curStageId = -1;
    GameDataManager::gameProcess = GameProcess::Over;
    AdMask::isMasking = true;
    RedEnvelopeBorder::isGet = true;
    // Makes sure that a flow is registered before the restart; otherwise the last check would say
    // nothing about replacing an old one.
    ASSERT_TRUE(IBoardFlow::inst.Get());
    Relaunch();
    EXPECT_EQ(GameManager::curStageId, 0);
    EXPECT_EQ(GameDataManager::gameProcess, GameProcess::Gameing);
    EXPECT_FALSE(AdMask::isMasking);
    EXPECT_FALSE(RedEnvelopeBorder::isGet);
    EXPECT_EQ(IBoardFlow::inst.Get(), Flow()) << "the new run's flow, not a stale one";
}

}  // namespace
