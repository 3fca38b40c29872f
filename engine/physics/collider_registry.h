#pragma once
// The enabled 2D box colliders of a run, which the pointer router asks without walking every component
// of the world.

#include "engine/core/enabled_registry.h"

namespace engine {

class BoxCollider2D;
using ColliderRegistry = EnabledRegistry<BoxCollider2D>;

}  // namespace engine
