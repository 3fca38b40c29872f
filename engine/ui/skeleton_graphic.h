#pragma once
// A skeletal animation in the user interface: its parts are layout rectangles with images, under a
// root that maps one skeleton unit to 100 canvas units (as 100 pixels make a world unit). Parts are
// drawn in hierarchy order.

#include "engine/animation/skeleton_runtime_base.h"
#include "engine/core/ref.h"

namespace engine {

class RectTransform;

class SkeletonGraphic : public SkeletonRuntimeBase {
public:
    ENGINE_COMPONENT(SkeletonGraphic)
    static constexpr float CANVAS_UNITS_PER_UNIT = 100;

    SkeletonGraphic() = default;
    explicit SkeletonGraphic(std::string path) : SkeletonRuntimeBase(std::move(path)) {}

protected:
    Transform* CreatePartObject(const std::string& name, Transform* parent) override;
    IOpacity* CreatePartVisual(GameObject& part, std::shared_ptr<Sprite> sprite, int order) override;

private:
    RectTransform* Root();
};

}  // namespace engine
