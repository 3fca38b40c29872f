/*
 * Keeps the list of enabled cameras that Camera::Main searches, without null or duplicate entries.
 */
#include "engine/render/camera_registry.h"

#include <algorithm>

#include "engine/render/camera.h"

namespace engine {

void CameraRegistry::Add(Camera* camera) {
    if (!camera) return;
    for (const Ref<Camera>& ref : _enabled)
        if (ref.Get() == camera) return;
    _enabled.emplace_back(camera);
}

void CameraRegistry::Remove(Camera* camera) {
    // Also sweeps out entries whose camera is gone.
    std::erase_if(_enabled, [camera](const Ref<Camera>& ref) {
        Camera* c = ref.Get();
        return !c || c == camera;
    });
}

}  // namespace engine
