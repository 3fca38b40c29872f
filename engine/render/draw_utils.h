#pragma once
// Small drawing helpers over the current display's SDL renderer. While the render system composes
// a frame (engine/render/frame_composer), the calls go to the composer, which draws them at the
// frame's end; otherwise straight to SDL.

#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_command.h"

struct SDL_Texture;
struct SDL_Rect;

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
// Clears the whole screen to an opaque colour (its channels taken as they are, 0 … 1).
void ClearScreen(Color color);
// The clip rectangle later draws are cut to (nullptr: none), and the one set now (false: none).
void SetClip(const SDL_Rect* clip);
bool GetClip(SDL_Rect& clip);
// Textures drawn by DrawTexture since the start (for benchmarks that match a frame's work).
unsigned long TexturesDrawn();
// While set, every call above is also written here as it was asked for, before anything is left out
// or retained (benchmarks replay a frame's whole picture); nullptr stops.
void RecordDraws(std::vector<DrawCommand>* into);

}  // namespace engine
