#pragma once
// A sprite: an image with its size in pixels; 100 pixels make one world unit. Loaded once per path
// and shared. PNG art is one texture. SVG art is rasterised at the size it is drawn (kept at the
// largest size asked for so far, so a growing tween does not rasterise every frame), so it stays
// crisp on any screen. Rasters are kept in the RasterCache, so a later run reads them back instead of
// rasterising again; once a cached raster is on the GPU its pixels are let go, and read back from the
// cache when another material or a lost texture needs them. Each material (normal, grey, bright) is a texture made from the image once.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

enum class Material { Normal, Grey, Bright };

class Sprite {
public:
    static constexpr float PIXELS_PER_UNIT = 100.0f;
    static constexpr int MAX_RASTER = 2048;

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    ~Sprite();

    // The sprite of an asset path (relative to the assets folder, or absolute), cached; nullptr with a
    // log line when it cannot be loaded. Needs an open display.
    static std::shared_ptr<Sprite> Load(std::string_view path);
    // A sprite made from a surface the caller built (takes ownership of the surface).
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, std::string name);
    // Forgets the cache; textures go with their last user.
    static void ClearCache();
    // Keeps every sprite loaded now alive while the holder lives (a scene change's handover).
    static std::shared_ptr<void> HoldLoaded();
    // Drops every sprite's textures (the display calls it before its renderer goes); they are made
    // again on the next draw.
    static void ReleaseAllTextures();

    // Design size in pixels (an SVG's own width and height).
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::string& Name() const { return _name; }
    float WorldWidth() const { return _width / PIXELS_PER_UNIT; }
    float WorldHeight() const { return _height / PIXELS_PER_UNIT; }
    bool IsVector() const { return !_svg.empty(); }

    // The texture to draw at about this many screen pixels; nullptr when none can be made.
    SDL_Texture* TextureFor(float pixelWidth, float pixelHeight, Material material = Material::Normal);
    SDL_Texture* Texture() { return TextureFor(static_cast<float>(_width), static_cast<float>(_height)); }
    int RasterWidth() const { return _rasterWidth; }

private:
    Sprite();
    void Rasterise(int width, int height);
    // The SVG's raster at this size (0 × 0: its own), from the cache or made and cached; nullptr
    // with a log line when it cannot be made. `kept` says whether the cache holds it now.
    SDL_Surface* RasterFor(int width, int height, bool& kept) const;
    // The current raster's pixels, read back from the cache if they were let go.
    bool HavePixels();
    void SetSurface(SDL_Surface* surface);
    void DropTextures();

    std::string _name;
    std::vector<char> _svg;  // vector source, empty for bitmaps
    uint64_t _svgHash = 0;   // its key in the raster cache
    int _width = 0;
    int _height = 0;
    int _rasterWidth = 0;
    int _rasterHeight = 0;
    int _askedWidth = 0;      // the size the raster was asked for (0 × 0: the SVG's own)
    int _askedHeight = 0;
    bool _rasterKept = false;  // the raster cache holds the current raster
    SDL_Surface* _surface = nullptr;  // the current raster, source of the material variants
    std::array<SDL_Texture*, 3> _textures{};
};

}  // namespace engine
