#pragma once
// The game's side of the plug-in's main class: login, platform texts, agreement pages, the back
// key, vibration, server-sent values and whether this build carries the cash rewards. Its scene
// object, "PlatformManager", receives the plug-in's login messages for the whole run.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/plugin_messages.h"
#include "framework/class_event.h"
#include "framework/scene_singleton.h"

namespace VexFramework {

class PlatformManager : public SceneSingleton<PlatformManager>, public engine::MessageReceiver {
public:
    ENGINE_COMPONENT(PlatformManager)

    // The OpenID of a login. The login scene and the withdrawal screen listen while they are up.
    static inline ClassEvent<std::string> loginEvent;
    static inline ClassEvent<> lunchFromGC;

    // The OpenID a login gives off a device (28 characters, as WeChat's are; a build setting).
    static const char* const TEST_OPEN_ID;
    static constexpr int DEFAULT_VIBRATE_MS = 50;

    // Android or iPhone.
    static bool IsMobile();
    // The plug-in's main class, as the build's constants name it now.
    static std::string ANDROID_CLASS();
    // At start, before the first scene: 60 frames per second, the screen never sleeps, the scene
    // object made.
    static void Initialize();
    // Once, after the first scene has loaded.
    static void HideLoadingView();

    // On a device the plug-in answers later with OnLogin; elsewhere OnLogin runs at once with the
    // test id.
    void Login();
    void OnLogin(std::string_view id);
    void OnLaunchFromGameCenter(std::string_view msg);
    bool ReceiveMessage(std::string_view method, std::string_view argument) override;

    static std::optional<std::string> GetVersionName();
    // "default" when the plug-in names none.
    static std::string GetChannel();
    static std::optional<std::string> GetPid();
    static std::optional<std::string> GetNickName();
    static void ShowWebView(std::string_view url);
    static void ShowUserAgreement();
    static void ShowPrivacyPolicy();
    static void AgreePrivacyPolicy();
    static void OnBackPressed();
    static void GoGameCenter();
    static void DoVibrate(int32_t milliseconds = DEFAULT_VIBRATE_MS);
    // Values the server sends for the plug-in ("kNativePress", "kRealName", "kAdConfig").
    static void SetCustomValue(std::string_view key, int32_t value);
    static void SetCustomValue(std::string_view key, std::string_view value);
    // Whether this build carries the cash rewards: always off a mobile platform.
    static bool IsRedPackVersion();
};

}  // namespace VexFramework
