// The game's reactions to the advertisements: a watched video reported, an interstitial's close or
// click restarting the board's cadence during play, a closed banner asked for again 30 s later.

#include <gtest/gtest.h>

#include <string>

#include "app/game_hud.h"
#include "common/game_session.h"
#include "engine/app/application.h"
#include "engine/app/plugin_messages.h"
#include "engine/net/http_client.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/ad_helper.h"
#include "services/ad_manager.h"
#include "services/interstitial_cadence.h"
#include "tests/support/recording_plugin.h"
#include "tests/support/runtime_fixture.h"

namespace {

// Sets up the HUD, a board object carrying the cadence and a recorder in the plug-in's place. Send
// plays the advertisement side, and the tests then look at the cadence's fields, the recorder's
// call counts or the log.
class AdHelperTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        BootOnGameAssets();
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        BuildGameHud();
        cadence = engine::GameObject::Create("Board")->AddComponent<InterstitialCadence>();
        plugin = testsupport::RecordingPlugin::Install();
        plugin->bools["IsVideoReady"] = true;
        AdHelper::Initialize();
        // The process is static and the tests below change it, so each one starts by setting it to
        // play.
        GameSession::process = GameProcess::Gameing;
    }
    // Posts a message the way the plug-in would, then runs one frame so that it can be handled
    // before the caller looks at the result.
    void Send(const std::string& method, const std::string& type) {
        engine::PluginMessages::Post("AdManager", method, type);
        Frames(1);
    }
    // Sets all three fields to values that Restarted rejects, so a true answer afterwards shows
    // that each of them was reset.
    void Due() {
        cadence->adCountDown = 50;
        cadence->adStep = 3;
        cadence->adIsReady = true;
    }
    // The countdown is compared with 0.1 rather than 0 because the frame run by Send may already
    // have added about 0.017 s after the reset.
    bool Restarted() const { return !cadence->adIsReady && cadence->adCountDown < 0.1f && cadence->adStep == 0; }

    InterstitialCadence* cadence = nullptr;
    testsupport::RecordingPlugin* plugin = nullptr;
};

TEST_F(AdHelperTest, InterstitialsRestartTheCadenceOnlyDuringPlay) {
    struct Case {
        const char* method;
        const char* type;
        GameProcess process;
        bool restarted;
    };
    // The first two cases restart the cadence. The other three differ in the process, the type and
    // the method in turn.
    for (const Case& c : {Case{"OnAdClose", "Interstitial", GameProcess::Gameing, true},
                          Case{"OnAdClick", "Native", GameProcess::Gameing, true},
                          Case{"OnAdClose", "Native", GameProcess::Revival, false},
                          Case{"OnAdClose", "Splash", GameProcess::Gameing, false},
                          Case{"OnAdShow", "Interstitial", GameProcess::Gameing, false}}) {
        SCOPED_TRACE(std::string(c.method) + " " + c.type);
        GameSession::process = c.process;
        // Needed in every round: a cadence restarted by the case before would otherwise look
        // restarted in a case that expects false.
        Due();
        Send(c.method, c.type);
        EXPECT_EQ(Restarted(), c.restarted);
    }
}

TEST_F(AdHelperTest, AClosedBannerIsAskedForAgainThirtySecondsLater) {
    AdManager::Instance()->ShowBanner();
    Send("OnAdClose", "Banner");
    Send("OnAdClose", "Banner");  // one retry, however often it closes meanwhile
    // With the two frames run by Send this makes 1742 frames, about 29 s. The next 60 bring it to
    // 1802, just past the 1800 frames of 30 s.
    Frames(29 * 60);
    EXPECT_EQ(plugin->Count("ShowBanner"), 1);
    Frames(60);
    EXPECT_EQ(plugin->Count("ShowBanner"), 2);
    // A retry of its own for the second close would fall due within this minute and raise the
    // count to 3.
    Frames(60 * 60);
    EXPECT_EQ(plugin->Count("ShowBanner"), 2);

    GameSession::process = GameProcess::Over;
    Send("OnAdClose", "Banner");
    Frames(31 * 60);
    EXPECT_EQ(plugin->Count("ShowBanner"), 2) << "not after the game";
}

TEST_F(AdHelperTest, WatchedAdvertisementsAreCounted) {
    engine::LogCapture log;
    AdManager::Instance()->ShowVideo("RefreshBlock", [] {});
    Send("OnAdShow", "Video");
    // Read after OnAdShow, so that the difference below comes from OnAdShowEnd alone.
    const int requests = engine::Application::Http().InFlight();
    Send("OnAdShowEnd", "Video");
    EXPECT_EQ(engine::Application::Http().InFlight(), requests + 1) << "the server hears of the video";
    Send("OnAdClose", "Video");
    Send("OnAdShowEnd", "Interstitial");
    Send("OnAdShowEnd", "Splash");
    EXPECT_TRUE(log.Contains(R"(UserAdd:{"reward_video_times":1})"));
    EXPECT_TRUE(log.Contains(R"(UserAdd:{"interstitial_times":1})"));
    EXPECT_TRUE(log.Contains(R"(UserAdd:{"splash_times":1})"));
}

}  // namespace
