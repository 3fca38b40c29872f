#pragma once
// The enabled cameras of a run, kept as they are enabled and disabled, so that finding the main camera
// (asked several times a frame: every drag step, every pointer event) walks a handful of cameras
// instead of every component of the world.

#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Camera;

class CameraRegistry {
public:
    void Add(Camera* camera);
    void Remove(Camera* camera);
    // In no particular order; a camera destroyed without being disabled reads empty.
    const std::vector<Ref<Camera>>& Enabled() const { return _enabled; }

private:
    std::vector<Ref<Camera>> _enabled;
};

}  // namespace engine
