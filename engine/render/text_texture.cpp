/*
 * Turns a line of text into a texture on demand and keeps it until it no longer fits the request.
 * SetText only marks the text as changed; the next Get drops the old texture and renders anew.
 * Width and Height describe the last Get, so they are read after it.
 */
#include "engine/render/text_texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/core/engine.h"
#include "engine/render/display.h"
#include "engine/render/font_library.h"

namespace engine {

TextTexture::~TextTexture() { Release(); }

void TextTexture::Release() {
    if (_texture) SDL_DestroyTexture(_texture);
    // Cleared so that a later Release, from Get or the destructor, does not destroy the same
    // texture twice.
    _texture = nullptr;
}

void TextTexture::SetText(std::string text) {
    // Setting the same text every frame keeps the texture.
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

SDL_Texture* TextTexture::Get(int pixelSize) {
    if (!_dirty && pixelSize == _pixelSize) return _texture;
    Release();
    _dirty = false;
    _pixelSize = pixelSize;
    // Zeroed first, so the early returns below do not leave the old texture's size behind.
    _width = _height = 0;
    if (_text.empty()) return nullptr;
    Engine* e = Engine::Current();
    FontLibrary* fonts = e ? e->FindService<FontLibrary>() : nullptr;
    Display* display = e ? e->FindService<Display>() : nullptr;
    TTF_Font* font = fonts ? fonts->Get(pixelSize) : nullptr;
    if (!font || !display || !display->IsOpen()) return nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, _text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    _texture = SDL_CreateTextureFromSurface(display->Renderer(), surface);
    _width = surface->w;
    _height = surface->h;
    SDL_FreeSurface(surface);
    if (_texture) SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    return _texture;
}

int TextTexture::Measure(const std::string& text, int pixelSize) {
    Engine* e = Engine::Current();
    FontLibrary* fonts = e ? e->FindService<FontLibrary>() : nullptr;
    TTF_Font* font = fonts ? fonts->Get(pixelSize) : nullptr;
    int w = 0, h = 0;
    // Without a font or text the width stays 0.
    if (font && !text.empty()) TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

}  // namespace engine
