#pragma once
// A line of UTF-8 text drawn in the world, centred on its transform.

#include <string>

#include "engine/core/math.h"
#include "engine/core/opacity.h"
#include "engine/render/renderable.h"
#include "engine/render/text_texture.h"

namespace engine {

class TextLabel : public Renderable, public IOpacity {
public:
    ENGINE_COMPONENT(TextLabel)

    const std::string& Text() const { return _text.Text(); }
    void SetText(std::string text) { _text.SetText(std::move(text)); }
    // Height of a line in world units.
    float fontSize = 0.45f;
    Color color = Color::White();

    float Opacity() const override { return color.a; }
    void SetOpacity(float alpha) override { color.a = alpha; }
    void Draw(const Camera& camera) override;

private:
    TextTexture _text;
};

}  // namespace engine
