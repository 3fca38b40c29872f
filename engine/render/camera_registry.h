#pragma once
// The enabled cameras of a run, so that finding the main camera (asked several times a frame: every drag
// step, every pointer event) walks a handful of cameras instead of every component of the world.

#include "engine/core/enabled_registry.h"

namespace engine {

class Camera;
using CameraRegistry = EnabledRegistry<Camera>;

}  // namespace engine
