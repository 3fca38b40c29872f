#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::Rect() const {
    Transform* t = GetTransform();
    return t ? t->AsRect() : nullptr;
}

Graphic::ScreenBox Graphic::BoxOnScreen(const Canvas& canvas) const {
    RectTransform* rect = Rect();
    if (!rect) return {0, 0, 0, 0, 0};
    const auto c = rect->WorldCorners();  // bl, tl, tr, br
    const Vec2 bl = canvas.WorldToScreen(c[0]), tl = canvas.WorldToScreen(c[1]), tr = canvas.WorldToScreen(c[2]);
    const float w = (tr - tl).Length();
    const float h = (bl - tl).Length();
    const Vec2 centre = canvas.WorldToScreen((c[0] + c[2]) * 0.5f);
    // Screen y runs down, so a counter-clockwise turn in the canvas is clockwise on screen.
    const float angle = -rect->Rotation();
    return {centre.x - w / 2, centre.y - h / 2, w, h, angle};
}

}  // namespace engine
