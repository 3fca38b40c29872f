/*
 * Finds a sprite's world-space box and draws it through the camera. Both start from the sprite's
 * world size times the absolute world scale, so a negative scale never gives a negative size and
 * shows up only as a flip when drawn.
 */
#include "engine/render/sprite_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/draw_utils.h"

namespace engine {

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite) return {};
    const Vec3 p = GetTransform()->Position();
    const Vec3 s = GetTransform()->LossyScale();
    const float hw = sprite->WorldWidth() * std::fabs(s.x) / 2;
    const float hh = sprite->WorldHeight() * std::fabs(s.y) / 2;
    const float r = GetTransform()->Rotation() * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(r)), n = std::fabs(std::sin(r));
    // Half extents of the box around the turned rectangle: hw 2 and hh 1 at 90 degrees give ex 1
    // and ey 2.
    const float ex = hw * c + hh * n, ey = hw * n + hh * c;
    return {p.x - ex, p.y - ey, p.x + ex, p.y + ey};
}

void SpriteRenderer::Draw(const Camera& camera) {
    if (!sprite || color.a <= 0) return;
    // The unrotated rectangle around the centre; SDL turns it (clockwise, screen y runs down).
    const Vec3 s = GetTransform()->LossyScale();
    const float ppu = camera.PixelsPerUnit();
    const float w = sprite->WorldWidth() * std::fabs(s.x) * ppu;
    const float h = sprite->WorldHeight() * std::fabs(s.y) * ppu;
    // Tested before TextureFor, so a sprite shrunk to almost nothing asks for no raster.
    if (w < 0.01f || h < 0.01f) return;
    SDL_Texture* texture = sprite->TextureFor(w, h, material);
    if (!texture) return;
    const Vec3 centre = camera.WorldToScreenPoint(GetTransform()->Position());
    // The sign that fabs took off the scale comes back here as the flips.
    DrawTexture(texture, centre.XY(), w, h, -GetTransform()->Rotation(), color, s.x < 0, s.y < 0);
}

}  // namespace engine
