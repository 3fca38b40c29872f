/*
 * Draws the label by turning its world line height into a pixel size and asking its text texture
 * for that size.
 */
#include "engine/render/text_label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_utils.h"

namespace engine {

void TextLabel::Draw(const Camera& camera) {
    if (Text().empty() || color.a <= 0) return;
    const Vec3 scale = GetTransform()->LossyScale();
    // 0.45 at scale 1 and 100 pixels per unit gives 45; tiny labels stop at 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * std::fabs(scale.y) * camera.PixelsPerUnit())));
    SDL_Texture* texture = _text.Get(pixelSize);
    if (!texture) return;
    const Vec3 centre = camera.WorldToScreenPoint(GetTransform()->Position());
    // Width and height are read after Get, which sets them.
    DrawTexture(texture, centre.XY(), static_cast<float>(_text.Width()), static_cast<float>(_text.Height()),
                -GetTransform()->Rotation(), color);
}

}  // namespace engine
