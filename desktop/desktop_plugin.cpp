/*
 * Answers the game's plug-in calls, each of which arrives as a class name, a method name and a
 * list of typed arguments. ClassOf turns the class name into one of a few kinds, and the handler
 * for that kind matches the method name together with its argument types. What matches nothing
 * comes back as a failed status carrying the text of a Java exception. Advertisement calls are
 * passed on to one DesktopAdStage, made when first needed, which then holds the settings in force.
 * Text and number values set by the game stay here in a map.
 */
#include "desktop/desktop_plugin.h"

#include "desktop/desktop_ad_stage.h"
#include "desktop/web_opener.h"
#include "engine/app/plugin_messages.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "services/constant_setting.h"
#include "services/platform_manager.h"

#ifndef BLOCKPUZZLE_VERSION_NAME
// Used when the build does not define a version name; VersionName and the "GetVersionName" call
// then report this text.
#define BLOCKPUZZLE_VERSION_NAME "0.0.0"
#endif

namespace {
using engine::PluginArgs;
using engine::PluginStatus;

// The Java types of the arguments, one letter each: S String, I Integer, B Boolean.
bool ArgsAre(PluginArgs args, std::string_view kinds) {
    if (args.size() != kinds.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const char kind = kinds[i];
        if ((kind == 'S' && !std::holds_alternative<std::string>(args[i])) ||
            (kind == 'I' && !std::holds_alternative<int32_t>(args[i])) ||
            (kind == 'B' && !std::holds_alternative<bool>(args[i])))
            return false;
    }
    return true;
}

// Call it after ArgsAre has confirmed an S at this position: std::get throws when the variant
// holds another type.
const std::string& Text(PluginArgs args, size_t i) { return std::get<std::string>(args[i]); }

// What JNI reports for a method whose name or signature is not there.
PluginStatus NoSuchMethod(std::string_view method) {
    // Also the answer for a known name with the wrong arguments, since the handlers test both in
    // one condition.
    return PluginStatus::Failed("java.lang.NoSuchMethodError: " + std::string(method));
}

// Writes an argument as text: 5 becomes "5" and true becomes "true". The final std::get assumes a
// bool, so another type added to PluginArg would throw there unless it is tested before it.
std::string ArgText(const engine::PluginArg& arg) {
    if (const auto* text = std::get_if<std::string>(&arg)) return *text;
    if (const auto* number = std::get_if<int32_t>(&arg)) return std::to_string(*number);
    return std::get<bool>(arg) ? "true" : "false";
}

}  // namespace

// These settings serve until a stage exists; Stage() then copies them into it.
DesktopPlugin::DesktopPlugin(DesktopAdSettings settings) : _settings(settings) {}

const char* DesktopPlugin::VersionName() { return BLOCKPUZZLE_VERSION_NAME; }

// The cast gives nullptr both for no plug-in and for one of another type, so one expression covers
// the two cases.
DesktopPlugin* DesktopPlugin::Installed() { return dynamic_cast<DesktopPlugin*>(engine::PlatformPlugin::Installed()); }

// Hands out the stage's copy while there is a stage, and this object's own copy otherwise. A
// reference taken before the stage is made does not reach the stage's copy afterwards, so ask
// again for each use instead of keeping it.
DesktopAdSettings& DesktopPlugin::Settings() {
    if (DesktopAdStage* stage = _stage.Get()) return stage->settings;
    return _settings;
}

