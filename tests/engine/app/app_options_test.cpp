/*
 * Checks how a list of arguments turns into options, what is refused, and what the usage text
 * says. Engine flags end up in the returned ParsedOptions, while an app's own flags go to handlers
 * it registered, which write into the app's object. The tests therefore read results from two
 * places and take a non-empty error as refusal.
 */
#include <gtest/gtest.h>

#include <charconv>

#include "engine/app/app_options.h"

namespace engine {
namespace {

// An app with one option of its own taking a whole number and one switch, as a game adds them.
struct AppCommandLine {
    int level = 0;
    bool cheats = false;
    CommandLine commandLine{AppIdentity{"puzzler"}};
    // Both handlers keep this object's address, so an instance has to stay where it was built.
    AppCommandLine() {
        commandLine.AddOption({"--level", "N", "the first level",
                               [this](const std::string& v) {
                                   auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), level);
                                   // from_chars reads 1 out of "1.5" and reports no error,
                                   // stopping at the dot, so the end pointer is checked too.
                                   return ec == std::errc() && ptr == v.data() + v.size();
                               },
                               "--level needs a whole number"});
        commandLine.AddOption({"--cheats", "", "every power-up\nfrom the start", [this](const std::string& v) {
                                   // An empty value name makes this a switch. It turns on only for
                                   // an empty string, so a parser handing over the next argument
                                   // would fail the test.
                                   cheats = v.empty();
                                   return true;
                               }});
    }
};

TEST(AppOptionsTest, ParsesEveryOption) {
    AppCommandLine app;
    // The "-" and "-1" here start like flags yet must be taken as values of the flag before them.
    const ParsedOptions p =
        app.commandLine.Parse({"--headless", "--script", "-", "--seed", "12", "--data-dir", "/tmp/x", "--scene", "Game",
                               "--level", "-1", "--render-always", "--no-retained-layer", "--cheats", "--frames", "5", "--screen", "1080x2340"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.script, "-");
    EXPECT_EQ(p.options.seed, 12u);
    EXPECT_EQ(p.options.dataDir, "/tmp/x");
    EXPECT_EQ(p.options.scene, "Game");
    EXPECT_EQ(app.level, -1) << "the app's parser got its value";
    EXPECT_TRUE(app.cheats) << "and a switch of the app's";
    EXPECT_TRUE(p.options.renderAlways);
    EXPECT_FALSE(p.options.retainedLayer);
    EXPECT_EQ(p.options.frames, 5);
    EXPECT_EQ(p.options.screenWidth, 1080);
    EXPECT_EQ(p.options.screenHeight, 2340);
    EXPECT_EQ(p.options.identity.name, "puzzler") << "the runtime names the data folder and log after it";
    EXPECT_DOUBLE_EQ(p.options.fixedDt, 1.0 / 60) << "headless runs take the fixed step by default";
    EXPECT_DOUBLE_EQ(ParseCommandLine({"--fixed-dt", "0.02"}).options.fixedDt, 0.02);
    EXPECT_DOUBLE_EQ(ParseCommandLine({}).options.fixedDt, 0) << "play runs on the real clock";
}

TEST(AppOptionsTest, RefusesBadValues) {
    AppCommandLine app;
    // "10x10" has the right shape and "inf" reads as a number in the standard parsers, so these
    // rows need a check of the value itself.
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-3"},     {"--seed"},          {"--fixed-dt", "0"}, {"--fixed-dt", "abc"}, {"--fixed-dt", "inf"},
        {"--level", "1.5"},   {"--frames", "-2"},  {"--script", ""},    {"--bogus"},           {"--data-dir"},
        {"--screen", "1080"}, {"--screen", "10x10"}, {"--screen", "axb"}, {"--level"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_NE(app.commandLine.Parse(args).error, "");
    }
    EXPECT_EQ(app.commandLine.Parse({"--level", "x"}).error, "--level needs a whole number");
    EXPECT_EQ(ParseCommandLine({"--level", "3"}).error, "unknown option --level") << "the engine alone knows none";
}

TEST(AppOptionsTest, UsageNamesTheAppAndListsItsOptionsBeforeHelp) {
    const std::string usage = AppCommandLine().commandLine.UsageText();
    EXPECT_EQ(usage.rfind("usage: puzzler [options]\n", 0), 0u);
    EXPECT_NE(usage.find("(default $XDG_DATA_HOME/puzzler)"), std::string::npos);
    const size_t level = usage.find("\n  --level N           the first level\n");
    const size_t cheats = usage.find("\n  --cheats            every power-up\n                      from the start\n");
    const size_t help = usage.find("\n  --help              this text\n");
    // find gives npos, the largest size_t, for missing text. The chain of strict comparisons
    // therefore proves the first three were found, and only help needs the check below.
    EXPECT_LT(usage.find("--screen WxH"), level);
    EXPECT_LT(level, cheats);
    EXPECT_LT(cheats, help);
    EXPECT_NE(help, std::string::npos);
}

#if ENGINE_CONTRACTS
TEST(AppOptionsDeathTest, AnAppOptionMayNotTakeAnEngineFlag) {
    CommandLine commandLine;
    // The call runs in a child process, which must die with this message.
    EXPECT_DEATH(commandLine.AddOption({"--seed", "N", "", [](const std::string&) { return true; }, ""}),
                 "contract broken: an app option needs a --flag of its own");
}
#endif

}  // namespace
}  // namespace engine
