#pragma once
// A sprite (or a plain colour without one) stretched over the rectangle; optionally filled radially.

#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };

class Image : public Graphic {
public:
    ENGINE_COMPONENT(Image)

    std::shared_ptr<Sprite> sprite;
    Material material = Material::Normal;
    ImageType type = ImageType::Simple;
    // Filled images: the part of a full turn shown, clockwise from 12 o'clock unless told otherwise.
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's design pixels.
    void SetNativeSize();
    void DrawGraphic(const UiDrawContext& context) override;
};

}  // namespace engine
