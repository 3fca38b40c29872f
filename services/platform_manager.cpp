#include "services/platform_manager.h"

#include <map>

#include "engine/app/application.h"
#include "engine/core/log.h"

namespace VexFramework {

bool PlatformManager::IsMobile() { return engine::Application::IsMobilePlatform(); }

bool PlatformManager::IsRedPackVersion() {
    if (!IsMobile()) return true;
    // NOTE: this build has no Android bridge; a device build asks the plug-in here.
    engine::Log::Warning("platform: no plug-in to ask whether this is the cash-reward build");
    return false;
}

namespace {
std::map<std::string, std::string>& CustomValues() {
    static std::map<std::string, std::string> values;
    return values;
}
}  // namespace

std::string PlatformManager::GetChannel() {
    // NOTE: a device build asks the plug-in; without one the channel is "default".
    return "default";
}

void PlatformManager::SetCustomValue(const std::string& key, int32_t value) { SetCustomValue(key, std::to_string(value)); }

void PlatformManager::SetCustomValue(const std::string& key, const std::string& value) {
    CustomValues()[key] = value;
    engine::Log::Info("platform: custom value " + key + " = " + value);
}

std::string PlatformManager::CustomValue(const std::string& key) {
    auto it = CustomValues().find(key);
    return it == CustomValues().end() ? std::string() : it->second;
}

}  // namespace VexFramework
