// The advertisement front end: what each plug-in message does, the loading mask and the game
// clock, the hot splash after a stay in the background, the banner, and a video that pays once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/plugin_messages.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/storage/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/rect_transform.h"
#include "services/ad_manager.h"
#include "services/ad_mask.h"
#include "tests/support/recording_plugin.h"
#include "tests/support/runtime_fixture.h"

namespace {
using VexFramework::DateTime;

// Hears what the front end passes on.
struct HeardListener : IAdListener {
    // Entries have the form "method type", in order of arrival, so one comparison checks the
    // messages, their types and their sequence.
    std::vector<std::string> heard;
    void OnAdLoadStart(std::string_view t) override { heard.push_back("OnAdLoadStart " + std::string(t)); }
    void OnAdLoadSuccess(std::string_view t) override { heard.push_back("OnAdLoadSuccess " + std::string(t)); }
    void OnAdLoadFailed(std::string_view t) override { heard.push_back("OnAdLoadFailed " + std::string(t)); }
    void OnAdShow(std::string_view t) override { heard.push_back("OnAdShow " + std::string(t)); }
    void OnAdShowEnd(std::string_view t) override { heard.push_back("OnAdShowEnd " + std::string(t)); }
    void OnAdClose(std::string_view t) override { heard.push_back("OnAdClose " + std::string(t)); }
    void OnAdClick(std::string_view t) override { heard.push_back("OnAdClick " + std::string(t)); }
};

// Sets up the real ad manager between a plug-in that records its calls and a listener that records
// what is passed on. The members are public because the case table's lambdas reach them through an
// AdsTest reference, which protected access would not allow from a derived test class.
class AdsTest : public testsupport::RuntimeFixture {
public:
    void SetUp() override {
        Boot();
        // Reset here and not just at declaration, because the table test runs SetUp again on the
        // same object for every case.
        rewards = starts = closes = 0;
        plugin = testsupport::RecordingPlugin::Install();
        // The manager asks this before it shows a video. Tests that want no video ready turn it to
        // false.
        plugin->bools["IsVideoReady"] = true;
        ads = AdManager::Instance();
        listener = std::make_shared<HeardListener>();
        ads->SetListener(listener);
        AdManager::videoStartEvent.Subscribe([this] { ++starts; });
        AdManager::videoCloseEvent.Subscribe([this] { ++closes; });
    }
    // A message as the plug-in sends it, delivered at the start of the next frame.
    void Send(const std::string& method, const std::string& type) {
        engine::PluginMessages::Post("AdManager", method, type);
        Frames(1);
    }
    // The callback is the reward itself, so the counter tells how often a video has paid.
    // "Revival" is the name that turns up in the plug-in's ShowVideo call.
    void RequestVideo() {
        ads->ShowVideo("Revival", [this] { ++rewards; });
    }

