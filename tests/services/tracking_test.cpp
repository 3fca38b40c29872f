// Analytics records: the texts each operation sends, and the desktop's log lines and record file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/singleton_registry.h"
#include "services/track_helper.h"
#include "services/tracking_manager.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/temp_folder.h"

namespace {
using engine::Json;
using VexFramework::TrackingManager;

// Boots a headless runtime on a temporary folder and observes records in two places: the captured
// log and the record file.
class TrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        _runtime = std::make_unique<testsupport::HeadlessRuntime>(_folder.PathOf("data"));
        ASSERT_TRUE(_runtime->booted);
        // The capture begins after boot, so start-up lines stay out of the tests' counts.
        _log = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        // Taken down in reverse order of creation, the capture before the runtime.
        _log.reset();
        _runtime.reset();
    }
    // The analytics lines logged since the last call.
    std::vector<std::string> TakeRecords() {
        std::vector<std::string> records;
        for (const auto& line : _log->Lines())
            if (line.starts_with("Track:") || line.starts_with("UserSet:") || line.starts_with("UserAdd:"))
                records.push_back(line);
        // This drops every captured line, not just the analytics ones, so a test that looks for
        // other messages must read them before calling TakeRecords.
        _log->Clear();
        return records;
    }
    std::filesystem::path RecordFile() const {
        // The path comes from the running application, so it is only meaningful after SetUp has
        // booted the runtime.
        return std::filesystem::path(engine::Application::DataPath()) / "analytics.jsonl";
    }
    std::vector<std::string> FileLines() const {
        std::vector<std::string> lines;
        // A file that doesn't exist yields an empty list, since the first getline fails at once.
        std::ifstream in(RecordFile());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Declared first and therefore destroyed last, so the folder outlives the runtime that writes
    // into it.
    testsupport::TempFolder _folder{"tracking"};
    std::unique_ptr<testsupport::HeadlessRuntime> _runtime;
    std::unique_ptr<engine::LogCapture> _log;
};

TEST_F(TrackingTest, EachOperationSendsOneRecordWithItsExactText) {
    struct Case {
        const char* name;
        std::function<void()> send;
        std::string line;
    };
    // Lines are compared as whole text, so key order and number format count too. Withdrawal and
    // red envelope share the event name getCash and differ only in their properties. 12.5f is
    // exact in binary and prints as 12.5, unlike 0.3f.
    const std::vector<Case> cases = {
        {"start", [] { TrackHelper::Track("game_start"); }, R"(Track:["game_start"])"},
        {"end", [] { TrackHelper::Track("app_end"); }, R"(Track:["app_end"])"},
        {"guide", [] { TrackHelper::Guide(1); }, R"(Track:["guide",{"guide_step":1}])"},
        {"guide default", [] { TrackHelper::Guide(); }, R"(Track:["guide",{"guide_step":0}])"},
        {"game over", [] { TrackHelper::GameOver(95, 40, 12, 3, 2, 1, 1234, 2, true, false); },
         R"(Track:["game_over",{"duration":95,"step":40,"crush":12,"lots_crush2":3,"lots_crush3":2,)"
         R"("lots_crush4":1,"score":1234,"refreshItem":2,"is_revival":true,"is_first":false}])"},
        {"withdrawal", [] { TrackHelper::GetCash(3); }, R"(Track:["getCash",{"cash_lv":3}])"},
        // Single precision widened: 0.3f is 0.30000001192092896 as a double.
        {"red envelope", [] { TrackHelper::GetRedPacket(0.3f, "online"); },
         R"(Track:["getCash",{"red_value":0.30000001192092896,"red_type":"online"}])"},
        {"balance", [] { TrackHelper::CurrentCrush(12.5f); }, R"(UserSet:{"current_cash":12.5})"},
        {"tier", [] { TrackHelper::CurrentCrushLv(2); }, R"(UserSet:{"current_cashLv":2})"},
        {"total score", [] { TrackHelper::TotalScore(5000); }, R"(UserSet:{"total_score":5000})"},
        {"best score", [] { TrackHelper::BestScore(800); }, R"(UserSet:{"top_score":800})"},
        {"videos", [] { TrackHelper::RewardVideoTimes(1); }, R"(UserAdd:{"reward_video_times":1})"},
        {"interstitials", [] { TrackHelper::InterstitialTimes(1); }, R"(UserAdd:{"interstitial_times":1})"},
        {"splashes", [] { TrackHelper::SplashTimes(1); }, R"(UserAdd:{"splash_times":1})"},
        {"games", [] { TrackHelper::TotalGame(1); }, R"(UserAdd:{"total_game":1})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.send();
        // Comparing with a one-element list catches a missing record and an extra one alike.
        EXPECT_EQ(TakeRecords(), std::vector<std::string>{c.line});
    }
}

TEST_F(TrackingTest, EventWithEmptyPropertiesHasNoSecondElement) {
    // An empty object must give the same text as passing no properties: the name alone, without a
    // trailing {}.
    TrackingManager::Track("game_start", Json::object());
    EXPECT_EQ(TakeRecords(), std::vector<std::string>{R"(Track:["game_start"])"});
}

TEST_F(TrackingTest, RecordFileGetsOneStampedLinePerRecord) {
    // One call of each kind; their order here is the order expected in the file.
    TrackHelper::Track("game_start");
    TrackHelper::TotalScore(10);
    TrackHelper::TotalGame(1);

    // The file is read while the runtime is still running, so each record must have reached it by
    // then, without waiting for shutdown.
    const auto lines = FileLines();
    // The loop below indexes expected by line number, so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<std::pair<std::string, Json>> expected = {
        {"track", Json::array({"game_start"})},
        {"userSet", Json{{"total_score", 10}}},
        {"userAdd", Json{{"total_game", 1}}},
    };
    // The time varies from run to run, so only its form is checked. regex_match needs the whole
    // string to fit, which rules out fractions of a second and a zone suffix.
    const std::regex stamp(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)");
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        auto line = engine::ParseJson(lines[i]);
        ASSERT_TRUE(line);
        std::vector<std::string> keys;
        for (const auto& [key, value] : line->items()) keys.push_back(key);
        // Sorted by name, kind would come first, so this also requires Json to keep keys in
        // insertion order.
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "kind", "record"}));
        EXPECT_TRUE(std::regex_match((*line)["time"].get<std::string>(), stamp));
        EXPECT_EQ((*line)["kind"], expected[i].first);
        EXPECT_EQ((*line)["record"], expected[i].second);
    }
}

TEST_F(TrackingTest, UnwritableRecordFileIsLoggedOnceAndRecordsGoOn) {
    // A folder where the file should be: every open fails.
    std::filesystem::create_directories(RecordFile());
    // Two records of different kinds both meet the failing open, yet only one complaint is
    // expected between them.
    TrackHelper::Track("game_start");
    TrackHelper::TotalGame(1);

    int complaints = 0;
    // Complaints are counted before TakeRecords, which would clear them from the capture.
    for (const auto& line : _log->Lines())
        if (line.find("analytics.jsonl") != std::string::npos) ++complaints;
    EXPECT_EQ(complaints, 1);
    // Both records still reach the log, so a failed file write must not stop the log line.
    EXPECT_EQ(TakeRecords().size(), 2u);
}

}  // namespace
