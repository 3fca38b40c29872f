#include "engine/render/text_label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/font_library.h"

namespace engine {

TextLabel::TextLabel(const TextLabel& other)
    : Renderable(other), fontSize(other.fontSize), color(other.color), _text(other._text) {}

TextLabel::~TextLabel() {
    if (_texture) SDL_DestroyTexture(_texture);
}

void TextLabel::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _dirty = true;
}

void TextLabel::Rebuild(int pixelSize) {
    if (_texture) SDL_DestroyTexture(_texture);
    _texture = nullptr;
    _dirty = false;
    _texturePixelSize = pixelSize;
    if (_text.empty()) return;
    Engine* e = Engine::Current();
    TTF_Font* font = e->Service<FontLibrary>().Get(pixelSize);
    if (!font) return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, _text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return;
    _texture = SDL_CreateTextureFromSurface(e->Service<Display>().Renderer(), surface);
    _textureWidth = surface->w;
    _textureHeight = surface->h;
    SDL_FreeSurface(surface);
    if (_texture) SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
}

void TextLabel::Draw(const Camera& camera) {
    if (_text.empty() || color.a <= 0) return;
    const Vec3 scale = GetTransform()->LossyScale();
    const float ppu = camera.PixelsPerUnit();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * std::fabs(scale.y) * ppu)));
    if (_dirty || pixelSize != _texturePixelSize) Rebuild(pixelSize);
    if (!_texture) return;
    const Vec3 centre = camera.WorldToScreenPoint(GetTransform()->Position());
    const SDL_FRect dst{centre.x - _textureWidth / 2.0f, centre.y - _textureHeight / 2.0f,
                        static_cast<float>(_textureWidth), static_cast<float>(_textureHeight)};
    auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_SetTextureColorMod(_texture, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(_texture, channel(color.a));
    SDL_RenderCopyF(Engine::Current()->Service<Display>().Renderer(), _texture, nullptr, &dst);
}

}  // namespace engine
