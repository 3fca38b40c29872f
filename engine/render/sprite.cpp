/*
 * Loads images as shared sprites and makes their textures when they are first drawn, one for each
 * material. An SVG's bytes are kept, so TextureFor can have it rasterised again at a larger size;
 * RasterFor does that, asking the disk cache before SDL_image. The pixels wait in _surface until a
 * texture takes them, and may then be freed if the cache can return them. Code that needs pixels
 * therefore calls HavePixels first.
 */
#include "engine/render/sprite.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/display.h"
#include "engine/render/image_api.h"
#include "engine/render/raster_cache.h"

namespace engine {
namespace {

// Weak pointers, so the map keeps no sprite alive. An expired entry stays until Load replaces it
// or the cache is cleared.
std::unordered_map<std::string, std::weak_ptr<Sprite>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<Sprite>> cache;
    return cache;
}

SDL_Renderer* CurrentRenderer() {
    Engine* e = Engine::Current();
    Display* display = e ? e->FindService<Display>() : nullptr;
    return display && display->IsOpen() ? display->Renderer() : nullptr;
}

// Grey: desaturated and darkened. Bright: lightened towards white.
void ApplyMaterial(SDL_Surface* s, Material m) {
    // Expects 32-bit pixels, which the conversion to ARGB8888 has seen to. Alpha is left as it is.
    // Grey turns white (255) into 183; Bright turns a channel of 100 into 100 + 155 × 0.38, cut to
    // 158.
    auto* pixels = static_cast<Uint32*>(s->pixels);
    const int count = s->pitch / 4 * s->h;
    for (int i = 0; i < count; ++i) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(pixels[i], s->format, &r, &g, &b, &a);
        if (m == Material::Grey) {
            const auto lum = static_cast<Uint8>((0.30f * r + 0.59f * g + 0.11f * b) * 0.72f);
            r = g = b = lum;
        } else {
            r = static_cast<Uint8>(r + (255 - r) * 0.38f);
            g = static_cast<Uint8>(g + (255 - g) * 0.38f);
            b = static_cast<Uint8>(b + (255 - b) * 0.38f);
        }
        pixels[i] = SDL_MapRGBA(s->format, r, g, b, a);
    }
}

// Every sprite alive, including those from FromSurface, which the path cache does not know.
// ReleaseAllTextures needs them all.
std::vector<Sprite*>& LiveSprites() {
    static std::vector<Sprite*> live;
    return live;
}

}  // namespace

Sprite::Sprite() { LiveSprites().push_back(this); }

Sprite::~Sprite() {
    std::erase(LiveSprites(), this);
    DropTextures();
    if (_surface) SDL_FreeSurface(_surface);
}

void Sprite::DropTextures() {
    for (SDL_Texture*& t : _textures) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    }
}

// Takes ownership of `surface`, which must not be null. The textures go first, as they show the
// old pixels. If the conversion fails, _surface is null and the raster size 0 × 0, which callers
// check.
void Sprite::SetSurface(SDL_Surface* surface) {
    DropTextures();
    if (_surface) SDL_FreeSurface(_surface);
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        _surface = surface;  // a cached raster is in this format already
    } else {
        _surface = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
    }
    _rasterWidth = _surface ? _surface->w : 0;
    _rasterHeight = _surface ? _surface->h : 0;
}

// Returns a surface the caller owns, or null. `kept` tells whether the disk cache can supply these
// pixels again, after a hit or a successful Store; it means something only when a surface comes
// back. A size of 0 × 0 asks for the image's own.
SDL_Surface* Sprite::RasterFor(int width, int height, bool& kept) const {
    kept = true;
    if (SDL_Surface* cached = RasterCache::Find(_svgHash, width, height)) return cached;
    const ImageApi* image = ImageApi::Get();
    if (!image) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(_svg.data(), static_cast<int>(_svg.size()));
    SDL_Surface* s = nullptr;
    if (rw) s = width > 0 && height > 0 ? image->LoadSizedSVG_RW(rw, width, height) : image->LoadSVG_RW(rw);
    // The SVG loaders leave the stream open, so it is closed here whether or not they succeeded.
    if (rw) SDL_RWclose(rw);
    if (!s) {
        Log::Warning("sprite: cannot rasterise " + _name + ": " + SDL_GetError());
        return nullptr;
    }
    kept = RasterCache::Store(_svgHash, width, height, s);
    return s;
}

// If no raster can be had, the old one, its textures and the asked size stay in use.
void Sprite::Rasterise(int width, int height) {
    bool kept = false;
    if (SDL_Surface* s = RasterFor(width, height, kept)) {
        SetSurface(s);
        _askedWidth = width;
        _askedHeight = height;
        _rasterKept = kept && _surface;
    }
}

// Brings back pixels that TextureFor freed, at the size last asked for, so they match the textures
// already made. It does not go through SetSurface, which would drop those textures.
bool Sprite::HavePixels() {
    if (_surface || _svg.empty()) return _surface != nullptr;
    bool kept = false;
    SDL_Surface* s = RasterFor(_askedWidth, _askedHeight, kept);
    if (!s) return false;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = converted;
    }
    _surface = s;
    _rasterKept = kept && _surface;
    return _surface != nullptr;
}

