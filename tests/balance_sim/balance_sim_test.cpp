// The balancing simulator: a run is a function of its seed, bot and configuration (not of the
// threads), its bots only make moves the board accepts, and bad input is one line and exit code 2.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "puzzle/board_model.h"
#include "tests/support/temp_folder.h"
#include "tools/balance_sim/bot.h"
#include "tools/balance_sim/csv_writer.h"
#include "tools/balance_sim/reward_model.h"
#include "tools/balance_sim/sim_config.h"
#include "tools/balance_sim/sim_game.h"
#include "tools/balance_sim/sim_run.h"

namespace {

namespace fs = std::filesystem;

// A load failure is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the default configuration then stands in so that the empty optional is not dereferenced.
SimConfig ShippedConfig() {
    std::string error;
    std::optional<SimConfig> config = SimConfig::Load(CONFIG_DIR, error);
    EXPECT_TRUE(config) << error;
    return config ? *config : SimConfig();
}

// Joins the games and deals tables into one string, so a single comparison covers both.
std::string Tables(const SimConfig& config, RunOptions options) {
    const std::vector<GameRecord> games = SimRun::Run(config, options);
    std::ostringstream out;
    CsvWriter::Games(out, options.bot, games);
    CsvWriter::Deals(out, games);
    return out.str();
}

// Binary mode keeps the bytes as they are for exact comparison. A file that cannot be opened reads
// as an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The single-threaded run is the reference for each bot. Twelve games do not divide evenly among
// five threads, so the shares differ, and the second seed shows that the equality does not come
// from output that ignores its input.
TEST(BalanceSimTest, SameSeedBotAndConfigGiveTheSameTablesOnAnyNumberOfThreads) {
    const SimConfig config = ShippedConfig();
    for (const char* bot : {"random", "greedy", "lookahead"}) {
        SCOPED_TRACE(bot);
        RunOptions options;
        options.bot = bot;
        options.games = 12;
        options.seed = 77;
        options.game.maxDrops = 120;
        options.threads = 1;
        const std::string alone = Tables(config, options);
        options.threads = 5;
        EXPECT_EQ(Tables(config, options), alone);
        options.seed = 78;
        EXPECT_NE(Tables(config, options), alone) << "another seed plays other games";
    }
}

TEST(BalanceSimTest, EveryBotMoveIsOneTheBoardsFitTestAccepts) {
    const SimConfig config = ShippedConfig();
    for (const char* name : {"random", "greedy", "lookahead"}) {
        SCOPED_TRACE(name);
        const std::unique_ptr<Bot> bot = Bot::Make(name);
        ASSERT_TRUE(bot);
        SimGameOptions options;
        options.maxDrops = 150;
        for (uint64_t seed = 1; seed <= 6; ++seed) {
            int32_t moves = 0;
            const GameRecord record = SimGame::Play(
                config, *bot, seed, options,
                [&](const std::vector<BlockGroupData>& tray, SquareSet filled, const BotMove& move) {
                    ++moves;
                    // Guards the indexing of the tray below. A failed ASSERT leaves only this
                    // callback, not the test, so the game plays on.
                    ASSERT_LT(move.piece, tray.size());
                    bool accepted = false;
                    BoardModel::ForEachAnchor(PieceShape::Of(tray[move.piece]), filled, [&](int32_t anchor) {
                        accepted = accepted || anchor == move.anchor;
                        return true;
                    });
                    EXPECT_TRUE(accepted) << "piece " << tray[move.piece].id << " at " << move.anchor;
                });
            // Ties the callback to the record: each counted drop was checked above. The next line
            // keeps a game without moves from passing unchecked.
            EXPECT_EQ(record.drops, moves);
            EXPECT_GT(record.drops, 0);
        }
    }
}

// A copy of the shipped assets with one file replaced.
void CopyWith(const fs::path& to, const std::string& file, const std::string& text) {
    // The target must not hold these files yet, because copy_file without options fails on an
    // existing file.
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(CONFIG_DIR)) fs::copy_file(entry.path(), to / entry.path().filename());
    // An empty name leaves the copy unchanged, for the cases whose fault is in the arguments. The
    // temporary stream closes at the end of the statement, so the text is on disk before the tool
    // starts.
    if (!file.empty()) std::ofstream(to / file, std::ios::binary | std::ios::trunc) << text;
}

