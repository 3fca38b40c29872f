// The desktop plug-in answers as the device's does: a rewarded video's whole journey and each of
// its branches, the timed cards, the calls it refuses, and the checks on what it hands on.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop_ad_settings.h"
#include "desktop/desktop_ad_stage.h"
#include "desktop/desktop_plugin.h"
#include "desktop/web_opener.h"
#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/input/input.h"
#include "services/ad_manager.h"
#include "services/ad_mask.h"
#include "services/platform_manager.h"
#include "tests/support/runtime_fixture.h"

namespace {
using Behaviour = DesktopAdSettings::VideoBehaviour;
using Phase = DesktopAdStage::Phase;

// Runs the desktop plug-in inside a booted engine and checks what the game sees of it, counting
// rewards and reading the stage's phase. The fixture boots, installs a new plug-in with the given
// settings and keeps a bare pointer to it, since Install takes the ownership. Its tests then ask
// AdManager or the plug-in for something and step frames until the answer shows. Time passes
// through those frames, counted at 60 to the second, so the moment a test looks decides which
// phase it finds. The last two tests need no engine: they check the settings' text and the web
// addresses alone.
class DesktopPluginTest : public testsupport::RuntimeFixture {
public:
    void SetUp() override { Start({}); }
    void Start(DesktopAdSettings settings) {
        Boot();
        rewards = 0;
        auto owned = std::make_unique<DesktopPlugin>(settings);
        // Taken before the move, which leaves owned empty.
        plugin = owned.get();
        engine::PlatformPlugin::Install(std::move(owned));
        ads = AdManager::Instance();
    }
    void RequestVideo() {
        ads->ShowVideo("RefreshBlock", [this] { ++rewards; });
    }
    // Adding 0.5 rounds to the nearest frame, since the cast cuts off the fraction: 2.1 seconds is
    // 126 frames even if the product comes out a hair under 126.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    Phase StagePhase() { return plugin->Stage()->CurrentPhase(); }

    DesktopPlugin* plugin = nullptr;
    AdManager* ads = nullptr;
    int rewards = 0;
};

// The default video lasts 3 seconds and starts between the looks at 0.25 and 0.75 seconds, so it
// ends between 3.25 and 3.75. The look at 2.75 therefore comes before the reward, and the one at
// 3.75 finds it paid.
TEST_F(DesktopPluginTest, ARewardedVideoLoadsPlaysPaysAndCloses) {
    RequestVideo();
    Seconds(0.25);
    EXPECT_EQ(StagePhase(), Phase::Loading);
    EXPECT_TRUE(AdMask::Instance()->IsDark());
    // Loading still ends with the time scale at 0, so its length can't be counted in scaled time.
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);

    Seconds(0.5);
    EXPECT_EQ(StagePhase(), Phase::Playing);
    EXPECT_FALSE(AdMask::isMasking);
    // The scale is back at 1 while the card plays. What stops the game now is the held game clock,
    // so GameTime has to be checked apart from the scale.
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    // The game waits behind the card as it does behind a device's video.
    const double gameTime = engine::Time::GameTime();
    Seconds(2);
    EXPECT_EQ(engine::Time::GameTime(), gameTime);
    EXPECT_EQ(rewards, 0);

    Seconds(1);
    EXPECT_EQ(StagePhase(), Phase::Finished);
    EXPECT_EQ(rewards, 1);
    // Nothing closes the finished card here: it goes by itself within these 2.1 seconds and lets
    // go of the game clock.
    Seconds(2.1);
    EXPECT_EQ(StagePhase(), Phase::None);
    EXPECT_EQ(ads->Video(), AdManager::VideoState::Idle);
    EXPECT_FALSE(engine::Time::GameClockHeld());
    Seconds(1);
    EXPECT_GT(engine::Time::GameTime(), gameTime);
    EXPECT_EQ(rewards, 1);
}

