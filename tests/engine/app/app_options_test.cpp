#include <gtest/gtest.h>

#include "engine/app/app_options.h"

namespace engine {
namespace {

TEST(AppOptionsTest, ParsesEveryOption) {
    const ParsedOptions p = ParseCommandLine({"--headless", "--script", "-", "--seed", "12", "--data-dir", "/tmp/x",
                                              "--scene", "Game", "--entry", "-1", "--render-always", "--frames", "5",
                                              "--screen", "1080x2340"});
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.script, "-");
    EXPECT_EQ(p.options.seed, 12u);
    EXPECT_EQ(p.options.dataDir, "/tmp/x");
    EXPECT_EQ(p.options.scene, "Game");
    EXPECT_EQ(p.options.entry, -1);
    EXPECT_TRUE(p.options.renderAlways);
    EXPECT_EQ(p.options.frames, 5);
    EXPECT_EQ(p.options.screenWidth, 1080);
    EXPECT_EQ(p.options.screenHeight, 2340);
    EXPECT_DOUBLE_EQ(p.options.fixedDt, 1.0 / 60) << "headless runs take the fixed step by default";
    EXPECT_DOUBLE_EQ(ParseCommandLine({"--fixed-dt", "0.02"}).options.fixedDt, 0.02);
    EXPECT_DOUBLE_EQ(ParseCommandLine({}).options.fixedDt, 0) << "play runs on the real clock";
}

TEST(AppOptionsTest, RefusesBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "-3"},     {"--seed"},          {"--fixed-dt", "0"}, {"--fixed-dt", "abc"}, {"--fixed-dt", "inf"},
        {"--entry", "1.5"},   {"--frames", "-2"},  {"--script", ""},    {"--bogus"},           {"--data-dir"},
        {"--screen", "1080"}, {"--screen", "10x10"}, {"--screen", "axb"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_NE(ParseCommandLine(args).error, "");
    }
}

}  // namespace
}  // namespace engine
