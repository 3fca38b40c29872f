#pragma once
// A skeletal animation in the user interface: its parts are layout rectangles with images, under a
// root that maps one skeleton unit to 100 canvas units (as 100 pixels make a world unit). The
// interface draws in hierarchy order, so parts with a sprite are kept in drawing order among their
// siblings (a lower order first; equal orders as the asset lists them).

#include "engine/animation/skeleton_runtime_base.h"
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class RectTransform;

class SkeletonGraphic : public SkeletonRuntimeBase {
public:
    ENGINE_COMPONENT(SkeletonGraphic)
    static constexpr float CANVAS_UNITS_PER_UNIT = 100;

    SkeletonGraphic() = default;
    explicit SkeletonGraphic(std::string path) : SkeletonRuntimeBase(std::move(path)) {}
    SkeletonGraphic(const SkeletonGraphic& other) : SkeletonRuntimeBase(other) {}

    void OnHandlesReissued(const HandleRemap& remap) override {
        SkeletonRuntimeBase::OnHandlesReissued(remap);
        for (PartOrder& o : _orders) remap(o.part);
    }

protected:
    Transform* CreatePartObject(const std::string& name, Transform* parent) override;
    IOpacity* CreatePartVisual(GameObject& part, std::shared_ptr<Sprite> sprite, int order) override;

private:
    RectTransform* Root();
    void PlaceByOrder(Transform* part, int order);

    struct PartOrder {
        Ref<Transform> part;
        int order;
    };
    std::vector<PartOrder> _orders;  // parts of this skeleton with a sprite; a copy starts empty
};

}  // namespace engine
