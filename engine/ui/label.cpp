/*
 * Draws text at its texture's own pixel size, so that it is not stretched to the box. Layout works
 * out the pixel size, fetches the texture and aligns it. DrawGraphic then draws that one texture
 * once, or twice with a shadow.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/draw_utils.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Label::Layout(const UiDrawContext& context, SDL_Texture*& texture, float& x, float& y, float& w, float& h) {
    if (Text().empty()) return false;
    const ScreenBox box = BoxOnScreen(*context.canvas);
    // Pixels per canvas unit on screen, from the rectangle's own scale.
    RectTransform* rect = Rect();
    const float rectHeight = rect ? rect->Size().y : 0;
    // A rectangle 50 units high that covers 100 pixels gives 2 pixels per unit, so a font size of
    // 36 asks for 72. One without height has no ratio and uses the canvas scale.
    const float pixelsPerUnit = rectHeight > 0 ? box.h / rectHeight : context.canvas->scaleFactor;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    texture = _text.Get(pixelSize);
    if (!texture) return false;
    w = static_cast<float>(_text.Width());
    h = static_cast<float>(_text.Height());
    y = box.y + (box.h - h) / 2;
    switch (alignment) {
        case TextAlign::Left: x = box.x; break;
        case TextAlign::Right: x = box.x + box.w - w; break;
        case TextAlign::Center: x = box.x + (box.w - w) / 2; break;
    }
    return true;
}

void Label::DrawGraphic(const UiDrawContext& context) {
    Color tint = color;
    tint.a *= context.alpha;
    if (tint.a <= 0) return;
    SDL_Texture* texture = nullptr;
    float x = 0, y = 0, w = 0, h = 0;
    if (!Layout(context, texture, x, y, w, h)) return;
    if (shadow) {
        Color s = shadowColor;
        // The shadow fades with the text: 0.35 at half opacity becomes 0.175.
        s.a *= tint.a;
        const float offset = std::max(1.0f, h * 0.05f);
        DrawTexture(texture, {x + w / 2 + offset * 0.5f, y + h / 2 + offset}, w, h, 0, s);
    }
    DrawTexture(texture, {x + w / 2, y + h / 2}, w, h, 0, tint);
}

}  // namespace engine
