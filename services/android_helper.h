#pragma once
// The small bridge through which the game calls a class of the platform's plug-in by name: strings
// pass as String, 32-bit ints as Integer, bools as Boolean. Calls reach the installed plug-in (the
// Android bridge on a device, the desktop plug-in on a desktop); with none installed they do
// nothing and results are the type's default. A failure on the plug-in's side is logged and
// handed back to the caller; nothing retries it.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/platform_plugin.h"
#include "services/constants.h"

namespace VexFramework {

class AndroidHelper {
public:
    static constexpr const char* ANDROID_CLASS = Constants::ANDROID_CLASS_PLAYER;
    static constexpr const char* ANDROID_ACTIVITY = Constants::ANDROID_ACTIVITY_MAIN;

    // Whether calls reach a plug-in at all.
    static bool HasPlugin() { return engine::PlatformPlugin::Installed() != nullptr; }

    static engine::PluginStatus CallAndroidStatic(std::string_view className, std::string_view method,
                                                  std::initializer_list<engine::PluginArg> args = {});
    // T is std::optional<std::string> (nullopt: none) or bool; on failure or without a plug-in,
    // T's default. `status`, when given, receives how the call went.
    template <class T>
    static T CallAndroidStatic(std::string_view className, std::string_view method,
                               std::initializer_list<engine::PluginArg> args = {},
                               engine::PluginStatus* status = nullptr);
    static engine::PluginStatus CallActivityMethod(std::string_view method,
                                                   std::initializer_list<engine::PluginArg> args = {});
    // A new java.util.HashMap of the pairs; nullptr where there is no Java side.
    static engine::JavaObject ToJavaHashMap(const std::map<std::string, std::string>& dic);
};

template <>
std::optional<std::string> AndroidHelper::CallAndroidStatic<std::optional<std::string>>(
    std::string_view className, std::string_view method, std::initializer_list<engine::PluginArg> args,
    engine::PluginStatus* status);
template <>
bool AndroidHelper::CallAndroidStatic<bool>(std::string_view className, std::string_view method,
                                            std::initializer_list<engine::PluginArg> args,
                                            engine::PluginStatus* status);

}  // namespace VexFramework
