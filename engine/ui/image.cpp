/*
 * Draws a sprite, or a plain tinted box without one, into the rectangle's place on screen.
 * DrawGraphic fades the colour and leaves early when nothing would show. Otherwise it fits the box
 * to the sprite's shape if asked, and gets the texture for that final size.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/render/draw_utils.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Image::SetNativeSize() {
    RectTransform* rect = Rect();
    if (!sprite || !rect) return;
    // Equal anchors take no share of the parent's size, so the size delta alone becomes the size.
    rect->SetAnchors(rect->AnchorMin(), rect->AnchorMin());
    rect->SetSizeDelta({static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())});
}

void Image::DrawGraphic(const UiDrawContext& context) {
    Color tint = color;
    tint.a *= context.alpha;
    if (tint.a <= 0) return;
    ScreenBox box = BoxOnScreen(*context.canvas);
    if (box.w < 0.5f || box.h < 0.5f) return;
    if (!sprite) {
        FillRect(box.x, box.y, box.w, box.h, tint);
        return;
    }
    if (preserveAspect && sprite->Height() > 0) {
        const float aspect = static_cast<float>(sprite->Width()) / sprite->Height();
        // A square sprite in a 200 by 100 box gets w = min(200, 100) = 100 and h = 100, centred 50
        // in from the left.
        const float w = std::min(box.w, box.h * aspect), h = w / aspect;
        box = {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h, box.angle};
    }
    SDL_Texture* texture = sprite->TextureFor(box.w, box.h, material);
    if (!texture) return;
    if (type == ImageType::Filled && fillAmount < 1) {
        DrawTextureRadial(texture, box.x, box.y, box.w, box.h, fillAmount, fillClockwise, tint);
        return;
    }
    DrawTexture(texture, {box.x + box.w / 2, box.y + box.h / 2}, box.w, box.h, box.angle, tint);
}

}  // namespace engine
