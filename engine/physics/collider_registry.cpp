/*
 * Keeps the list of enabled colliders free of null and duplicate entries.
 */
#include "engine/physics/collider_registry.h"

#include <algorithm>

#include "engine/physics/box_collider_2d.h"

namespace engine {

void ColliderRegistry::Add(BoxCollider2D* collider) {
    if (!collider) return;
    for (const Ref<BoxCollider2D>& ref : _enabled)
        if (ref.Get() == collider) return;
    _enabled.emplace_back(collider);
}

void ColliderRegistry::Remove(BoxCollider2D* collider) {
    // Refs that no longer yield a collider go in the same pass, whichever collider was asked for.
    std::erase_if(_enabled, [collider](const Ref<BoxCollider2D>& ref) {
        BoxCollider2D* c = ref.Get();
        return !c || c == collider;
    });
}

}  // namespace engine
