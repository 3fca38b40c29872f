#pragma once
// A line of UTF-8 text (Chinese included) in a rectangle of the user interface, aligned in it.
// The rendered text is cached: a label whose text does not change costs nothing per frame.

#include <string>

#include "engine/render/text_texture.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Label : public Graphic {
public:
    ENGINE_COMPONENT(Label)
    Label() { raycastTarget = false; }

    const std::string& Text() const { return _text.Text(); }
    void SetText(std::string text) { _text.SetText(std::move(text)); }
    float fontSize = 36;  // canvas units
    TextAlign alignment = TextAlign::Center;
    bool shadow = false;  // a soft dark shadow under the text, for contrast
    Color shadowColor = Color{0, 0, 0, 0.35f};

    void DrawGraphic(const UiDrawContext& context) override;

protected:
    // Where the text lands on screen and its texture; false when there is nothing to draw.
    bool Layout(const UiDrawContext& context, SDL_Texture*& texture, float& x, float& y, float& w, float& h);
    TextTexture _text;
};

}  // namespace engine
