/*
 * Lists an enabled box collider in the running engine's ColliderRegistry and derives its world
 * rectangle from the transform.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_registry.h"

namespace engine {

void BoxCollider2D::OnEnable() {
    if (Engine* e = Engine::Current()) e->Service<ColliderRegistry>().Add(this);
}

void BoxCollider2D::OnDisable() {
    if (Engine* e = Engine::Current())
        if (auto* registry = e->FindService<ColliderRegistry>()) registry->Remove(this);
}

Rect BoxCollider2D::WorldBounds() const {
    const Vec3 scale = GetTransform()->LossyScale();
    const Vec3 centre = GetTransform()->TransformPoint({offset.x, offset.y, 0});
    // A mirrored object has a negative scale, which without fabs would swap left and right. Size 2
    // at scale -3 gives a half-width of 3.
    const float hw = size.x * std::fabs(scale.x) / 2;
    const float hh = size.y * std::fabs(scale.y) / 2;
    return {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
}

}  // namespace engine