DesktopAdStage* DesktopPlugin::Stage() {
    if (DesktopAdStage* stage = _stage.Get()) return stage;
    // Without a running engine there is nothing to attach a stage to, so callers must be ready for
    // nullptr: CallAds reports a failure, OnBackPressed does nothing.
    if (!engine::Engine::Current()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("DesktopPlugin");
    engine::DontDestroyOnLoad(object);
    DesktopAdStage* stage = object->AddComponent<DesktopAdStage>();
    // Changes made through Settings() before this point reach the stage here; later ones go
    // straight to the stage's copy.
    stage->settings = _settings;
    _stage = stage;
    return stage;
}

// Looks up with find, so asking for a missing key adds no entry. A key stored with an empty text
// and a missing key give the same answer.
std::string DesktopPlugin::CustomValue(const std::string& key) const {
    auto it = _customValues.find(key);
    return it == _customValues.end() ? std::string() : it->second;
}

DesktopPlugin::Class DesktopPlugin::ClassOf(std::string_view className) const {
    // The names are read afresh, as the device's calls read them.
    const VexFramework::ConstantSetting* constants = VexFramework::ConstantSetting::Instance();
    if (className == constants->ANDROID_CLASS_PLUGIN) return Class::Main;
    if (className == constants->ANDROID_CLASS_ADMANAGER) return Class::Ads;
    if (className == constants->ANDROID_CLASS_TRACK) return Class::Track;
    return Class::Unknown;
}

PluginStatus DesktopPlugin::CallStatic(std::string_view className, std::string_view method, PluginArgs args) {
    switch (ClassOf(className)) {
        case Class::Main: return CallMain(method, args);
        case Class::Ads: return CallAds(method, args);
        case Class::Track: return CallTrack(method, args);
        case Class::Unknown: break;
    }
    // Reached for Class::Unknown alone, as the other cases return from the switch.
    return PluginStatus::Failed("java.lang.ClassNotFoundException: " + std::string(className));
}

PluginStatus DesktopPlugin::CallMain(std::string_view method, PluginArgs args) {
    if (method == "Login" && ArgsAre(args, "")) {
        // The device answers once WeChat has signed the player in; here at once, on the next frame.
        engine::PluginMessages::Post("PlatformManager", "OnLogin", VexFramework::PlatformManager::TEST_OPEN_ID);
        return {};
    }
    if (method == "ShowWebView" && ArgsAre(args, "S")) {
        WebOpener::Open(Text(args, 0));
        return {};
    }
    if (method == "ShowUserAgreement" && ArgsAre(args, "")) {
        WebOpener::Open(VexFramework::ConstantSetting::Instance()->USER_AGREEMENT_URL);
        return {};
    }
    if (method == "ShowPrivacyPolicy" && ArgsAre(args, "")) {
        WebOpener::Open(VexFramework::ConstantSetting::Instance()->PRIVACY_POLICY_URL);
        return {};
    }
    // When no stage can be made the question is not shown, yet the call still counts as handled.
    if (method == "OnBackPressed" && ArgsAre(args, "")) {
        // A phone's plug-in asks whether to leave; the desktop asks the same in the window.
        if (DesktopAdStage* stage = Stage()) stage->AskToLeave();
        return {};
    }
    if ((method == "AgreePrivacyPolicy" || method == "GoGameCenter" || method == "HideLoadingView") &&
        ArgsAre(args, "")) {
        engine::Log::Info("desktop plug-in: " + std::string(method));
        return {};
    }
    if (method == "DoVibrate" && ArgsAre(args, "I")) {
        engine::Log::Info("desktop plug-in: vibrate " + std::to_string(std::get<int32_t>(args[0])) + " ms");
        return {};
    }
    // The value may be an integer or a string, but both are kept as text, so 3 and "3" read back
    // alike through CustomValue. A later call with the same key replaces the earlier value.
    if (method == "SetCustomValue" && (ArgsAre(args, "SI") || ArgsAre(args, "SS"))) {
        const std::string value = ArgText(args[1]);
        _customValues[Text(args, 0)] = value;
        engine::Log::Info("desktop plug-in: custom value " + Text(args, 0) + " = " + value);
        return {};
    }
    return NoSuchMethod(method);
}

PluginStatus DesktopPlugin::CallAds(std::string_view method, PluginArgs args) {
    // The stage is fetched before the method name is looked at, so without an engine even an
    // unknown method answers with the IllegalStateException text and not with NoSuchMethodError.
    DesktopAdStage* stage = Stage();
    if (!stage) return PluginStatus::Failed("java.lang.IllegalStateException: no running game");
    if (method == "ShowVideo" && ArgsAre(args, "S")) {
        // The call itself succeeds either way; the game learns that no video is available from the
        // posted message, and no card is shown.
        if (stage->settings.video == DesktopAdSettings::VideoBehaviour::NotReady)
            engine::PluginMessages::Post("AdManager", "OnAdLoadFailed", "Video");
        else
            stage->RequestVideo(Text(args, 0));
        return {};
    }
    if ((method == "ShowInterstitial" || method == "ShowOptimizedInter") && ArgsAre(args, "S")) {
        stage->ShowTimedCard("Interstitial", Text(args, 0), stage->settings.interstitialSeconds);
        return {};
    }
    if (method == "ShowNative" && ArgsAre(args, "S")) {
        stage->ShowTimedCard("Native", Text(args, 0), stage->settings.interstitialSeconds);
        return {};
    }
    if (method == "ShowVideoInterstitial" && ArgsAre(args, "")) {
        stage->ShowTimedCard("VideoInterstitial", "", stage->settings.interstitialSeconds);
        return {};
    }
    if ((method == "ShowSplash" || method == "ShowHotSplash") && ArgsAre(args, "")) {
        // A splash call brings no situation, so a fixed text tells the two apart on the card: a
        // return to the game for the hot splash, a launch for the other.
        stage->ShowTimedCard("Splash", method == "ShowHotSplash" ? "回到游戏" : "启动", stage->settings.splashSeconds);
        return {};
    }
    if (method == "ShowBanner" && ArgsAre(args, "B")) {
        stage->ShowBanner(std::get<bool>(args[0]));
        return {};
    }
    if (method == "HideBanner" && ArgsAre(args, "")) {
        stage->HideBanner();
        return {};
    }
    // Nothing has to be prepared ahead, because RequestVideo goes through its own loading step.
    if (method == "LoadVideo" && ArgsAre(args, "")) return {};
    return NoSuchMethod(method);
}

PluginStatus DesktopPlugin::CallTrack(std::string_view method, PluginArgs args) {
    if ((method == "track" || method == "userSet" || method == "userAdd") && ArgsAre(args, "S")) {
        engine::Log::Info("desktop plug-in analytics " + std::string(method) + ": " + Text(args, 0));
        return {};
    }
    return NoSuchMethod(method);
}

PluginStatus DesktopPlugin::CallStaticString(std::string_view className, std::string_view method, PluginArgs args,
                                             std::optional<std::string>& result) {
    // Cleared first, so a failure never leaves an older value behind. A successful status with no
    // result means that the method exists but has nothing to tell.
    result.reset();
    if (ClassOf(className) == Class::Unknown)
        return PluginStatus::Failed("java.lang.ClassNotFoundException: " + std::string(className));
    if (ClassOf(className) == Class::Main && ArgsAre(args, "")) {
        if (method == "GetVersionName") {
            result = VersionName();
            return {};
        }
        // A desktop has no channel, product id or WeChat nickname.
        if (method == "GetChannel" || method == "GetPid" || method == "getNickName") return {};
    }
    return NoSuchMethod(method);
}

PluginStatus DesktopPlugin::CallStaticBool(std::string_view className, std::string_view method, PluginArgs args,
                                           bool& result) {
    result = false;
    const Class owner = ClassOf(className);
    if (owner == Class::Unknown)
        return PluginStatus::Failed("java.lang.ClassNotFoundException: " + std::string(className));
    if (owner == Class::Main && method == "IsRedPackVersion" && ArgsAre(args, "")) {
        result = true;
        return {};
    }
    if (owner == Class::Ads && ArgsAre(args, "")) {
        // A query may be the first use of the stage and so create it.
        DesktopAdStage* stage = Stage();
        if (method == "IsVideoReady") {
            // Reads the same setting that "ShowVideo" tests, so the two agree. Without a stage the
            // answer is false, with a successful status.
            result = stage && stage->settings.video != DesktopAdSettings::VideoBehaviour::NotReady;
            return {};
        }
        if (method == "IsBannerReady") {
            result = true;
            return {};
        }
    }
    return NoSuchMethod(method);
}

PluginStatus DesktopPlugin::CallActivityMethod(std::string_view method, PluginArgs) {
    // The desktop has no activity: nothing is called, as on a device without one.
    engine::Log::Info("desktop plug-in: no activity for " + std::string(method));
    return {};
}
