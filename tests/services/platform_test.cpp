// The platform front end: what reaches the plug-in's main class, what comes back, and what a
// desktop answers by itself.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/plugin_messages.h"
#include "engine/core/log.h"
#include "services/android_helper.h"
#include "services/platform_manager.h"
#include "tests/support/recording_plugin.h"
#include "tests/support/runtime_fixture.h"

namespace {
using VexFramework::AndroidHelper;
using VexFramework::PlatformManager;

// Checks the platform front end in both directions against a plug-in that records calls and gives
// prepared answers. Outgoing operations are compared with the recorded call texts, while getters
// are fed a text, an empty text, nothing or a failure. Incoming login messages are queued by
// object name, delivered on the next frame and collected from the login event in `logins`. The
// subscription has to exist before a login is asked for, because off a device the answer comes
// before Login returns.
class PlatformTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        Boot();
        plugin = testsupport::RecordingPlugin::Install();
        plugin->withClass = true;
        PlatformManager::loginEvent.Subscribe([this](const std::string& id) { logins.push_back(id); });
    }
    testsupport::RecordingPlugin* plugin = nullptr;
    std::vector<std::string> logins;
};

TEST_F(PlatformTest, OperationsReachTheMainClassWithTheirArguments) {
    PlatformManager::DoVibrate();
    // Both forms are tried because the duration has a default: the call without an argument is
    // recorded with 50.
    PlatformManager::DoVibrate(200);
    PlatformManager::SetCustomValue("kRealName", 1);
    PlatformManager::SetCustomValue("kAdConfig", "{\"a\":1}");
    PlatformManager::ShowWebView("https://example.com/");
    PlatformManager::ShowUserAgreement();
    PlatformManager::OnBackPressed();
    PlatformManager::HideLoadingView();
    EXPECT_EQ(plugin->calls, (std::vector<std::string>{
                                 "VexPlugin.DoVibrate(50)", "VexPlugin.DoVibrate(200)",
                                 "VexPlugin.SetCustomValue(kRealName, 1)", "VexPlugin.SetCustomValue(kAdConfig, {\"a\":1})",
                                 "VexPlugin.ShowWebView(https://example.com/)", "VexPlugin.ShowUserAgreement()",
                                 "VexPlugin.OnBackPressed()", "VexPlugin.HideLoadingView()"}));
}

TEST_F(PlatformTest, TextsFromThePluginAndTheirDefaults) {
    struct Case {
        std::optional<std::string> answer;
        std::string channel;
    };
    for (const Case& c : {Case{std::nullopt, "default"}, Case{"", "default"}, Case{"huawei", "huawei"}}) {
        SCOPED_TRACE(c.channel);
        // No answer and an empty answer both fall back to "default", so a caller need not tell
        // them apart. The version name checked below has no such text and stays without a value.
        plugin->texts["GetChannel"] = c.answer;
        EXPECT_EQ(PlatformManager::GetChannel(), c.channel);
    }
    plugin->texts["getNickName"] = "小明";
    EXPECT_EQ(PlatformManager::GetNickName(), "小明");
    EXPECT_EQ(PlatformManager::GetVersionName(), std::nullopt);
    // A failure on the Java side is logged and gives the default.
    plugin->failures["GetPid"] = "java.lang.RuntimeException: boom";
    // A usable text is prepared as well, so the missing value below must come from the failure and
    // not from a missing answer.
    plugin->texts["GetPid"] = "123";
    engine::LogCapture log;
    engine::PluginStatus status;
    EXPECT_EQ(AndroidHelper::CallAndroidStatic<std::optional<std::string>>(PlatformManager::ANDROID_CLASS(), "GetPid",
                                                                            {}, &status),
              std::nullopt);
    EXPECT_EQ(status.error, "java.lang.RuntimeException: boom");
    EXPECT_TRUE(log.Contains("GetPid failed: java.lang.RuntimeException: boom"));
}

TEST_F(PlatformTest, OffADeviceTheCashBuildIsOnAndALoginAnswersAtOnce) {
    EXPECT_TRUE(PlatformManager::IsRedPackVersion());
    PlatformManager::Instance()->Login();
    // Stops the test here if no login came, since the lines below index the first entry.
    ASSERT_EQ(logins.size(), 1u) << "before Login returns";
    EXPECT_EQ(logins[0], PlatformManager::TEST_OPEN_ID);
    EXPECT_EQ(logins[0].size(), 28u);
    EXPECT_EQ(plugin->calls, std::vector<std::string>{}) << "no plug-in call off a device";

    // Without any plug-in the getters give their defaults.
    engine::PlatformPlugin::Install(nullptr);
    EXPECT_EQ(PlatformManager::GetChannel(), "default");
    // The helper gives a plain false when no plug-in is installed. The true seen at the top of
    // this test is the manager's own answer off a device, made without asking the helper's side.
    EXPECT_FALSE(AndroidHelper::CallAndroidStatic<bool>("any.Class", "IsRedPackVersion"));
}

TEST_F(PlatformTest, LoginMessagesReachTheirListeners) {
    // Messages are delivered by object name, so the manager has to exist before they are posted.
    // Otherwise they would end like the one for 'NoSuchObject' below.
    PlatformManager::Instance();
    int launches = 0;
    PlatformManager::lunchFromGC.Subscribe([&launches] { ++launches; });
    engine::LogCapture log;
    engine::PluginMessages::Post("PlatformManager", "OnLogin", "oAbc");
    engine::PluginMessages::Post("PlatformManager", "OnLogin", "");
    engine::PluginMessages::Post("PlatformManager", "OnLaunchFromGameCenter", "whatever");
    engine::PluginMessages::Post("PlatformManager", "OnSomethingElse", "x");
    engine::PluginMessages::Post("NoSuchObject", "OnLogin", "oAbc");
    // One frame delivers all five queued messages. The two that nobody takes are logged and do not
    // hold up the others.
    Frames(1);
    EXPECT_EQ(logins, std::vector<std::string>{"oAbc"}) << "an empty id is no login";
    EXPECT_EQ(launches, 1);
    EXPECT_TRUE(log.Contains("OnSomethingElse for 'PlatformManager': nothing takes it"));
    EXPECT_TRUE(log.Contains("for 'NoSuchObject': no such object"));
}

}  // namespace