    testsupport::RecordingPlugin* plugin = nullptr;
    AdManager* ads = nullptr;
    std::shared_ptr<HeardListener> listener;
    int rewards = 0, starts = 0, closes = 0;
};

TEST_F(AdsTest, EachMessageDoesItsOwnPartThenReachesTheListener) {
    struct Case {
        const char* name;
        std::function<void(AdsTest&)> before;
        std::vector<std::pair<std::string, std::string>> messages;
        // Masking means that the screen is covered and dark means that the clock is stopped as
        // well. An interstitial or a native ad gives masking without dark; a requested video gives
        // both until it starts or fails.
        bool masking, dark;
        // True when the messages took away the readiness for a hot splash that the test had armed
        // beforehand.
        bool hotSplashCleared;
        // The close event counts 2 for a watched video and 1 for one closed early: the end message
        // raises it as well as the close message. Whoever listens to it must cope with hearing it
        // twice.
        int rewards, starts, closes;
        std::vector<std::string> heard;
    };
    const auto video = [](AdsTest& t) { t.RequestVideo(); };
    const auto none = [](AdsTest&) {};
    // Every row starts from an armed splash, a clear screen and zero counters. A native ad's
    // showing keeps the splash and its click clears it, whereas an interstitial clears it on
    // showing. Messages of an unknown or empty type change nothing and do not reach the listener.
    const std::vector<Case> cases = {
        {"video requested", video, {}, true, true, false, 0, 0, 0, {}},
        {"video fails to load", video, {{"OnAdLoadFailed", "Video"}}, false, false, false, 0, 0, 0,
         {"OnAdLoadFailed Video"}},
        {"video starts", video, {{"OnAdShow", "Video"}}, false, false, true, 0, 1, 0, {"OnAdShow Video"}},
        {"video watched", video, {{"OnAdShow", "Video"}, {"OnAdShowEnd", "Video"}, {"OnAdClose", "Video"}}, false,
         false, true, 1, 1, 2, {"OnAdShow Video", "OnAdShowEnd Video", "OnAdClose Video"}},
        {"video closed early", video, {{"OnAdShow", "Video"}, {"OnAdClose", "Video"}}, false, false, true, 0, 1, 1,
         {"OnAdShow Video", "OnAdClose Video"}},
        {"interstitial up", none, {{"OnAdShow", "Interstitial"}}, true, false, true, 0, 0, 0, {"OnAdShow Interstitial"}},
        {"interstitial closed", none, {{"OnAdShow", "Interstitial"}, {"OnAdClose", "Interstitial"}}, false, false, true,
         0, 0, 0, {"OnAdShow Interstitial", "OnAdClose Interstitial"}},
        {"native clicked", none, {{"OnAdShow", "Native"}, {"OnAdClick", "Native"}}, false, false, true, 0, 0, 0,
         {"OnAdShow Native", "OnAdClick Native"}},
        {"native shown keeps the splash", none, {{"OnAdShow", "Native"}}, true, false, false, 0, 0, 0,
         {"OnAdShow Native"}},
        {"video interstitial", none, {{"OnAdShow", "VideoInterstitial"}}, false, false, true, 0, 0, 0,
         {"OnAdShow VideoInterstitial"}},
        {"banner clicked", none, {{"OnAdClick", "Banner"}}, false, false, true, 0, 0, 0, {"OnAdClick Banner"}},
        {"load news", none, {{"OnAdLoadStart", "Splash"}, {"OnAdLoadSuccess", "Splash"}}, false, false, false, 0, 0, 0,
         {"OnAdLoadStart Splash", "OnAdLoadSuccess Splash"}},
        {"unknown type", none, {{"OnAdShow", "Popup"}, {"OnAdShowEnd", ""}}, false, false, false, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case, so that no mask, armed splash or subscription carries over.
        // SetUp is then called by hand, since GoogleTest runs it once per test and not per row.
        Restart();
        SetUp();
        // The hot splash is armed by a first return from the background.
        ads->OnApplicationPause(false);
        ASSERT_TRUE(ads->IsHotSplashValid());
        c.before(*this);
        // Each message has a frame of its own, so one has been handled before the next is posted.
        for (const auto& [method, type] : c.messages) Send(method, type);
        EXPECT_EQ(AdMask::isMasking, c.masking);
        EXPECT_EQ(AdMask::Instance()->IsDark(), c.dark);
        // The clock follows the dark mask alone: a mask that is up but not dark leaves the scale
        // at 1.
        EXPECT_EQ(engine::Time::TimeScale(), c.dark ? 0.f : 1.f);
        EXPECT_EQ(!ads->IsHotSplashValid(), c.hotSplashCleared);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(listener->heard, c.heard);
    }
}

TEST_F(AdsTest, AVideoPaysOnceHoweverOftenThePluginRepeatsItself) {
    RequestVideo();
    // The order matters: readiness is asked first, and ShowVideo is sent because the answer was
    // true.
    EXPECT_EQ(plugin->calls, (std::vector<std::string>{"IsVideoReady()", "ShowVideo(Revival)"}));
    RequestVideo();  // a second request while the first is on its way is not sent
    EXPECT_EQ(plugin->Count("ShowVideo"), 1);
    engine::LogCapture log;
    // Every message comes twice in a row. The first of each pair moves the video on, and the
    // second is logged and dropped before it reaches the reward, the start event or the listener.
    for (const char* method : {"OnAdShow", "OnAdShow", "OnAdShowEnd", "OnAdShowEnd", "OnAdClose", "OnAdClose"})
        Send(method, "Video");
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"OnAdShow Video", "OnAdShowEnd Video", "OnAdClose Video"}))
        << "the server hears of one watched video";
    EXPECT_TRUE(log.Contains("came twice"));

    // An end without a start, with or without a request, pays nothing.
    Send("OnAdShowEnd", "Video");
    // This request is sent, because the earlier video has been closed. The end that follows has no
    // start before it, so the reward count stays at 1.
    RequestVideo();
    Send("OnAdShowEnd", "Video");
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(log.Contains("without its start"));
    // The plug-in gives up on it: the mask goes, the clock runs again.
    Send("OnAdClose", "Video");
    EXPECT_FALSE(AdMask::isMasking);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(AdsTest, WithoutAReadyVideoNothingHappensAndWithoutAPluginTheRewardIsAtOnce) {
    plugin->bools["IsVideoReady"] = false;
    RequestVideo();
    // Ten frames leave room for a late effect, such as a mask or a reward that comes a frame after
    // the request.
    Frames(10);
    EXPECT_EQ(plugin->calls, std::vector<std::string>{"IsVideoReady()"});
    EXPECT_FALSE(AdMask::isMasking);
    EXPECT_EQ(rewards, 0);

    // From here on no plug-in is installed, so the checks below read the counters and the mask and
    // no longer look at recorded calls.
    engine::PlatformPlugin::Install(nullptr);
    RequestVideo();
    EXPECT_EQ(rewards, 1) << "before ShowVideo returns";
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(AdMask::isMasking);
}

