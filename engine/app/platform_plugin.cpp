/*
 * Holds the plug-in in two slots, one emptied by the static-state reset and one that the reset
 * leaves alone, and looks in the first before the second.
 */
#include "engine/app/platform_plugin.h"

#include "engine/core/static_state.h"

namespace engine {
namespace {

std::unique_ptr<PlatformPlugin>& Slot() {
    static std::unique_ptr<PlatformPlugin> installed;
    return installed;
}

std::unique_ptr<PlatformPlugin>& ProcessSlot() {
    static std::unique_ptr<PlatformPlugin> installed;
    return installed;
}

const StaticState::AtStart<PlatformPlugin> reset([] { Slot().reset(); });

}  // namespace

// The pointer is borrowed: the next install into the same slot destroys its object.
PlatformPlugin* PlatformPlugin::Installed() { return Slot() ? Slot().get() : ProcessSlot().get(); }

void PlatformPlugin::Install(std::unique_ptr<PlatformPlugin> plugin) { Slot() = std::move(plugin); }

void PlatformPlugin::InstallForProcess(std::unique_ptr<PlatformPlugin> plugin) { ProcessSlot() = std::move(plugin); }

}  // namespace engine
