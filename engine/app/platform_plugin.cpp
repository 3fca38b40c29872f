#include "engine/app/platform_plugin.h"

#include "engine/core/static_state.h"

namespace engine {
namespace {

std::unique_ptr<PlatformPlugin>& Slot() {
    static std::unique_ptr<PlatformPlugin> installed;
    return installed;
}

const StaticState::AtStart<PlatformPlugin> reset([] { Slot().reset(); });

}  // namespace

PlatformPlugin* PlatformPlugin::Installed() { return Slot().get(); }

void PlatformPlugin::Install(std::unique_ptr<PlatformPlugin> plugin) { Slot() = std::move(plugin); }

}  // namespace engine
