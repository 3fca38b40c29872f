#pragma once
// Sizes the 2D camera on its object so that the design view (7.2 × 12.8 world units by default)
// stays fully visible on any screen shape: the whole design width on narrow screens, the whole
// design height on wider ones, with the landscape rule when the screen is wider than tall.

#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "framework/adaptation_base.h"

namespace VexFramework {

class AdaptationCamera2D : public AdaptationBase {
public:
    ENGINE_COMPONENT(AdaptationCamera2D)
    AdaptationCamera2D() = default;
    // A copy finds the camera of its own object, not the original's.
    AdaptationCamera2D(const AdaptationCamera2D& other)
        : AdaptationBase(other), width(other.width), height(other.height) {}

    float width = 7.2f;   // design view width, world units
    float height = 12.8f; // design view height, world units

    // Sets the camera's orthographic size for the manager's current ratios; nothing without a
    // camera on the object or without a manager.
    void OnScreenResize() override;

private:
    engine::Ref<engine::Camera> _camera;  // found on first use
};

}  // namespace VexFramework
