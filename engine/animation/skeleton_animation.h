#pragma once
// SkeletonAnimation: a skeleton in the world. Each part that names a sprite gets a SpriteRenderer,
// drawn at `sortingOrder` plus the part's drawing order.

#include <memory>
#include <string>

#include "engine/animation/skeleton_runtime_base.h"

namespace engine {

class SkeletonAnimation : public SkeletonRuntimeBase {
public:
    ENGINE_COMPONENT(SkeletonAnimation)
    SkeletonAnimation() = default;
    explicit SkeletonAnimation(std::string path) : SkeletonRuntimeBase(std::move(path)) {}

    // Base sorting order of the parts; read when the parts are built.
    int sortingOrder = 0;

protected:
    IOpacity* CreatePartVisual(GameObject& part, std::shared_ptr<Sprite> sprite, int order) override;
};

}  // namespace engine
