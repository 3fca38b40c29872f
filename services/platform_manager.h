#pragma once
// The game's side of the platform plug-in's main class. Off a device there is no plug-in: the
// desktop build is the cash-reward build.

#include <cstdint>
#include <string>

#include "framework/scene_singleton.h"

namespace VexFramework {

class PlatformManager : public SceneSingleton<PlatformManager> {
public:
    ENGINE_COMPONENT(PlatformManager)

    // Android or iPhone.
    static bool IsMobile();
    // Whether this build carries the cash rewards: always off a mobile platform.
    static bool IsRedPackVersion();
    // The plug-in's distribution channel; "default" when it gives none (always off a device).
    static std::string GetChannel();
    // Values the server sends for the plug-in ("kNativePress", "kRealName", "kAdConfig").
    static void SetCustomValue(const std::string& key, int32_t value);
    static void SetCustomValue(const std::string& key, const std::string& value);
    // What was handed over last under a key (off a device nothing else receives it).
    static std::string CustomValue(const std::string& key);
};

}  // namespace VexFramework
