/*
 * Gives a skeleton part its visual: a SpriteRenderer added to the part's object and returned as
 * its opacity control.
 */
#include "engine/animation/skeleton_animation.h"

#include "engine/render/sprite_renderer.h"

namespace engine {

IOpacity* SkeletonAnimation::CreatePartVisual(GameObject& part, std::shared_ptr<Sprite> sprite, int order) {
    auto* renderer = part.AddComponent<SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->sortingOrder = sortingOrder + order;
    return renderer;
}

}  // namespace engine
