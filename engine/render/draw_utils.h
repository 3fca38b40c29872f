#pragma once
// Small drawing helpers over the current display's SDL renderer.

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

}  // namespace engine
