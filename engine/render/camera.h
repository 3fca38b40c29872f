#pragma once
// An orthographic 2D camera: it shows `orthographicSize` world units above and below its position.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public Component {
public:
    ENGINE_COMPONENT(Camera)

    // The camera of the loaded scene tagged as main (the first one enabled), or nullptr.
    static Camera* Main();

    float orthographicSize = 6.4f;
    float depth = 0;
    bool isMain = true;
    Color backgroundColor = Color::Hex(0x1C1F4A);

    // Screen size in pixels that the conversions use (the display's drawing size).
    static Vec2 ScreenSize();
    float Aspect() const;
    float PixelsPerUnit() const;
    // Screen pixels (origin top left, y down) <-> world units (y up).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
};

}  // namespace engine
