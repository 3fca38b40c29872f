/*
 * Turns one DrawCommand into SDL calls on whatever render target is current. ExecuteDraw picks the
 * branch by kind; gradients and radial fills are built as coloured triangles, the other kinds map
 * onto a plain SDL call. Draw colour, texture modulation and clip are not restored afterwards, so
 * each drawing branch first sets the colour state it relies on, and a clip lasts until the next
 * Clip command.
 */
#include "engine/render/draw_command.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {

// Clamping first keeps the cast in range; adding 0.5 rounds to nearest, so 0.5 gives 127.5 + 0.5 =
// 128.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void Gradient(SDL_Renderer* r, const DrawCommand& c) {
    // The tint travels in the vertex colours, so the texture's own modulation is kept neutral.
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    const SDL_Color t = ToSdl(c.tint), b = ToSdl(c.bottom);
    const float x = c.x, y = c.y, w = c.width, h = c.height;
    const std::array<SDL_Vertex, 4> v{{
        {{x, y}, t, {0, 0}},
        {{x + w, y}, t, {1, 0}},
        {{x + w, y + h}, b, {1, 1}},
        {{x, y + h}, b, {0, 1}},
    }};
    // Two triangles share the diagonal from top left to bottom right.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, c.texture, v.data(), 4, indices, 6);
}

void Radial(SDL_Renderer* r, const DrawCommand& c) {
    // The cap keeps count at or below STEPS, which both arrays are sized for.
    const float amount = std::min(c.amount, 1.0f);
    SDL_SetTextureColorMod(c.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(c.texture, 255);
    const SDL_Color colour = ToSdl(c.tint);
    // A fan from the centre; each step's point lies on the rectangle's edge.
    constexpr int STEPS = 48;
    std::array<SDL_Vertex, STEPS + 2> v{};
    const float cx = c.x + c.width / 2, cy = c.y + c.height / 2;
    v[0] = {{cx, cy}, colour, {0.5f, 0.5f}};
    // An amount of 0.3 gives 14.4, so 15 triangles; the last point stops at 0.3 instead of 15/48.
    const int count = std::max(1, static_cast<int>(std::ceil(amount * STEPS)));
    for (int i = 0; i <= count; ++i) {
        const float t = std::min(amount, static_cast<float>(i) / STEPS);
        const float a = (c.clockwise ? 1.0f : -1.0f) * t * 2 * 3.14159265f;
        float dx = std::sin(a), dy = -std::cos(a);
        // At an eighth of a turn dx and -dy are about 0.707, so k lands on the corner (0.5, -0.5).
        // STEPS must stay a multiple of 8 for a step to hit each corner; otherwise the fan cuts
        // them off.
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));  // out to the square's edge
        dx *= k;
        dy *= k;
        // The same offset from the centre serves as position, scaled by the rectangle, and as
        // texture coordinate.
        v[static_cast<size_t>(i) + 1] = {{cx + dx * c.width, cy + dy * c.height}, colour, {0.5f + dx, 0.5f + dy}};
    }
    std::array<int, STEPS * 3> indices{};
    for (int i = 0; i < count; ++i) {
        indices[static_cast<size_t>(i) * 3] = 0;
        indices[static_cast<size_t>(i) * 3 + 1] = i + 1;
        indices[static_cast<size_t>(i) * 3 + 2] = i + 2;
    }
    SDL_RenderGeometry(r, c.texture, v.data(), count + 2, indices.data(), count * 3);
}

}  // namespace

void ExecuteDraw(SDL_Renderer* r, const DrawCommand& c) {
    if (!r) return;
    switch (c.kind) {
        case DrawKind::Clear:
            SDL_SetRenderDrawColor(r, Channel(c.tint.r), Channel(c.tint.g), Channel(c.tint.b), 255);
            SDL_RenderClear(r);
            return;
        case DrawKind::Texture: {
            SDL_SetTextureColorMod(c.texture, Channel(c.tint.r), Channel(c.tint.g), Channel(c.tint.b));
            SDL_SetTextureAlphaMod(c.texture, Channel(c.tint.a));
            const SDL_FRect dst{c.x, c.y, c.width, c.height};
            // The null centre makes SDL turn the texture about the rectangle's middle.
            if (c.angle == 0 && c.flip == 0)
                SDL_RenderCopyF(r, c.texture, nullptr, &dst);
            else
                SDL_RenderCopyExF(r, c.texture, nullptr, &dst, c.angle, nullptr, static_cast<SDL_RendererFlip>(c.flip));
            return;
        }
        case DrawKind::Gradient: Gradient(r, c); return;
        case DrawKind::Radial: Radial(r, c); return;
        case DrawKind::Fill: {
            SDL_SetRenderDrawColor(r, Channel(c.tint.r), Channel(c.tint.g), Channel(c.tint.b), Channel(c.tint.a));
            const SDL_FRect rect{c.x, c.y, c.width, c.height};
            SDL_RenderFillRectF(r, &rect);
            return;
        }
        case DrawKind::Clip: {
            const SDL_Rect clip{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.width),
                                static_cast<int>(c.height)};
            SDL_RenderSetClipRect(r, c.clipOn ? &clip : nullptr);
            return;
        }
    }
}

}  // namespace engine
