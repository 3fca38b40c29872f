/*
 * Carries traffic both ways between the game and the plug-in's main class. Outgoing calls pass
 * through CallPlugin or AskPlugin to AndroidHelper; incoming messages reach ReceiveMessage, which
 * turns them into the static events that other code listens to. Off a mobile platform, Login
 * raises the same event itself with the test id, so listeners need no separate path.
 */
#include "services/platform_manager.h"

#include <cstring>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "services/android_helper.h"
#include "services/constant_setting.h"

#ifndef BLOCKPUZZLE_TEST_OPEN_ID
// Must be a string literal, because the length check below applies sizeof to it.
#define BLOCKPUZZLE_TEST_OPEN_ID "oBPdesktop_TestOpenId_000001"
#endif

namespace VexFramework {

const char* const PlatformManager::TEST_OPEN_ID = BLOCKPUZZLE_TEST_OPEN_ID;
// sizeof counts the literal's closing null, so 29 bytes minus 1 gives 28 characters.
static_assert(sizeof(BLOCKPUZZLE_TEST_OPEN_ID) - 1 == 28, "the test OpenID has 28 characters, as WeChat's");

namespace {

// Both events are static, so their listeners do not go away with the scene object; this callback
// drops them.
const engine::StaticState::AtStart<PlatformManager> reset([] {
    PlatformManager::loginEvent.Clear();
    PlatformManager::lunchFromGC.Clear();
});

// The returned status is dropped, so a failed call shows only in AndroidHelper's log. The class
// name is read from ConstantSetting on each call.
void CallPlugin(std::string_view method, std::initializer_list<engine::PluginArg> args = {}) {
    AndroidHelper::CallAndroidStatic(PlatformManager::ANDROID_CLASS(), method, args);
}

std::optional<std::string> AskPlugin(std::string_view method) {
    return AndroidHelper::CallAndroidStatic<std::optional<std::string>>(PlatformManager::ANDROID_CLASS(), method);
}

}  // namespace

bool PlatformManager::IsMobile() { return engine::Application::IsMobilePlatform(); }

std::string PlatformManager::ANDROID_CLASS() { return ConstantSetting::Instance()->ANDROID_CLASS_PLUGIN; }

void PlatformManager::Initialize() {
    engine::Application::SetTargetFrameRate(60);
    engine::Application::SetScreenNeverSleeps(true);
    // Instance may give null, in which case the frame rate and screen settings still apply.
    if (PlatformManager* manager = Instance()) manager->Init();
}

void PlatformManager::HideLoadingView() { CallPlugin("HideLoadingView"); }

void PlatformManager::Login() {
    if (IsMobile()) {
        CallPlugin("Login");
        return;
    }
    // Listeners run inside this call, so they must be subscribed before Login is called.
    OnLogin(TEST_OPEN_ID);
}

void PlatformManager::OnLogin(std::string_view id) { loginEvent.Raise(std::string(id)); }

void PlatformManager::OnLaunchFromGameCenter(std::string_view) { lunchFromGC.Raise(); }

// The result tells whether the method name is one handled here, not whether the message had an
// effect.
bool PlatformManager::ReceiveMessage(std::string_view method, std::string_view argument) {
    if (method == "OnLogin") {
        // An empty id is no login: binding it would tie the account to nobody.
        if (argument.empty()) {
            engine::Log::Warning("platform: a login without an OpenID is ignored");
            // Still true: the message was recognised, though no event is raised.
            return true;
        }
        OnLogin(argument);
        return true;
    }
    if (method == "OnLaunchFromGameCenter") {
        OnLaunchFromGameCenter(argument);
        return true;
    }
    return false;
}

std::optional<std::string> PlatformManager::GetVersionName() { return AskPlugin("GetVersionName"); }

std::string PlatformManager::GetChannel() {
    std::optional<std::string> channel = AskPlugin("GetChannel");
    // A missing plug-in, a failed call and an empty answer all end as "default".
    return channel && !channel->empty() ? *channel : "default";
}

std::optional<std::string> PlatformManager::GetPid() { return AskPlugin("GetPid"); }

std::optional<std::string> PlatformManager::GetNickName() { return AskPlugin("getNickName"); }

void PlatformManager::ShowWebView(std::string_view url) { CallPlugin("ShowWebView", {std::string(url)}); }

void PlatformManager::ShowUserAgreement() { CallPlugin("ShowUserAgreement"); }

void PlatformManager::ShowPrivacyPolicy() { CallPlugin("ShowPrivacyPolicy"); }

void PlatformManager::AgreePrivacyPolicy() { CallPlugin("AgreePrivacyPolicy"); }

void PlatformManager::OnBackPressed() { CallPlugin("OnBackPressed"); }

void PlatformManager::GoGameCenter() { CallPlugin("GoGameCenter"); }

void PlatformManager::DoVibrate(int32_t milliseconds) { CallPlugin("DoVibrate", {milliseconds}); }

// The overload picks the type the plug-in receives: a number here, text in the other one.
void PlatformManager::SetCustomValue(std::string_view key, int32_t value) {
    CallPlugin("SetCustomValue", {std::string(key), value});
}

void PlatformManager::SetCustomValue(std::string_view key, std::string_view value) {
    CallPlugin("SetCustomValue", {std::string(key), std::string(value)});
}

bool PlatformManager::IsRedPackVersion() {
    // Decided before the plug-in is asked. On a mobile platform a missing plug-in or a failed call
    // gives false, which hides the cash rewards.
    if (!IsMobile()) return true;
    return AndroidHelper::CallAndroidStatic<bool>(ANDROID_CLASS(), "IsRedPackVersion");
}

}  // namespace VexFramework
