/*
 * Builds a skeleton's parts as rectangles with images under one scaled root. CreatePartObject
 * finds or makes the rectangle, and CreatePartVisual gives it an image and a size. PlaceByOrder
 * then slots it among its siblings, using the orders recorded in _orders for earlier parts.
 */
#include "engine/ui/skeleton_graphic.h"

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {
constexpr const char* ROOT_NAME = "SkeletonRoot";
}

RectTransform* SkeletonGraphic::Root() {
    if (Transform* existing = GetTransform()->Find(ROOT_NAME))
        if (auto* rect = dynamic_cast<RectTransform*>(existing)) return rect;
    RectTransform* root = RectTransform::Create(ROOT_NAME, GetTransform());
    // With no size, all anchors in the root fall on its pivot, so a part's anchored position
    // equals its local position.
    root->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 0});
    root->SetLocalScale({CANVAS_UNITS_PER_UNIT, CANVAS_UNITS_PER_UNIT, 1});
    return root;
}

Transform* SkeletonGraphic::CreatePartObject(const std::string& name, Transform* parent) {
    // Top-level parts live under the scaled root; a clone already has them there.
    if (parent == GetTransform()) {
        parent = Root();
        if (Transform* existing = parent->Find(name)) return existing;
    }
    RectTransform* part = RectTransform::Create(name, parent);
    part->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 0});
    return part;
}

void SkeletonGraphic::PlaceByOrder(Transform* part, int order) {
    // After the last sibling whose order is not higher; siblings without a sprite keep their places.
    int index = part->GetSiblingIndex();
    for (const PartOrder& other : _orders) {
        Transform* t = other.part.Get();
        if (!t || t == part || t->Parent() != part->Parent()) continue;
        // With siblings of orders 1, 3 and 5, a new part of order 2 at index 3 moves to index 1.
        // Equal orders do not count as higher, so the later part stays behind them in the list.
        if (other.order > order && t->GetSiblingIndex() < index) index = t->GetSiblingIndex();
    }
    part->SetSiblingIndex(index);
    _orders.push_back({part, order});
}

IOpacity* SkeletonGraphic::CreatePartVisual(GameObject& part, std::shared_ptr<Sprite> sprite, int order) {
    auto* image = part.AddComponent<Image>();
    image->raycastTarget = false;
    if (sprite)
        if (auto* rect = dynamic_cast<RectTransform*>(part.GetTransform()))
            rect->SetSizeDelta({sprite->Width() / CANVAS_UNITS_PER_UNIT, sprite->Height() / CANVAS_UNITS_PER_UNIT});
    image->sprite = std::move(sprite);
    PlaceByOrder(part.GetTransform(), order);
    return image;
}

}  // namespace engine
