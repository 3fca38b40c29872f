#pragma once
// The enabled 2D box colliders of a run, kept as they are enabled and disabled, so that the pointer
// router asks them without walking every component of the world.

#include <vector>

#include "engine/core/ref.h"

namespace engine {

class BoxCollider2D;

class ColliderRegistry {
public:
    void Add(BoxCollider2D* collider);
    void Remove(BoxCollider2D* collider);
    // In no particular order; a collider destroyed without being disabled reads empty.
    const std::vector<Ref<BoxCollider2D>>& Enabled() const { return _enabled; }

private:
    std::vector<Ref<BoxCollider2D>> _enabled;
};

}  // namespace engine
