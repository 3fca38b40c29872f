#pragma once
// Sets its canvas's scale factor from the screen size: constant, or scaled with the screen against a
// reference resolution, matching width or height by a weight, or expanding to fit both.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
public:
    ENGINE_COMPONENT(CanvasScaler)

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0: match width, 1: match height
    float scaleFactor = 1;         // for the constant mode

    // The scale factor for a screen of this many pixels.
    float ScaleFor(Vec2 screen) const;
    // Writes the factor for the current screen into the canvas on this object.
    void Apply();
};

}  // namespace engine
