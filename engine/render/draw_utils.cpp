/*
 * Each helper packs its arguments into a DrawCommand and passes it to Submit, the one way out to
 * the screen. Submit finds the current engine's display, numbers the texture, copies the command
 * to the recorder if one is set, then hands it to the composer while a frame is being captured, or
 * executes it at once. Without an engine, display or renderer the call is dropped, unrecorded.
 */
#include "engine/render/draw_utils.h"

#include <SDL.h>

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/render/display.h"
#include "engine/render/frame_composer.h"

namespace engine {
namespace {

Display* CurrentDisplay() {
    Engine* e = Engine::Current();
    return e ? e->FindService<Display>() : nullptr;
}

unsigned long texturesDrawn = 0;
// Borrowed from the caller: the vector must stay alive until RecordDraws is given another one or
// nullptr.
std::vector<DrawCommand>* recording = nullptr;
uint64_t lastTextureId = 0;

// A texture's number for telling whether a call drew the same picture: given on its first draw
// (a texture made later at a freed one's address starts without one), kept in SDL's user data.
uint64_t IdOf(SDL_Texture* texture) {
    if (!texture) return 0;
    if (void* id = SDL_GetTextureUserData(texture)) return reinterpret_cast<uintptr_t>(id);
    // Numbers start at 1, because 0 stands for no texture and null user data means not numbered
    // yet.
    const uint64_t id = ++lastTextureId;
    // The pointer holds the number itself and must not be dereferenced; other code storing user
    // data on the same texture would overwrite its identity.
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(static_cast<uintptr_t>(id)));
    return id;
}

void Submit(DrawCommand command) {
    Display* d = CurrentDisplay();
    SDL_Renderer* r = d ? d->Renderer() : nullptr;
    if (!r) return;
    // The number goes in before the command is copied anywhere, since comparing commands for
    // equality includes it.
    command.textureId = IdOf(command.texture);
    if (recording) recording->push_back(command);
    FrameComposer& composer = d->Composer();
    if (composer.Capturing())
        composer.Add(command);
    else
        ExecuteDraw(r, command);
}

}  // namespace

unsigned long TexturesDrawn() { return texturesDrawn; }

void RecordDraws(std::vector<DrawCommand>* into) { recording = into; }

void DrawTexture(SDL_Texture* texture, Vec2 centre, float width, float height, float angle, Color tint, bool flipX,
                 bool flipY) {
    if (!texture || tint.a <= 0) return;
    DrawCommand c;
    c.kind = DrawKind::Texture;
    c.texture = texture;
    // Callers give the centre, commands hold the top left corner: centre 100 with width 40 gives x
    // = 80.
    c.x = centre.x - width / 2;
    c.y = centre.y - height / 2;
    c.width = width;
    c.height = height;
    c.angle = angle;
    c.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    c.tint = tint;
    // Counted before Submit, so a draw counts even when the composer drops it or there is no
    // renderer.
    ++texturesDrawn;
    Submit(c);
}

void DrawTextureGradient(SDL_Texture* texture, float x, float y, float width, float height, Color top, Color bottom) {
    if (!texture) return;
    DrawCommand c;
    c.kind = DrawKind::Gradient;
    c.texture = texture;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    c.tint = top;
    c.bottom = bottom;
    Submit(c);
}

void DrawTextureRadial(SDL_Texture* texture, float x, float y, float width, float height, float amount,
                       bool clockwise, Color tint) {
    if (!texture || amount <= 0 || tint.a <= 0) return;
    DrawCommand c;
    c.kind = DrawKind::Radial;
    c.texture = texture;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    c.amount = amount;
    c.clockwise = clockwise;
    c.tint = tint;
    Submit(c);
}

void FillRect(float x, float y, float width, float height, Color color) {
    DrawCommand c;
    c.kind = DrawKind::Fill;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    c.tint = color;
    Submit(c);
}

void ClearScreen(Color color) {
    DrawCommand c;
    c.kind = DrawKind::Clear;
    // The caller's alpha is ignored, so clears that differ only in alpha compare equal.
    c.tint = {color.r, color.g, color.b, 1};
    Submit(c);
}

void SetClip(const SDL_Rect* clip) {
    DrawCommand c;
    c.kind = DrawKind::Clip;
    // Without a clip the rectangle keeps its zero defaults, so all such commands compare equal.
    c.clipOn = clip != nullptr;
    if (clip) {
        c.x = static_cast<float>(clip->x);
        c.y = static_cast<float>(clip->y);
        c.width = static_cast<float>(clip->w);
        c.height = static_cast<float>(clip->h);
    }
    Submit(c);
}

bool GetClip(SDL_Rect& clip) {
    Display* d = CurrentDisplay();
    SDL_Renderer* r = d ? d->Renderer() : nullptr;
    if (!r) return false;
    // Captured clips have not reached SDL yet, so the composer is asked instead. Whenever the
    // result is false, the caller's rectangle is left untouched.
    if (d->Composer().Capturing()) {
        DrawCommand c;
        if (!d->Composer().CurrentClip(c)) return false;
        clip = {static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.width), static_cast<int>(c.height)};
        return true;
    }
    if (!SDL_RenderIsClipEnabled(r)) return false;
    SDL_RenderGetClipRect(r, &clip);
    return true;
}

}  // namespace engine
