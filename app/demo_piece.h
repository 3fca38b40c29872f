#pragma once
// A tray piece of the demo: pressed, it follows the pointer; released over the board it fills the
// square under it, and flies back to its slot either way.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider_2d.h"

namespace demo {

class DemoPiece : public engine::Component, public engine::IColliderPointerHandler {
public:
    ENGINE_COMPONENT(DemoPiece)

    int color = 0;
    engine::Vec3 home;  // local position of its slot

    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    int Drags() const { return _drags; }

private:
    int _drags = 0;
};

}  // namespace demo