TEST(BalanceSimTest, BadInputIsOneErrorLineAndExitCodeTwo) {
    const std::string catalogue = Read(fs::path(CONFIG_DIR) / "BlockGroupDataService.json");
    std::string noClassE = catalogue;
    // Moves every class E shape to the class below, leaving valid JSON that lacks one class. The
    // searched text is 23 characters long, and each pass removes one match without creating
    // another, so the loop ends.
    for (size_t at; (at = noClassE.find("\"blockGroupHardType\": 4")) != std::string::npos;)
        noClassE.replace(at, 23, "\"blockGroupHardType\": 3");
    // Without this check, a change in the catalogue's spacing would leave the text untouched and
    // the case would test good input.
    ASSERT_NE(noClassE, catalogue) << "the shipped catalogue has class E shapes written this way";
    const struct {
        const char* what;
        const char* file;
        std::string text;
        const char* args;
        const char* says;
    } cases[] = {
        {"unknown bot", "", "", "--bot clever", "unknown bot"},
        {"not JSON", "GameSettings.json", "{\"reliveLimit\": {\"score\": 250,", "", "GameSettings.json"},
        {"a value out of range", "RedEnvelopeConfigService.json", "{\"redEnvelopeConfig\": {\"minA\": -5}}", "",
         "RedEnvelopeConfigService.json"},
        {"a field of the wrong type", "BlockTypeCtrlService.json", "{\"BlockTypeConfig\": {\"Score\": \"many\"}}", "",
         "BlockTypeCtrlService.json"},
        {"a class without shapes", "BlockGroupDataService.json", noClassE, "", "class E"},
        {"an asset missing", "", "", "--config /nonexistent/config", "cannot be read"},
        {"a bad number", "", "", "--games lots", "--games"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempFolder scratch("balance-sim");
        const fs::path config = scratch.Path() / "config";
        CopyWith(config, c.file, c.text);
        const std::string err = scratch.PathOf("err.txt");
        // The case's own arguments come last, so a second --config or --games follows the usable
        // one given before it. Only stderr is kept, as the error line is expected there.
        const std::string command = std::string("'") + BALANCE_SIM + "' --games 2 --no-progress --config '" +
                                    config.string() + "' --out '" + scratch.PathOf("out") + "' " + c.args +
                                    " >/dev/null 2>'" + err + "'";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, not the exit code; WEXITSTATUS has a meaning only
        // once WIFEXITED holds.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        const std::string text = Read(err);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(text.rfind("balance_sim: ", 0), 0u) << text;
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        // Rejected input must not leave a table behind that could be taken for a result.
        EXPECT_FALSE(fs::exists(scratch.Path() / "out" / "games.csv"));
    }
}

TEST(BalanceSimTest, TheToolWritesTheTablesItsRunGives) {
    testsupport::TempFolder scratch("balance-sim");
    const std::string command = std::string("'") + BALANCE_SIM + "' --games 6 --seed 5 --bot greedy --threads 3 " +
                                "--no-progress --config '" + CONFIG_DIR + "' --out '" + scratch.PathOf("out") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The thread count is left at its default although the tool ran with three, so the match also
    // relies on results not depending on threads. Other options not set here must have the same
    // defaults in the tool.
    RunOptions options;
    options.games = 6;
    options.seed = 5;
    options.bot = "greedy";
    const std::vector<GameRecord> games = SimRun::Run(ShippedConfig(), options);
    std::ostringstream expected;
    CsvWriter::Games(expected, "greedy", games);
    EXPECT_EQ(Read(scratch.Path() / "out" / "games.csv"), expected.str());
    EXPECT_TRUE(fs::exists(scratch.Path() / "out" / "run.json"));
}

TEST(BalanceSimTest, TheRewardPassKeepsTheDailyCapTheCoolDownAndTheStartEnvelopesSpacing) {
    SimConfig config = ShippedConfig();
    // A fresh service replaces the shipped one, with small limits that 40 games can reach and
    // three tiers separated by gaps, so an amount outside its tier shows up.
    auto rewards = std::make_shared<RedEnvelopeConfigService>();
    RedEnvelopeConfig& c = rewards->redEnvelopeConfig;
    c.redPacCoolDown = 100;
    c.dailyMax = 4;
    c.startRedPackGameTime = 250;
    c.minA = 10, c.maxA = 20, c.minB = 30, c.maxB = 40, c.percentB = 30, c.minC = 80, c.maxC = 90, c.percentC = 5;
    config.rewards = rewards;
    // Made-up games of 120, 180, 240 and 300 s in turn, every third one revived. They add up to
    // 8400 s, more than four days of 1800 s even before any video time.
    std::vector<GameRecord> games(40);
    for (size_t i = 0; i < games.size(); ++i) {
        games[i].seconds = 120 + 60 * static_cast<double>(i % 4);
        games[i].revived = i % 3 == 0;
    }
    RewardOptions options;
    options.secondsPerVideo = 30;
    options.hoursPerDay = 0.5;
    RewardModel::Apply(config, 9, options, games);

    // The upper bounds are exclusive: 19 belongs to the first tier, 20 to none.
    const auto inTier = [](int32_t fen) {
        return (fen >= 10 && fen < 20) || (fen >= 30 && fen < 40) || (fen >= 80 && fen < 90);
    };
    std::map<int32_t, int32_t> onlineByDay;
    // The loop rebuilds the clock from the records: dayClock is the time in the day at which the
    // current game starts, lastStart that of the latest start envelope. Both return to 0 with a
    // new day.
    double dayClock = 0, lastStart = 0;
    int32_t day = -1;
    for (size_t i = 0; i < games.size(); ++i) {
        const GameRecord& g = games[i];
        SCOPED_TRACE(i);
        if (g.day != day) {
            EXPECT_FALSE(g.startEnvelope) << "a day's first game is no restart";
            day = g.day;
            dayClock = lastStart = 0;
        } else if (g.startEnvelope) {
            // The first spacing of a day counts from the day's start. After games of 150 and 210 s
            // the clock stands at 360, so an envelope is allowed; after the 150 s game alone it is
            // not.
            EXPECT_GT(dayClock - lastStart, 250);
            lastStart = dayClock;
        }
        // This also creates an entry of 0 for a day without envelopes, so such a day fails the cap
        // check at the end instead of being skipped.
        onlineByDay[g.day] += g.onlineEnvelopes;
        // Every minute and a bit of play at most one online envelope (100 s cool-down after a 30 s video).
        EXPECT_LE(g.onlineEnvelopes, 1 + static_cast<int32_t>(g.seconds / 100));
        // Each envelope and each revival costs one 30 s video, the flags counting as 0 or 1: a
        // revived 120 s game with one online envelope and no start envelope lasts 180 s.
        EXPECT_NEAR(g.wallSeconds, g.seconds + 30 * (g.onlineEnvelopes + g.startEnvelope + g.revived), 1e-6);
        if (g.startEnvelope) {
            EXPECT_TRUE(inTier(g.startCash)) << g.startCash;
        }
        if (g.revived) {
            // The revival amount is checked as half a tier amount, rounded down: 34 and 35 both
            // give 17, so both doubled values are tried.
            EXPECT_TRUE(inTier(2 * g.revivalCash) || inTier(2 * g.revivalCash + 1)) << g.revivalCash;
        }
        // Advanced only after the checks, which need the time at which this game started.
        dayClock += g.wallSeconds;
    }
    ASSERT_GT(onlineByDay.size(), 2u) << "the run spans several days";
    onlineByDay.erase(day);  // the last day may end before its cap
    for (const auto& [d, n] : onlineByDay) EXPECT_EQ(n, 4) << "day " << d << " takes its cap, and no more";
}

}  // namespace
