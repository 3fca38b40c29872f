#include "engine/render/sprite_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"

namespace engine {

Rect SpriteRenderer::WorldBounds() const {
    if (!sprite) return {};
    const Vec3 p = GetTransform()->Position();
    const Vec3 s = GetTransform()->LossyScale();
    const float hw = sprite->WorldWidth() * std::fabs(s.x) / 2;
    const float hh = sprite->WorldHeight() * std::fabs(s.y) / 2;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

void SpriteRenderer::Draw(const Camera& camera) {
    if (!sprite || color.a <= 0) return;
    SDL_Renderer* r = Engine::Current()->Service<Display>().Renderer();
    const Rect b = WorldBounds();
    const Vec3 topLeft = camera.WorldToScreenPoint({b.xMin, b.yMax, 0});
    const float ppu = camera.PixelsPerUnit();
    const SDL_FRect dst{topLeft.x, topLeft.y, b.Width() * ppu, b.Height() * ppu};
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetTextureColorMod(sprite->Texture(), channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(sprite->Texture(), channel(color.a));
    const Vec3 s = GetTransform()->LossyScale();
    const int flip = (s.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.y < 0 ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(r, sprite->Texture(), nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace engine
