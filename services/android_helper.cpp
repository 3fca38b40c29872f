/*
 * Forwards calls by class and method name to the installed platform plug-in. A call looks the
 * plug-in up afresh, copies its arguments into a vector and passes the resulting status through
 * Report, which logs a failure. The two typed variants also fetch a value and reset it on failure,
 * so a caller needs the status to tell a failure from a genuine nullopt or false.
 */
#include "services/android_helper.h"

#include <vector>

#include "engine/core/log.h"

namespace VexFramework {
namespace {

using engine::PluginArg;
using engine::PluginStatus;

// Hands the status back unchanged, so a call can be wrapped in it directly.
PluginStatus Report(PluginStatus status, std::string_view className, std::string_view method) {
    if (!status.Ok())
        engine::Log::Warning("plug-in call " + std::string(className) + "." + std::string(method) +
                             " failed: " + status.error);
    return status;
}

}  // namespace

PluginStatus AndroidHelper::CallAndroidStatic(std::string_view className, std::string_view method,
                                              std::initializer_list<PluginArg> args) {
    engine::PlatformPlugin* plugin = engine::PlatformPlugin::Installed();
    // Without a plug-in no call was made, so nothing is logged and a default status goes back.
    if (!plugin) return {};
    const std::vector<PluginArg> list(args);
    return Report(plugin->CallStatic(className, method, list), className, method);
}

template <>
std::optional<std::string> AndroidHelper::CallAndroidStatic<std::optional<std::string>>(
    std::string_view className, std::string_view method, std::initializer_list<PluginArg> args,
    PluginStatus* status) {
    std::optional<std::string> result;
    PluginStatus outcome;
    if (engine::PlatformPlugin* plugin = engine::PlatformPlugin::Installed()) {
        const std::vector<PluginArg> list(args);
        outcome = Report(plugin->CallStaticString(className, method, list, result), className, method);
        // The plug-in may have written to result before it failed; a failed call must still give
        // nullopt.
        if (!outcome.Ok()) result.reset();
    }
    // Runs without a plug-in too, so a status left over from an earlier call is overwritten.
    if (status) *status = std::move(outcome);
    return result;
}

template <>
bool AndroidHelper::CallAndroidStatic<bool>(std::string_view className, std::string_view method,
                                            std::initializer_list<PluginArg> args, PluginStatus* status) {
    bool result = false;
    PluginStatus outcome;
    if (engine::PlatformPlugin* plugin = engine::PlatformPlugin::Installed()) {
        const std::vector<PluginArg> list(args);
        outcome = Report(plugin->CallStaticBool(className, method, list, result), className, method);
        if (!outcome.Ok()) result = false;
    }
    if (status) *status = std::move(outcome);
    return result;
}

PluginStatus AndroidHelper::CallActivityMethod(std::string_view method, std::initializer_list<PluginArg> args) {
    engine::PlatformPlugin* plugin = engine::PlatformPlugin::Installed();
    if (!plugin) return {};
    const std::vector<PluginArg> list(args);
    // The activity field's name only labels the log here: a failing "finish" reads as
    // "currentActivity.finish".
    return Report(plugin->CallActivityMethod(method, list), ANDROID_ACTIVITY, method);
}

engine::JavaObject AndroidHelper::ToJavaHashMap(const std::map<std::string, std::string>& dic) {
    engine::PlatformPlugin* plugin = engine::PlatformPlugin::Installed();
    return plugin ? plugin->NewStringHashMap(dic) : nullptr;
}

}  // namespace VexFramework
