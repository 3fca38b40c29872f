#pragma once
// Base of everything a canvas draws: a coloured rectangle of a RectTransform that pointer hits can
// land on (raycastTarget).

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/opacity.h"

namespace engine {

class Canvas;
class RectTransform;

struct UiDrawContext {
    const Canvas* canvas;
    float alpha;  // product of the opacity groups above
};

class Graphic : public Component, public IOpacity {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    RectTransform* Rect() const;
    float Opacity() const override { return color.a; }
    void SetOpacity(float alpha) override { color.a = alpha; }

    virtual void DrawGraphic(const UiDrawContext& context) = 0;

protected:
    // The rectangle on screen: top-left x, y, width, height, and the clockwise angle.
    struct ScreenBox {
        float x, y, w, h, angle;
    };
    ScreenBox BoxOnScreen(const Canvas& canvas) const;
};

}  // namespace engine
