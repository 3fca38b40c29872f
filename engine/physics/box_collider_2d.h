#pragma once
// A 2D box collider: the hit area of a world object. The pointer router presses the top-most
// collider under the pointer (nearest in z, then the later one in the hierarchy) and its object's
// pointer handlers get OnMouseDown, OnMouseDrag every frame while the press lasts, and OnMouseUp.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class BoxCollider2D : public Component {
public:
    ENGINE_COMPONENT(BoxCollider2D)

    Vec2 size{1, 1};  // in local units, scaled by the world scale
    Vec2 offset;

    void OnEnable() override;
    void OnDisable() override;

    // Axis-aligned world bounds (rotation is not taken into account).
    Rect WorldBounds() const;
    bool OverlapPoint(Vec2 world) const { return WorldBounds().Contains(world); }
};

// Components on a collider's object that want its pointer callbacks implement this.
class IColliderPointerHandler {
public:
    virtual ~IColliderPointerHandler() = default;
    virtual void OnMouseDown() {}
    // Every frame while the press that began on this collider lasts, moved or not.
    virtual void OnMouseDrag() {}
    // At release, wherever the pointer is then.
    virtual void OnMouseUp() {}
};

}  // namespace engine
