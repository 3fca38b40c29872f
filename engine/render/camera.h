#pragma once
// An orthographic 2D camera: it shows `orthographicSize` world units above and below its position,
// across the whole screen. Cameras draw by depth; each draws the layers in its culling mask.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    ENGINE_COMPONENT(Camera)

    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    static uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0; }

    // The first enabled camera marked main (in the world's order), or nullptr.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

    float orthographicSize = 6.4f;
    float depth = 0;
    bool isMain = true;
    uint32_t cullingMask = ALL_LAYERS;
    // Solid colour clears the screen first; depth only (and nothing) draw over what is there.
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor = Color::Hex(0x1C1F4A);

    bool Sees(int layer) const { return (cullingMask & LayerBit(layer)) != 0; }
    // Screen size in pixels that the conversions use (the display's drawing size).
    static Vec2 ScreenSize();
    float Aspect() const;
    float PixelsPerUnit() const;
    // Screen pixels (origin top left, y down) <-> world units (y up).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    // World to viewport: (0, 0) bottom left, (1, 1) top right.
    Vec3 WorldToViewportPoint(Vec3 world) const;
    // The world rectangle the camera shows.
    Rect WorldView() const;
};

}  // namespace engine