TEST_F(DesktopPluginTest, EachBranchOfAVideo) {
    struct Case {
        const char* name;
        std::string video;  // the --video value
        enum { Wait, Close, SpaceKey } action;
        int rewards;
        // Whether the stage shows anything at 0.6 seconds; a failed load must be over by then.
        bool cardSeen;
    };
    const std::vector<Case> cases = {
        {"fails to load", "fail", Case::Wait, 0, false},
        {"not ready", "not-ready", Case::Wait, 0, false},
        {"closed before its end", "ready", Case::Close, 0, true},
        {"skipped to its end", "30", Case::SpaceKey, 1, true},
        {"of no length", "0", Case::Wait, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already started a game with the default settings, so each case restarts, and
        // Start then zeroes the counter and renews both pointers.
        Restart();
        std::optional<DesktopAdSettings> settings = DesktopAdSettings::WithVideo({}, c.video);
        ASSERT_TRUE(settings);
        Start(*settings);
        RequestVideo();
        Seconds(0.6);
        EXPECT_EQ(StagePhase() != Phase::None, c.cardSeen);
        if (c.action == Case::Close) plugin->Stage()->Close();
        // Queued like real input, so it takes effect in the frames that follow. Without it the 30
        // second video could not pay within this test.
        if (c.action == Case::SpaceKey) Engine().Service<engine::Input>().EnqueueSpace();
        Seconds(0.2);
        EXPECT_EQ(rewards, c.rewards);
        // Long enough for a 3 second video to reach its end, so one that ran on after Close would
        // be caught paying.
        Seconds(3);
        EXPECT_EQ(rewards, c.rewards) << "and no more";
        EXPECT_FALSE(AdMask::isMasking);
        EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    }
}

TEST_F(DesktopPluginTest, InterstitialsHoldTheGameForTheirTimeOrFailWithoutOne) {
    ads->ShowOptimizedInter("Game");
    Frames(2);
    EXPECT_EQ(StagePhase(), Phase::TimedCard);
    EXPECT_EQ(plugin->Stage()->ShowingType(), "Interstitial");
    EXPECT_TRUE(AdMask::isMasking) << "the empty mask holds the touches";
    EXPECT_FALSE(AdMask::Instance()->IsDark());
    Seconds(2.1);
    EXPECT_EQ(StagePhase(), Phase::None);
    EXPECT_FALSE(AdMask::isMasking);

    // Changed on the running plug-in, so the next request meets it: with zero seconds no card
    // stays up, and the mask must not stay either.
    plugin->Settings().interstitialSeconds = 0;
    ads->ShowNative("Game");
    Frames(2);
    EXPECT_EQ(StagePhase(), Phase::None);
    EXPECT_FALSE(AdMask::isMasking);
}

// A call is matched by its class, its method and the kinds of its arguments: DoVibrate is refused
// with a text and accepted with a number.
TEST_F(DesktopPluginTest, CallsTheDeviceWouldRefuseAreRefused) {
    const engine::PluginArg text = std::string("x");
    const engine::PluginArg number = int32_t{5};
    struct Case {
        std::string className, method;
        std::vector<engine::PluginArg> args;
        std::string error;  // its start
    };
    const std::vector<Case> cases = {
        {"com.example.Nothing", "Login", {}, "java.lang.ClassNotFoundException: com.example.Nothing"},
        {"com.vex.plugin.VexPlugin", "Fly", {}, "java.lang.NoSuchMethodError: Fly"},
        {"com.vex.plugin.VexPlugin", "DoVibrate", {text}, "java.lang.NoSuchMethodError"},
        {"com.vex.plugin.ad.AdManager", "ShowBanner", {number}, "java.lang.NoSuchMethodError"},
        {"com.vex.plugin.ad.AdManager", "ShowVideo", {}, "java.lang.NoSuchMethodError"},
        {"com.vex.plugin.VexPlugin", "DoVibrate", {number}, ""},
        {"com.vex.plugin.VexPlugin", "SetCustomValue", {text, number}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const engine::PluginStatus status = plugin->CallStatic(c.className, c.method, c.args);
        // With an empty expected error this compares two empty strings, so for the accepted calls
        // the Ok check below decides.
        EXPECT_EQ(status.error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(status.Ok(), c.error.empty());
    }
    // Stored by the table's last case, the number 5 under the key x; it reads back as text.
    EXPECT_EQ(plugin->CustomValue("x"), "5");
    std::optional<std::string> version;
    EXPECT_TRUE(plugin->CallStaticString("com.vex.plugin.VexPlugin", "GetVersionName", {}, version).Ok());
    EXPECT_EQ(version, DesktopPlugin::VersionName());
    EXPECT_FALSE(plugin->CallStaticString("com.vex.plugin.VexPlugin", "DoVibrate", {}, version).Ok())
        << "a method without a result read as a text";
}

TEST_F(DesktopPluginTest, ALoginCallAnswersWithTheTestId) {
    std::vector<std::string> logins;
    VexFramework::PlatformManager::Instance();
    VexFramework::PlatformManager::loginEvent.Subscribe([&logins](const std::string& id) { logins.push_back(id); });
    EXPECT_TRUE(plugin->CallStatic("com.vex.plugin.VexPlugin", "Login", {}).Ok());
    EXPECT_TRUE(logins.empty()) << "the answer comes as a message";
    Frames(1);
    EXPECT_EQ(logins, std::vector<std::string>{VexFramework::PlatformManager::TEST_OPEN_ID});
}

TEST_F(DesktopPluginTest, TheBackKeyAsksBeforeLeavingTheGame) {
    VexFramework::PlatformManager::OnBackPressed();
    // Asserted, because the button looked up next belongs to this card.
    ASSERT_TRUE(plugin->Stage()->AskingToLeave());
    auto* stay = engine::GameObject::Find("DesktopPlugin/Canvas/LeaveCard/Panel/Stay")->GetComponent<engine::Button>();
    stay->Click();
    EXPECT_FALSE(plugin->Stage()->AskingToLeave());
    EXPECT_FALSE(engine::Application::IsQuitting());
    // Staying must not use the question up: a second press has to bring the card back.
    VexFramework::PlatformManager::OnBackPressed();
    engine::GameObject::Find("DesktopPlugin/Canvas/LeaveCard/Panel/Leave")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(engine::Application::IsQuitting());
}

TEST(DesktopAdSettingsTest, VideoBehaviourFromItsText) {
    struct Case {
        const char* text;
        bool valid;
        Behaviour video;
        double seconds;
    };
    // A word picks the behaviour and leaves the length at 3 seconds; a number means Ready with
    // that length. Zero is accepted, while a negative number, 3601, nan and a number with letters
    // after it are refused.
    for (const Case& c : {Case{"ready", true, Behaviour::Ready, 3}, Case{"not-ready", true, Behaviour::NotReady, 3},
                          Case{"fail", true, Behaviour::FailsToLoad, 3}, Case{"12.5", true, Behaviour::Ready, 12.5},
                          Case{"0", true, Behaviour::Ready, 0}, Case{"-1", false, Behaviour::Ready, 3},
                          Case{"3601", false, Behaviour::Ready, 3}, Case{"nan", false, Behaviour::Ready, 3},
                          Case{"5s", false, Behaviour::Ready, 3}, Case{"", false, Behaviour::Ready, 3}}) {
        SCOPED_TRACE(c.text);
        const std::optional<DesktopAdSettings> settings = DesktopAdSettings::WithVideo({}, c.text);
        ASSERT_EQ(settings.has_value(), c.valid);
        // A refused text yields no settings, so the last two values of its row are never compared.
        if (!settings) continue;
        EXPECT_EQ(settings->video, c.video);
        EXPECT_EQ(settings->videoSeconds, c.seconds);
    }
}

TEST(WebOpenerTest, OnlyPlainWebAddressesAreHandedToTheOpener) {
    for (const char* url : {"https://www.vexgames.cn/agreement/user.html", "http://127.0.0.1:8686/a?b=c"})
        EXPECT_TRUE(WebOpener::IsSafeUrl(url)) << url;
    // The scheme must be in lower case, and a blank or a line break rules out an address that
    // starts well.
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b", "https://a\nb",
                            "HTTPS://upper.case", ""})
        EXPECT_FALSE(WebOpener::IsSafeUrl(url)) << url;
}

}  // namespace
