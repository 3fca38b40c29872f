#pragma once
// A sprite: a texture with its size in pixels; 100 pixels make one world unit. Loaded once per
// path and shared. SVG files are rasterised by SDL_image.

#include <memory>
#include <string>
#include <string_view>

struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Sprite {
public:
    static constexpr float PIXELS_PER_UNIT = 100.0f;

    Sprite(SDL_Texture* texture, int width, int height, std::string name);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    ~Sprite();

    // The sprite of an asset path (relative to the assets folder), cached; nullptr with a log line
    // when it cannot be loaded. Needs an open display.
    static std::shared_ptr<Sprite> Load(std::string_view relativePath);
    // Drops every cached texture (before the renderer goes away).
    static void ClearCache();

    SDL_Texture* Texture() const { return _texture; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    float WorldWidth() const { return _width / PIXELS_PER_UNIT; }
    float WorldHeight() const { return _height / PIXELS_PER_UNIT; }

private:
    SDL_Texture* _texture;
    int _width;
    int _height;
    std::string _name;
};

}  // namespace engine
