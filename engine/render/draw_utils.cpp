#include "engine/render/draw_utils.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/display.h"

namespace engine {
namespace {

SDL_Renderer* Renderer() {
    Engine* e = Engine::Current();
    Display* d = e ? e->FindService<Display>() : nullptr;
    return d ? d->Renderer() : nullptr;
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

unsigned long texturesDrawn = 0;
std::vector<TextureDraw>* recording = nullptr;

}  // namespace

unsigned long TexturesDrawn() { return texturesDrawn; }

void RecordTextureDraws(std::vector<TextureDraw>* into) { recording = into; }

void DrawTexture(SDL_Texture* texture, Vec2 centre, float width, float height, float angle, Color tint, bool flipX,
                 bool flipY) {
    SDL_Renderer* r = Renderer();
    if (!r || !texture || tint.a <= 0) return;
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    const SDL_FRect dst{centre.x - width / 2, centre.y - height / 2, width, height};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    ++texturesDrawn;
    if (recording) recording->push_back({texture, dst.x, dst.y, dst.w, dst.h, angle, flip, tint});
    if (angle == 0 && flip == 0)
        SDL_RenderCopyF(r, texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(r, texture, nullptr, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void DrawTextureGradient(SDL_Texture* texture, float x, float y, float width, float height, Color top, Color bottom) {
    SDL_Renderer* r = Renderer();
    if (!r || !texture) return;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Color t = ToSdl(top), b = ToSdl(bottom);
    const std::array<SDL_Vertex, 4> v{{
        {{x, y}, t, {0, 0}},
        {{x + width, y}, t, {1, 0}},
        {{x + width, y + height}, b, {1, 1}},
        {{x, y + height}, b, {0, 1}},
    }};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(r, texture, v.data(), 4, indices, 6);
}

void DrawTextureRadial(SDL_Texture* texture, float x, float y, float width, float height, float amount,
                       bool clockwise, Color tint) {
    SDL_Renderer* r = Renderer();
    if (!r || !texture || amount <= 0 || tint.a <= 0) return;
    amount = std::min(amount, 1.0f);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Color c = ToSdl(tint);
    // A fan from the centre; each step's point lies on the rectangle's edge.
    constexpr int STEPS = 48;
    std::array<SDL_Vertex, STEPS + 2> v{};
    const float cx = x + width / 2, cy = y + height / 2;
    v[0] = {{cx, cy}, c, {0.5f, 0.5f}};
    const int count = std::max(1, static_cast<int>(std::ceil(amount * STEPS)));
    for (int i = 0; i <= count; ++i) {
        const float t = std::min(amount, static_cast<float>(i) / STEPS);
        const float a = (clockwise ? 1.0f : -1.0f) * t * 2 * 3.14159265f;
        float dx = std::sin(a), dy = -std::cos(a);
        const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));  // out to the square's edge
        dx *= k;
        dy *= k;
        v[static_cast<size_t>(i) + 1] = {{cx + dx * width, cy + dy * height}, c, {0.5f + dx, 0.5f + dy}};
    }
    std::array<int, STEPS * 3> indices{};
    for (int i = 0; i < count; ++i) {
        indices[static_cast<size_t>(i) * 3] = 0;
        indices[static_cast<size_t>(i) * 3 + 1] = i + 1;
        indices[static_cast<size_t>(i) * 3 + 2] = i + 2;
    }
    SDL_RenderGeometry(r, texture, v.data(), count + 2, indices.data(), count * 3);
}

void FillRect(float x, float y, float width, float height, Color color) {
    SDL_Renderer* r = Renderer();
    if (!r) return;
    SDL_SetRenderDrawColor(r, Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a));
    const SDL_FRect rect{x, y, width, height};
    SDL_RenderFillRectF(r, &rect);
}

}  // namespace engine
