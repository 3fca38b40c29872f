/*
 * Draws a label's text with a vertical gradient, or leaves the drawing to Label when the gradient
 * is off. SetGradientPreset copies a named pair of colours and switches the gradient on.
 * DrawGraphic takes the texture and its place from Label's Layout, then draws the shadow first so
 * that the text covers it.
 */
#include "engine/ui/rich_text_label.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/draw_utils.h"

namespace engine {
namespace {
constexpr std::array<std::pair<std::string_view, GradientPreset>, 5> PRESETS{{
    {"gold", {Color::Hex(0xFFF3B0), Color::Hex(0xFFB020)}},
    {"white", {Color::Hex(0xFFFFFF), Color::Hex(0xD8DCF5)}},
    {"red", {Color::Hex(0xFF8A7A), Color::Hex(0xE8453C)}},
    {"blue", {Color::Hex(0x9CC4FF), Color::Hex(0x3A86FF)}},
    {"green", {Color::Hex(0x9BF2D0), Color::Hex(0x38D39F)}},
}};
}  // namespace

bool RichTextLabel::FindPreset(std::string_view name, GradientPreset& out) {
    for (const auto& [key, preset] : PRESETS)
        if (key == name) {
            out = preset;
            return true;
        }
    return false;
}

bool RichTextLabel::SetGradientPreset(std::string_view name) {
    // FindPreset writes to the gradient only on a match, so an unknown name leaves the current
    // look alone.
    if (!FindPreset(name, gradient)) {
        Log::Warning("rich text: no gradient preset '" + std::string(name) + "'");
        return false;
    }
    useGradient = true;
    return true;
}

void RichTextLabel::DrawGraphic(const UiDrawContext& context) {
    if (!useGradient) {
        UiDrawContext faded = context;
        // Only the extra opacity goes in here: Label multiplies by color.a itself, and adding it
        // would count it twice.
        faded.alpha *= alpha;
        Label::DrawGraphic(faded);
        return;
    }
    const float a = color.a * alpha * context.alpha;
    if (a <= 0) return;
    SDL_Texture* texture = nullptr;
    float x, y, w, h;
    if (!Layout(context, texture, x, y, w, h)) return;
    if (shadow) {
        Color s = shadowColor;
        s.a *= a;
        const float offset = std::max(1.0f, h * 0.05f);
        DrawTexture(texture, {x + w / 2 + offset * 0.5f, y + h / 2 + offset}, w, h, 0, s);
    }
    // White keeps the gradient as it is. Here a already includes color.a, so 0.5 there with both
    // other opacities at 1 halves each end's alpha once.
    auto tint = [&](Color c) { return Color{c.r * color.r, c.g * color.g, c.b * color.b, c.a * a}; };
    DrawTextureGradient(texture, x, y, w, h, tint(gradient.top), tint(gradient.bottom));
}

}  // namespace engine
