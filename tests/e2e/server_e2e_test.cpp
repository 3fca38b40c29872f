// The game's server client against the reference game server over loopback: login, the player's
// data merged into the profile, the tiers, a withdrawal paid and a second one refused, the records.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "framework/game_tips.h"
#include "framework/singleton_registry.h"
#include "framework/tip_text.h"
#include "engine/ui/label.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "services/constant_setting.h"
#include "services/rq_server_helper.h"
#include "services/rq_server_manager.h"
#include "tests/support/headless_runtime.h"
#include "tests/e2e/reference_server.h"
#include "tests/support/temp_folder.h"

namespace {

// Runs the game's client inside the test process on a headless runtime, while the server is a
// separate process. Requests are answered over later frames, so a test sends one and then waits
// with FramesUntil for its effect.
class ServerEndToEndTest : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs on a runtime
    // that did not boot.
    void SetUp() override {
        _runtime = std::make_unique<testsupport::HeadlessRuntime>(_folder.PathOf("data"));
        ASSERT_TRUE(_runtime->booted);
    }
    void TearDown() override {
        _runtime.reset();
    }
    template <class F>
    bool FramesUntil(F done) {
        // The sleep gives the server real time to answer between frames. 1500 rounds of 2 ms make
        // at least 3 seconds before giving up; a condition that already holds returns without
        // running a frame.
        for (int i = 0; i < 1500 && !done(); ++i) {
            _runtime->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // Gives an empty string while the tips object, its tip or the label is absent, so waiting
    // loops can compare the text on any frame.
    static std::string Toast() {
        VexFramework::GameTips* tips = VexFramework::GameTips::inst.Get();
        VexFramework::TipText* tip = tips ? tips->Tip() : nullptr;
        return tip && tip->tipText ? tip->tipText->Text() : std::string();
    }
    testsupport::TempFolder _folder{"server-e2e"};
    std::unique_ptr<testsupport::HeadlessRuntime> _runtime;
};

TEST_F(ServerEndToEndTest, LoginTiersAndWithdrawals) {
    e2e::ReferenceServer server(_folder.PathOf("server.db"));
    ASSERT_FALSE(server.url.empty()) << "the reference server did not start";
    // Has to be set before Login, the first request of this test.
    VexFramework::ConstantSetting::Instance()->server.url = server.url;
    UserGameData& profile = UserGameDataManager::Instance()->data;
    RedPackManager* redPacks = RedPackManager::Instance();

    RqServerHelper::Login();
    // The three follow-ups of the login answer come back in any order.
    ASSERT_TRUE(FramesUntil([&] {
        return profile.playerId != 0 && profile.loginDay == 1 && !redPacks->configs.empty() && redPacks->RecordInits;
    })) << "the login, the player data merged into the profile, the tiers and the records";
    EXPECT_TRUE(redPacks->recordDatas.empty());

    profile.openId = "oTestOpenId000000000000000001";
    RqServerHelper::BindWechat();
    const int32_t before = profile.playerId;
    // The login already left this flag true. Without clearing it the wait below would end at once,
    // before any new answer.
    redPacks->RecordInits = false;
    ASSERT_TRUE(FramesUntil([&] { return redPacks->RecordInits; })) << "the bind brings the follow-up requests";
    EXPECT_EQ(profile.playerId, before);

    // Capturing starts before the upload, so its log line cannot be missed.
    engine::LogCapture log;
    RqServerHelper::UploadUserData(RqServerHelper::kTotalCash, 500);
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("上传玩家信息-ec:0"); })) << "the balance is on the server first";
    const WithdrawConfig* first = redPacks->GetCurConfig();
    ASSERT_NE(first, nullptr);
    const int32_t cash = first->cash;
    const int32_t id = std::stoi(first->id);
    RedPackManager::curGetLv = 1;
    RqServerHelper::WithdrawCash(id);
    ASSERT_TRUE(FramesUntil([&] { return Toast() == "提现成功!"; })) << Toast();
    // The amounts are in hundredths: a tier of 30 would leave 470 here and show as 0.3 in the
    // record below.
    EXPECT_EQ(profile.totalCash, 500 - cash) << "the server's balance";

    // The same tier again: the wait looks for a different text, so the success toast still showing
    // cannot satisfy it.
    RqServerHelper::WithdrawCash(id);
    ASSERT_TRUE(FramesUntil([&] { return Toast() == "超过该门槛提现次数上限!"; })) << Toast();
    EXPECT_EQ(profile.totalCash, 500 - cash);

    redPacks->RecordInits = false;
    RqServerHelper::GetWithdrawRecord();
    ASSERT_TRUE(FramesUntil([&] { return redPacks->RecordInits; }));
    // One record for two requests: the refused withdrawal leaves none.
    ASSERT_EQ(redPacks->recordDatas.size(), 1u);
    EXPECT_NEAR(redPacks->recordDatas[0].cash, cash / 100.0, 1e-4);
    EXPECT_FALSE(redPacks->recordDatas[0].time.empty());
}

}  // namespace
