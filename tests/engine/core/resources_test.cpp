/*
 * Checks that Resources::LoadConfig finds JSON configs by name, and gives nothing but a log line
 * for one that is missing or unusable. The test writes its own assets into a temporary folder and
 * steers Resources there through ENGINE_ASSETS.
 */
#include "engine/core/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "tests/support/temp_folder.h"
#include "engine/core/json.h"

namespace engine {
namespace {

TEST(ResourcesTest, ConfigAssetsByTypeNameWithMissingAndBrokenOnesGivingNone) {
    namespace fs = std::filesystem;
    testsupport::TempFolder folder("assets");
    const fs::path dir = folder.Path();
    fs::create_directories(dir / "config");
    std::ofstream(dir / "config" / "GoodConfig.json") << R"({"Score": 12, "name": "红包"})";
    std::ofstream(dir / "config" / "BrokenConfig.json") << R"({"Score": 12,)";
    // Valid JSON, yet refused, because a config must be an object at its top level.
    std::ofstream(dir / "config" / "ListConfig.json") << R"([1, 2])";
    std::ofstream(dir / "config" / "DeepConfig.json")
        << "{\"a\":" << std::string(100'000, '[') << std::string(100'000, ']') << "}";
    // Must be set before Init, which picks up the folder.
    setenv("ENGINE_ASSETS", dir.c_str(), 1);
    Resources::Init("");

    LogCapture log;
    auto good = Resources::LoadConfig("GoodConfig");
    ASSERT_TRUE(good);
    EXPECT_EQ((*good)["Score"], 12);
    EXPECT_EQ((*good)["name"], "红包");
    for (const char* name : {"BrokenConfig", "ListConfig", "DeepConfig", "MissingConfig"}) {
        SCOPED_TRACE(name);
        log.Clear();
        EXPECT_FALSE(Resources::LoadConfig(name));
        EXPECT_TRUE(log.Contains(name)) << "the fault is logged with the asset's name";
    }
    // The environment belongs to the whole process, so later tests would otherwise look in this
    // folder.
    unsetenv("ENGINE_ASSETS");
    Resources::Init("");
}

}  // namespace
}  // namespace engine
