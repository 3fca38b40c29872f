#pragma once
// The desktop's stand-in for the device's plug-in: it takes the same calls by class and method
// name, checks their arguments as the Java side would, and answers through the same messages, so
// every advertisement can be seen where it would appear and every reward path played. Web pages
// open in the desktop's browser; vibration is a log line; server values are kept for inspection.

#include <map>
#include <string>

#include "desktop/desktop_ad_settings.h"
#include "engine/app/platform_plugin.h"
#include "engine/core/ref.h"

class DesktopAdStage;

class DesktopPlugin : public engine::PlatformPlugin {
public:
    explicit DesktopPlugin(DesktopAdSettings settings = {});

    engine::PluginStatus CallStatic(std::string_view className, std::string_view method, engine::PluginArgs args) override;
    engine::PluginStatus CallStaticString(std::string_view className, std::string_view method, engine::PluginArgs args,
                                          std::optional<std::string>& result) override;
    engine::PluginStatus CallStaticBool(std::string_view className, std::string_view method, engine::PluginArgs args,
                                        bool& result) override;
    engine::PluginStatus CallActivityMethod(std::string_view method, engine::PluginArgs args) override;

    // The installed desktop plug-in, nullptr when another one (or none) is installed.
    static DesktopPlugin* Installed();

    DesktopAdSettings& Settings();
    // The stage of the cards (made on first use, in the current engine).
    DesktopAdStage* Stage();
    // What the server handed over under a key ("kNativePress", ...), empty when nothing.
    std::string CustomValue(const std::string& key) const;
    // The version the main class reports: the build's.
    static const char* VersionName();

private:
    enum class Class { Main, Ads, Track, Unknown };
    Class ClassOf(std::string_view className) const;
    engine::PluginStatus CallMain(std::string_view method, engine::PluginArgs args);
    engine::PluginStatus CallAds(std::string_view method, engine::PluginArgs args);
    engine::PluginStatus CallTrack(std::string_view method, engine::PluginArgs args);

    DesktopAdSettings _settings;
    engine::Ref<DesktopAdStage> _stage;
    std::map<std::string, std::string> _customValues;
};
