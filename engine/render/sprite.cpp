#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/display.h"

namespace engine {
namespace {
std::unordered_map<std::string, std::weak_ptr<Sprite>>& Cache() {
    static std::unordered_map<std::string, std::weak_ptr<Sprite>> cache;
    return cache;
}
}  // namespace

Sprite::Sprite(SDL_Texture* texture, int width, int height, std::string name)
    : _texture(texture), _width(width), _height(height), _name(std::move(name)) {}

Sprite::~Sprite() {
    if (_texture) SDL_DestroyTexture(_texture);
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view relativePath) {
    const std::string key(relativePath);
    if (auto it = Cache().find(key); it != Cache().end())
        if (auto alive = it->second.lock()) return alive;
    Engine* e = Engine::Current();
    Display* display = e ? e->FindService<Display>() : nullptr;
    if (!display || !display->IsOpen()) {
        Log::Warning("sprite: no display to load " + key);
        return nullptr;
    }
    SDL_Texture* texture = IMG_LoadTexture(display->Renderer(), Resources::PathOf(key).c_str());
    if (!texture) {
        Log::Warning("sprite: cannot load " + key + ": " + IMG_GetError());
        return nullptr;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto sprite = std::make_shared<Sprite>(texture, w, h, key);
    Cache()[key] = sprite;
    return sprite;
}

void Sprite::ClearCache() { Cache().clear(); }

}  // namespace engine