// Returns the living sprite for this path if there is one. Only a successful load enters the
// cache, so a failed path is tried again on the next call.
std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
    const std::string key(path);
    if (auto it = Cache().find(key); it != Cache().end())
        if (auto alive = it->second.lock()) return alive;
    const std::string file = key.starts_with('/') ? key : Resources::PathOf(key);
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    sprite->_name = key;
    if (key.ends_with(".svg")) {
        std::ifstream in(file, std::ios::binary);
        sprite->_svg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (sprite->_svg.empty()) {
            Log::Warning("sprite: cannot read " + key);
            return nullptr;
        }
        sprite->_svgHash = RasterCache::Hash(std::string_view(sprite->_svg.data(), sprite->_svg.size()));
        bool kept = false;
        SDL_Surface* natural = sprite->RasterFor(0, 0, kept);
        if (!natural) {
            Log::Warning("sprite: not an SVG image: " + key);
            return nullptr;
        }
        // The drawing's own size, which later rasters at other sizes do not change.
        sprite->_width = natural->w;
        sprite->_height = natural->h;
        sprite->SetSurface(natural);
        sprite->_rasterKept = kept && sprite->_surface;
    } else {
        const ImageApi* image = ImageApi::Get();
        SDL_Surface* s = image ? image->Load(file.c_str()) : nullptr;
        if (!s) {
            Log::Warning("sprite: cannot load " + key + (image ? ": " + std::string(SDL_GetError()) : ""));
            return nullptr;
        }
        sprite->_width = s->w;
        sprite->_height = s->h;
        // _svg stays empty on this path, so TextureFor uses these pixels at any drawn size.
        sprite->SetSurface(s);
    }
    if (!sprite->_surface) return nullptr;
    Cache()[key] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    sprite->_name = std::move(name);
    sprite->_width = surface->w;
    sprite->_height = surface->h;
    sprite->SetSurface(surface);
    return sprite->_surface ? sprite : nullptr;
}

// Sprites in use live on, but the next Load of their path makes a new one.
void Sprite::ClearCache() { Cache().clear(); }

// The sprites loaded now stay alive for as long as the caller keeps the returned pointer.
std::shared_ptr<void> Sprite::HoldLoaded() {
    auto held = std::make_shared<std::vector<std::shared_ptr<Sprite>>>();
    for (const auto& [name, weak] : Cache())
        if (std::shared_ptr<Sprite> alive = weak.lock()) held->push_back(std::move(alive));
    return held;
}

void Sprite::ReleaseAllTextures() {
    for (Sprite* sprite : LiveSprites()) sprite->DropTextures();
}

SDL_Texture* Sprite::TextureFor(float pixelWidth, float pixelHeight, Material material) {
    if (!_svg.empty()) {
        // Re-rasterise only when drawn noticeably larger than the raster we have, or than the size it
        // was asked for: an SVG keeps its proportions, so a raster asked for wider than the art is
        // narrower than asked, and measuring against it alone would rasterise a stretched sprite
        // every frame.
        const int w = std::min(MAX_RASTER, static_cast<int>(std::ceil(pixelWidth)));
        const int h = std::min(MAX_RASTER, static_cast<int>(std::ceil(pixelHeight)));
        const int haveW = std::max(_rasterWidth, _askedWidth), haveH = std::max(_rasterHeight, _askedHeight);
        // With a 100 × 100 raster, a width of 105 is drawn from it and 120 × 50 asks for 120 ×
        // 100: the larger of each side, so neither shrinks. Sizes are capped at MAX_RASTER, so
        // zooming in further stops asking for more.
        if (w > haveW * 1.1f + 1 || h > haveH * 1.1f + 1) Rasterise(std::max(w, haveW), std::max(h, haveH));
    }
    // Looked up after the step above, since a new raster empties every slot and the old texture
    // must not be returned.
    SDL_Texture*& slot = _textures[static_cast<size_t>(material)];
    if (slot) return slot;
    SDL_Renderer* renderer = CurrentRenderer();
    if (!renderer || !HavePixels()) return nullptr;
    if (material == Material::Normal) {
        slot = SDL_CreateTextureFromSurface(renderer, _surface);
    } else {
        // Tinted on a copy, because the other materials are made from the same _surface.
        SDL_Surface* variant = SDL_DuplicateSurface(_surface);
        if (!variant) return nullptr;
        ApplyMaterial(variant, material);
        slot = SDL_CreateTextureFromSurface(renderer, variant);
        SDL_FreeSurface(variant);
    }
    if (slot) SDL_SetTextureBlendMode(slot, SDL_BLENDMODE_BLEND);
    if (slot && _rasterKept) {
        // The texture has the pixels now and the cache can give them back: no need to hold them.
        SDL_FreeSurface(_surface);
        _surface = nullptr;
    }
    return slot;
}

}  // namespace engine
