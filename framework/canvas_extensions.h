#pragma once
// Conversions between world and canvas coordinates, the pointer-over-interface test, and the overlay
// canvas that layers over the game share. No state.

#include <string>

#include "engine/core/math.h"

namespace engine {
class Camera;
class Canvas;
class RectTransform;
class Transform;
}  // namespace engine

namespace VexFramework {

class CanvasExtensions {
public:
    // The canvas point (origin at the canvas centre, canvas units) where `worldPosition` (z ignored)
    // appears through `camera` (the main one when none). (0, 0) without a canvas or a camera.
    static engine::Vec2 WorldToCanvas(engine::Canvas* canvas, engine::Vec3 worldPosition,
                                      engine::Camera* camera = nullptr);
    // The rectangle's world area: from its bottom-left world corner, its own size times its world
    // scale. Empty for none.
    static engine::Rect GetWorldRect(const engine::RectTransform* rect);
    // The pointer (mouse or touch) is over a user-interface element that takes touches.
    static bool IsPointerOverUIObject();
    // The root canvas above (or at) the rectangle, or nullptr when it is under no canvas.
    static engine::Canvas* GetRootCanvas(const engine::RectTransform* rect);
    // A canvas drawn over every camera at `sortingOrder`, on the 720 × 1280 design screen expanded to
    // fit, that takes touches; its root (a rectangle named `name`) under `parent`, laid out at once.
    static engine::Canvas* CreateOverlayCanvas(std::string name, engine::Transform* parent, int sortingOrder);
};

}  // namespace VexFramework
