#pragma once
// Fixed texts of the platform: the engine's Android player class and its activity field, the
// plug-in's class names (the calls themselves read them from ConstantSetting), and the keys under
// which server values are handed to the plug-in.

namespace VexFramework {

struct Constants {
    static constexpr const char* ANDROID_CLASS_PLAYER = "com.vex.engine.GamePlayer";
    static constexpr const char* ANDROID_ACTIVITY_MAIN = "currentActivity";
    static constexpr const char* ANDROID_CLASS_PLUGIN = "com.vex.plugin.VexPlugin";
    static constexpr const char* ANDROID_CLASS_ADMANAGER = "com.vex.plugin.ad.AdManager";
    static constexpr const char* ANDROID_CLASS_TRACK = "com.vex.plugin.track.ThinkingAnalytics";
    static constexpr const char* KEY_REAL_NAME = "kRealName";
    static constexpr const char* KEY_NATIVE_PRESS = "kNativePress";
    static constexpr const char* KEY_AD_CONFIG = "kAdConfig";
};

}  // namespace VexFramework
