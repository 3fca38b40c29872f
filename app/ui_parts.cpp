/*
 * Small building blocks for UI made in code: they create nodes, put components on them and mostly
 * hand the result back for further setup, the larger ones being composed of the smaller. Node
 * gives a part its place, AddImage decides whether it takes touches, and BuildDialogCard joins the
 * helpers into a complete dialog frame.
 */
#include "app/ui_parts.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/dialog_pop_animation.h"

namespace game_app::ui {
using namespace engine;

RectTransform* Node(const std::string& name, Transform* parent, Vec2 at, Vec2 size) {
    RectTransform* rect = RectTransform::Create(name, parent);
    // Anchors and pivot are all in the middle, so `at` runs from the parent's centre to the node's
    // own: {0, 40} sits 40 units above the middle, whatever the two sizes.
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
    // Without that part the caption goes on the skeleton's own node: still shown, but not moving
    // with a part.
    if (!holder) holder = skeleton->GetTransform();
    AddText(Node("Text", holder, {0, 0.04f}, size), std::move(text), fontSize);
}

RectTransform* AddLabelledButton(const char* name, Transform* parent, Vec2 at, Vec2 size, const char* sprite,
                                 const char* text, float fontSize, Color color) {
    RectTransform* button = Node(name, parent, at, size);
    AddImage(button, sprite, true);
    button->GetGameObject()->AddComponent<Button>();
    if (text && *text) AddText(Node("Label", button, {0, 3}, {size.x - 10, fontSize + 10}), text, fontSize, color);
    return button;
}

Label* AddLeftText(RectTransform* rect, std::string text, float size, Color color) {
    Label* label = AddText(rect, std::move(text), size, color);
    label->alignment = TextAlign::Left;
    return label;
}

void AddDimmedScreen(GameObject& root) {
    constexpr float DIM_ALPHA = 0.6f;  // the screen behind a dialog, dimmed to black at 60 %
    auto* rootRect = dynamic_cast<RectTransform*>(root.GetTransform());
    // A root that is no RectTransform gets no dimming, and so nothing that holds back touches
    // beside the card.
    if (!rootRect) return;
    rootRect->Fill();
    AddImage(rootRect, nullptr, true)->color = Color{0, 0, 0, DIM_ALPHA};
}

RectTransform* BuildDialogCard(GameObject& root, const char* sprite, Vec2 size, const char* title, Vec2 at) {
    AddDimmedScreen(root);
    RectTransform* card = Node("Card", root.GetTransform(), at, size);
    AddImage(card, sprite, true);
    AddText(Node("Title", card, {0, size.y / 2 - 58}, {500, 70}), title, 44);
    // On a 620 x 860 card the close button is centred at {264, 374}, its right edge 14 units
    // inside the card.
    AddLabelledButton("Close", card, {size.x / 2 - 46, size.y / 2 - 56}, {64, 64}, "sprites/dialog_close.svg", "",
                      10);
    VexFramework::DialogPopAnimation::Install(root, card);
    return card;
}

}  // namespace game_app::ui
