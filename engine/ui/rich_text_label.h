#pragma once
// A label with a vertical colour gradient from a named preset (or colours of its own) and an
// overall opacity, for scores and cash amounts.

#include <string>
#include <string_view>

#include "engine/ui/label.h"

namespace engine {

struct GradientPreset {
    Color top;
    Color bottom;
};

class RichTextLabel : public Label {
public:
    ENGINE_COMPONENT(RichTextLabel)

    bool useGradient = false;
    GradientPreset gradient{Color::White(), Color::White()};
    // Opacity of the whole label, on top of the colour's own alpha.
    float alpha = 1;

    float Opacity() const override { return alpha; }
    void SetOpacity(float a) override { alpha = a; }
    // Known presets: "gold", "white", "red", "blue", "green". False (and no change) for others.
    bool SetGradientPreset(std::string_view name);
    static bool FindPreset(std::string_view name, GradientPreset& out);
    void DrawGraphic(const UiDrawContext& context) override;
};

}  // namespace engine
