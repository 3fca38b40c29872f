#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

Rect BoxCollider2D::WorldBounds() const {
    const Vec3 scale = GetTransform()->LossyScale();
    const Vec3 centre = GetTransform()->TransformPoint({offset.x, offset.y, 0});
    const float hw = size.x * std::fabs(scale.x) / 2;
    const float hh = size.y * std::fabs(scale.y) / 2;
    return {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
}

}  // namespace engine
