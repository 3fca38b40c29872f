#pragma once
// One rendered line of UTF-8 text, white, as a texture that is tinted when drawn. It is made again
// only when the text or the pixel size changes, so steady text costs nothing per frame.

#include <string>

struct SDL_Texture;

namespace engine {

class TextTexture {
public:
    TextTexture() = default;
    // A copy starts without a texture (textures are never shared).
    TextTexture(const TextTexture& other) : _text(other._text) {}
    TextTexture& operator=(const TextTexture&) = delete;
    ~TextTexture();

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    // The texture for this pixel size (nullptr for empty text or without a font); made on demand.
    SDL_Texture* Get(int pixelSize);
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Width in pixels the text would take at a size (for layout), without drawing.
    static int Measure(const std::string& text, int pixelSize);

private:
    void Release();

    std::string _text;
    SDL_Texture* _texture = nullptr;
    int _pixelSize = 0;
    int _width = 0;
    int _height = 0;
    bool _dirty = true;
};

}  // namespace engine
