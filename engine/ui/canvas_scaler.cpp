/*
 * Works out how many screen pixels one canvas unit takes and stores it in the canvas on the same
 * object. Canvas::UpdateLayout calls Apply before it divides the screen size by that factor.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen) const {
    // A reference side of zero or less also takes the fixed factor, as both sides are divisors
    // below.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return scaleFactor;
    const float sx = screen.x / referenceResolution.x;
    const float sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(sx, sy);
        case ScreenMatchMode::Shrink: return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blend in log space, so that half-way between doubling and halving is no change.
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // With sx 2, sy 0.5 and m 0.5 the logs 1 and -1 cancel and give 1, where a plain
            // average gives 1.25.
            return std::pow(2.0f, std::log2(sx) * (1 - m) + std::log2(sy) * m);
        }
    }
    return 1;
}

void CanvasScaler::Apply() {
    if (auto* canvas = GetComponent<Canvas>()) canvas->scaleFactor = ScaleFor(Camera::ScreenSize());
}

}  // namespace engine