TEST_F(AdsTest, TheMaskStopsTheClockAndGivesBackTheScaleItFound) {
    AdMask* mask = AdMask::Instance();
    mask->ShowEmpty();
    mask->Hide();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "the scale saved at construction";

    engine::Time::SetTimeScale(0.5f);
    // Show saves the scale of 0.5 and sets 0. Were the second Show below to save again, it would
    // save 0, and Hide would leave the clock stopped.
    mask->Show();
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    mask->Show();  // twice: the scale saved first is kept
    mask->Hide();
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);

    // Tells the two kinds of mask apart: the empty one does not save 0.25, so Hide puts back 0.5
    // from the last Show. Code that changes the scale under an empty mask has to expect that.
    engine::Time::SetTimeScale(0.25f);
    mask->ShowEmpty();
    EXPECT_EQ(engine::Time::TimeScale(), 0.25f) << "the empty mask leaves the clock alone";
    mask->Hide();
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f) << "the scale last saved by Show";
}

TEST_F(AdsTest, TouchesDoNotReachTheGameWhileTheMaskIsUp) {
    engine::Canvas* canvas = engine::Canvas::Create("Game");
    canvas->GetGameObject()->AddComponent<engine::RayCaster>();
    engine::RectTransform* area = engine::RectTransform::Create("Area", canvas->Rect());
    // The area fills the canvas and carries an image and a button, so a tap at the chosen point
    // lands on it whenever nothing lies above.
    area->Fill();
    area->GetGameObject()->AddComponent<engine::Image>();
    int clicks = 0;
    area->GetGameObject()->AddComponent<engine::Button>()->AddListener([&clicks] { ++clicks; });
    // Press and release are queued a frame apart, so that the input system sees a whole click and
    // not both phases in one frame.
    const auto tap = [this] {
        auto& input = Engine().Service<engine::Input>();
        input.EnqueuePointer(engine::PointerPhase::Press, {360, 640});
        Frames(1);
        input.EnqueuePointer(engine::PointerPhase::Release, {360, 640});
        Frames(1);
    };
    tap();
    // Shows that the tap works without a mask. If it did not, the unchanged counts below would
    // prove nothing.
    ASSERT_EQ(clicks, 1);
    AdMask* mask = AdMask::Instance();
    for (bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "empty");
        dark ? mask->Show() : mask->ShowEmpty();
        tap();
        EXPECT_EQ(clicks, 1);
        mask->Hide();
    }
    // The count goes from 1 to 2, so hiding the mask also gives the touches back to the game.
    tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(AdsTest, TheHotSplashNeedsTenSecondsAwayAndNeverComesOnTheFirstReturn) {
    DateTime now{2026, 12, 24, 20, 0, 0};
    // The manager reads the time through this function, so the test moves the clock by hand and
    // needs no real waiting.
    AdManager::localNow = [&now] { return now; };
    // One stay in the background: the time is noted on leaving, the clock moves on, and the return
    // compares the two. The first stay leaves at 20:00:00 and returns at 20:01:00.
    const auto away = [&](int seconds) {
        ads->OnApplicationPause(true);
        now = now.AddSeconds(seconds);
        ads->OnApplicationPause(false);
    };
    away(60);
    EXPECT_EQ(plugin->Count("ShowHotSplash"), 0) << "the first return only arms it";
    // What is stored is the time of leaving, 20:00:00, not that of the return a minute later.
    EXPECT_EQ(engine::Application::Prefs().GetString(AdManager::kPauseTime, ""), "2026-12-24T20:00:00");
    // Nine and ten seconds stand on either side of the limit: 9 shows nothing, and 10 is already
    // enough.
    away(9);
    EXPECT_EQ(plugin->Count("ShowHotSplash"), 0);
    away(10);
    EXPECT_EQ(plugin->Count("ShowHotSplash"), 1);

    // Back from an advertisement, or from what a click on one opened: no splash.
    Send("OnAdShow", "Interstitial");
    // The interstitial has disarmed the splash, so this return merely arms it again, although 30
    // seconds are well past the limit. The banner click below does the same to the next one.
    away(30);
    Send("OnAdClick", "Banner");
    away(30);
    EXPECT_EQ(plugin->Count("ShowHotSplash"), 1);
    // Nothing has disarmed the splash since the last return, so the third stay of 30 seconds
    // brings the second splash.
    away(30);
    EXPECT_EQ(plugin->Count("ShowHotSplash"), 2);
}

