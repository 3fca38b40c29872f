#pragma once
// A line of UTF-8 text drawn in the world, centred on its transform. The rendered texture is
// cached: a label whose text, size and screen scale do not change costs nothing per frame.

#include <string>

#include "engine/core/math.h"
#include "engine/core/opacity.h"
#include "engine/render/renderable.h"

struct SDL_Texture;

namespace engine {

class TextLabel : public Renderable, public IOpacity {
public:
    ENGINE_COMPONENT(TextLabel)
    TextLabel() = default;
    TextLabel(const TextLabel& other);
    ~TextLabel() override;

    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    // Height of a line in world units.
    float fontSize = 0.45f;
    Color color = Color::White();

    float Opacity() const override { return color.a; }
    void SetOpacity(float alpha) override { color.a = alpha; }
    void Draw(const Camera& camera) override;

private:
    void Rebuild(int pixelSize);

    std::string _text;
    SDL_Texture* _texture = nullptr;  // owned, never shared with a copy
    int _texturePixelSize = 0;
    int _textureWidth = 0;
    int _textureHeight = 0;
    bool _dirty = true;
};

}  // namespace engine
