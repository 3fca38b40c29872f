#pragma once
// Small drawing helpers over the current display's SDL renderer.

#include <vector>

#include "engine/core/math.h"

struct SDL_Texture;

namespace engine {

// Draws `texture` centred on a screen point, `angle` degrees clockwise, tinted.
void DrawTexture(SDL_Texture* texture, Vec2 centre, float width, float height, float angle, Color tint,
                 bool flipX = false, bool flipY = false);
// Draws `texture` into a screen rectangle (top-left origin) with a vertical colour gradient.
void DrawTextureGradient(SDL_Texture* texture, float x, float y, float width, float height, Color top, Color bottom);
// Draws a radial fill: the part of the rectangle swept clockwise (or counter-clockwise) from 12 o'clock.
void DrawTextureRadial(SDL_Texture* texture, float x, float y, float width, float height, float amount,
                       bool clockwise, Color tint);
// Fills a screen rectangle with a colour.
void FillRect(float x, float y, float width, float height, Color color);
// Textures drawn by DrawTexture since the start (for benchmarks that match a frame's work).
unsigned long TexturesDrawn();
// One DrawTexture call as SDL was asked for it.
struct TextureDraw {
    SDL_Texture* texture;
    float x, y, width, height;
    float angle;
    int flip;
    Color tint;
};
// While set, every DrawTexture call is also written here (benchmarks replay a frame's draws); nullptr stops.
void RecordTextureDraws(std::vector<TextureDraw>* into);

}  // namespace engine
