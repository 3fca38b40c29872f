#pragma once
// Fits the user-interface rectangle of its object into the screen's safe area (clear of notches
// and rounded corners) by its anchors, once, when it is created. It is not updated later.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class RectTransform;
}

namespace VexFramework {

class SafeArea : public engine::Component {
public:
    ENGINE_COMPONENT(SafeArea)

    // Fits the object's rectangle to ScreenSafeArea(); a warning when the object has none.
    void Awake() override;

    // The safe area in screen pixels, origin bottom left. The desktop has no cut-outs: the whole screen.
    static engine::Rect ScreenSafeArea();
    // Sets the anchors of `rect` to `safeArea` (pixels, origin bottom left) as fractions of
    // `screen`; offsets are left alone. Nothing for a screen without size.
    static void Fit(engine::RectTransform& rect, engine::Rect safeArea, engine::Vec2 screen);
};

}  // namespace VexFramework
