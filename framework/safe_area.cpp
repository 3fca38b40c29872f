/*
 * Converts a pixel rectangle into anchor fractions of the screen and applies them to the object's
 * rectangle when it wakes.
 */
#include "framework/safe_area.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace VexFramework {

engine::Rect SafeArea::ScreenSafeArea() {
    const engine::Vec2 screen = engine::Camera::ScreenSize();
    return {0, 0, screen.x, screen.y};
}

void SafeArea::Fit(engine::RectTransform& rect, engine::Rect safeArea, engine::Vec2 screen) {
    if (screen.x <= 0 || screen.y <= 0) return;
    // Anchors run from 0 to 1: on a screen 2000 high, an area from 100 to 2000 gives 0.05 and 1.
    // The check above prevents a division by zero.
    rect.SetAnchors({safeArea.xMin / screen.x, safeArea.yMin / screen.y},
                    {safeArea.xMax / screen.x, safeArea.yMax / screen.y});
}

void SafeArea::Awake() {
    auto* rect = dynamic_cast<engine::RectTransform*>(GetTransform());
    if (!rect) {
        engine::Log::Warning("SafeArea on '" + GetGameObject()->Name() + "' needs a user-interface rectangle");
        return;
    }
    Fit(*rect, ScreenSafeArea(), engine::Camera::ScreenSize());
}

}  // namespace VexFramework
