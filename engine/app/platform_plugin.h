#pragma once
// The platform's plug-in: on Android, Java classes whose static methods the game calls by name
// (through JNI); on a desktop, the desktop plug-in that answers for it. The plug-in answers later
// with messages to scene objects (PluginMessages). One plug-in is installed per run; with none
// installed every call does nothing and results keep their defaults.
//
// Calls are made on the main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// One argument as the Java side receives it: a String, an Integer or a Boolean.
using PluginArg = std::variant<std::string, int32_t, bool>;
using PluginArgs = std::span<const PluginArg>;

// A Java object handed back to the caller (a local reference, jobject on Android).
using JavaObject = void*;

// How one call went: `error` is empty when it went through, else what failed on the plug-in's side
// (a Java exception, a class or method that is not there).
struct PluginStatus {
    std::string error;
    bool Ok() const { return error.empty(); }
    static PluginStatus Failed(std::string message) { return {std::move(message)}; }
};

class PlatformPlugin {
public:
    virtual ~PlatformPlugin() = default;

    // A static method without a result.
    virtual PluginStatus CallStatic(std::string_view className, std::string_view method, PluginArgs args) = 0;
    // A static method returning a String; `result` is nullopt for Java's null (and on failure).
    virtual PluginStatus CallStaticString(std::string_view className, std::string_view method, PluginArgs args,
                                          std::optional<std::string>& result) = 0;
    // A static method returning a boolean; `result` is false on failure.
    virtual PluginStatus CallStaticBool(std::string_view className, std::string_view method, PluginArgs args,
                                        bool& result) = 0;
    // An instance method of the running activity; nothing when no activity is there.
    virtual PluginStatus CallActivityMethod(std::string_view method, PluginArgs args) = 0;
    // A new java.util.HashMap holding the pairs as Strings; nullptr where there is no Java side.
    virtual JavaObject NewStringHashMap(const std::map<std::string, std::string>& pairs) {
        (void)pairs;
        return nullptr;
    }

    // The installed plug-in: the run's when one is installed, else the process's; nullptr when neither.
    static PlatformPlugin* Installed();
    // Replaces the run's plug-in (nullptr: none). The end of the last engine uninstalls it.
    static void Install(std::unique_ptr<PlatformPlugin> plugin);
    // The plug-in of the whole process (the device's bridge, made once when the library loads), kept
    // across runs.
    static void InstallForProcess(std::unique_ptr<PlatformPlugin> plugin);
};

}  // namespace engine
