#pragma once
// One drawing call of a frame as plain data: what the draw helpers were asked for, replayable
// straight through SDL. The frame composer keeps a frame's commands to see what changed since the
// last one; benchmarks record them to replay the frame's picture as a bare SDL program would.

#include <cstdint>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

enum class DrawKind : uint8_t {
    Clear,     // the whole target in `tint` (clip ignored, as SDL does)
    Texture,   // `texture` into x, y, width, height, turned `angle` degrees, flipped, tinted
    Gradient,  // `texture` into the rectangle, `tint` at the top fading to `bottom`
    Radial,    // the part `amount` of the rectangle swept from 12 o'clock, `clockwise` or not
    Fill,      // the rectangle in `tint`
    Clip,      // clip to x, y, width, height (`clipOn` false: no clip)
};

struct DrawCommand {
    DrawKind kind = DrawKind::Texture;
    bool clockwise = false;
    bool clipOn = false;
    int flip = 0;
    SDL_Texture* texture = nullptr;
    // Tells apart textures that came to live at one address one after the other.
    uint64_t textureId = 0;
    float x = 0, y = 0, width = 0, height = 0;
    float angle = 0;
    float amount = 0;
    Color tint{};
    Color bottom{};

    // Same call, same result: every field matches exactly.
    bool operator==(const DrawCommand&) const = default;
};

// Carries the command out on `renderer` (its current target).
void ExecuteDraw(SDL_Renderer* renderer, const DrawCommand& command);

}  // namespace engine
