#pragma once
// Draws a sprite centred on its transform, turned, scaled by the world scale, tinted, with a material.

#include <memory>

#include "engine/core/math.h"
#include "engine/core/opacity.h"
#include "engine/render/renderable.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderable, public IOpacity {
public:
    ENGINE_COMPONENT(SpriteRenderer)

    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    Material material = Material::Normal;

    float Opacity() const override { return color.a; }
    void SetOpacity(float alpha) override { color.a = alpha; }
    // The sprite's axis-aligned area in world units, or an empty rectangle without a sprite.
    Rect WorldBounds() const;
    void Draw(const Camera& camera) override;
};

}  // namespace engine