TEST_F(AdsTest, TheBannerIsAskedForOnceUntilItGoes) {
    ads->ShowBanner();
    ads->ShowBanner();
    EXPECT_EQ(plugin->calls, std::vector<std::string>{"ShowBanner(false)"});
    // Closed by the plug-in: the retry may bring it back.
    Send("OnAdClose", "Banner");
    ads->ShowBanner(true);
    // Hiding the banner has the same effect on the next request as the plug-in's close message: it
    // is sent again. Without one of the two a repeated ShowBanner is swallowed.
    ads->HideBanner();
    ads->ShowBanner();
    EXPECT_EQ(plugin->calls,
              (std::vector<std::string>{"ShowBanner(false)", "ShowBanner(true)", "HideBanner()", "ShowBanner(false)"}));
}

TEST_F(AdsTest, DelayedRequestsWaitRealTimeEvenWithTheClockStopped) {
    engine::Time::SetTimeScale(0);
    ads->ShowInterstitial(2.0, "Later");
    ads->ShowNative(1.0);
    // At 60 frames a second, 59 frames fall just short of the native ad's 1 second, 61 are just
    // past it, and 121 are past the interstitial's 2 seconds. The calls therefore arrive by due
    // time, not in the order they were asked for.
    Frames(59);
    EXPECT_TRUE(plugin->calls.empty());
    Frames(2);
    EXPECT_EQ(plugin->calls, std::vector<std::string>{"ShowNative()"});
    Frames(60);
    EXPECT_EQ(plugin->calls, (std::vector<std::string>{"ShowNative()", "ShowInterstitial(Later)"}));
}

}  // namespace
