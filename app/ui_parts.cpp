#include "app/ui_parts.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/skeleton_graphic.h"

namespace game_app::ui {
using namespace engine;

RectTransform* Node(const std::string& name, Transform* parent, Vec2 at, Vec2 size) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    return rect;
}

Image* AddImage(RectTransform* rect, const char* sprite, bool catchesTouches) {
    auto* image = rect->GetGameObject()->AddComponent<Image>();
    if (sprite) image->sprite = Sprite::Load(sprite);
    image->raycastTarget = catchesTouches;
    return image;
}

SkeletonGraphic* AddSkeleton(const std::string& name, Transform* parent, Vec2 at, const char* path) {
    RectTransform* rect = Node(name, parent, at, {0, 0});
    return rect->GetGameObject()->AddComponent<SkeletonGraphic>(path);
}

void AddCaption(SkeletonGraphic* skeleton, const char* part, std::string text, Vec2 size, float fontSize) {
    Transform* holder = skeleton->FindPart(part);
    if (!holder) holder = skeleton->GetTransform();
    AddText(Node("Text", holder, {0, 0.04f}, size), std::move(text), fontSize);
}

}  // namespace game_app::ui
