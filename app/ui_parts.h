#pragma once
// Small builders for interface parts made in code (the HUD, the dialog templates): a centred
// rectangle, an image, a shadowed text, a skeleton and a caption riding on one of its parts.

#include <string>
#include <utility>

#include "engine/core/math.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class GameObject;
class Image;
class SkeletonGraphic;
class Transform;
}  // namespace engine

namespace game_app::ui {

// The interface's shared colours: captions, gold amounts and titles, cream labels on dark and red
// cards, and the ink printed on the envelope's gold.
inline const engine::Color CAPTION = engine::Color::Hex(0xB9BEE8);
inline const engine::Color GOLD = engine::Color::Hex(0xFFD36A);
inline const engine::Color CREAM = engine::Color::Hex(0xFFE7B0);
inline const engine::Color ENVELOPE_INK = engine::Color::Hex(0xA3231B);

// A rectangle of `size` centred on its parent's centre, `at` away from it.
engine::RectTransform* Node(const std::string& name, engine::Transform* parent, engine::Vec2 at, engine::Vec2 size);
// An image of the sprite at `path` (no touches unless asked).
engine::Image* AddImage(engine::RectTransform* rect, const char* sprite, bool catchesTouches = false);

// A shadowed text in `rect`, aligned to its left edge.
engine::Label* AddLeftText(engine::RectTransform* rect, std::string text, float size, engine::Color color);
// Stretches a dialog's root over the screen and dims it; it takes the touches meant for what is behind.
void AddDimmedScreen(engine::GameObject& root);

template <class T = engine::Label>
T* AddText(engine::RectTransform* rect, std::string text, float size, engine::Color color = engine::Color::White()) {
    auto* label = rect->GetGameObject()->AddComponent<T>();
    label->SetText(std::move(text));
    label->fontSize = size;
    label->color = color;
    label->shadow = true;
    return label;
}

// A skeleton built at once (its object is active), so that a caption can ride on one of its parts.
engine::SkeletonGraphic* AddSkeleton(const std::string& name, engine::Transform* parent, engine::Vec2 at,
                                     const char* path);
// A button of `size` at `at` drawn with `sprite`, its text centred on it (nothing when `text` is empty).
engine::RectTransform* AddLabelledButton(const char* name, engine::Transform* parent, engine::Vec2 at,
                                         engine::Vec2 size, const char* sprite, const char* text, float fontSize,
                                         engine::Color color = engine::Color::White());
// A dialog's frame: the root stretched over the screen and dimmed (it takes the touches meant for
// what is behind), the card of `size` with `sprite` at `at`, its title in the header band and the
// close cross at its top right; the pop animation opens and closes the card.
engine::RectTransform* BuildDialogCard(engine::GameObject& root, const char* sprite, engine::Vec2 size,
                                       const char* title, engine::Vec2 at = {0, 0});

// A caption on a skeleton part; part units are world units (100 canvas units).
void AddCaption(engine::SkeletonGraphic* skeleton, const char* part, std::string text, engine::Vec2 size,
                float fontSize);

}  // namespace game_app::ui
