/*
 * Tracks a press on a button, shrinks and restores its scale, and runs the click handlers. The
 * scale tweens use unscaled time, so the press still shows when game time is slowed or stopped.
 */
#include "engine/ui/button.h"

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/opacity_group.h"

namespace engine {

void Button::AddListener(std::function<void()> onClick) { _onClick.push_back(std::move(onClick)); }
void Button::RemoveAllListeners() { _onClick.clear(); }

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // The walk starts at the button's own object, and one blocking group at any level is enough to
    // refuse.
    for (const Transform* t = GetTransform(); t; t = t->Parent())
        if (auto* group = t->GetGameObject()->GetComponent<OpacityGroup>(); group && !group->interactable) return false;
    return true;
}

void Button::Click() {
    if (!IsInteractable()) return;
    const auto handlers = _onClick;  // a handler may change the list
    for (const auto& handler : handlers) handler();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    if (pressedLook) {
        Tweens::Kill(GetTransform());
        Tweens::Scale(GetTransform(), Vec3{PRESSED_SCALE, PRESSED_SCALE, 1}, PRESS_TIME).SetUpdate(true);
    }
}

void Button::OnPointerUp(const PointerEventData&) {
    // Tests the press and not IsInteractable, so a button switched off while held still returns to
    // full size.
    if (!_pressed) return;
    _pressed = false;
    if (pressedLook) {
        Tweens::Kill(GetTransform());
        Tweens::Scale(GetTransform(), Vec3::One(), PRESS_TIME).SetUpdate(true);
    }
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnDisable() {
    if (_pressed && pressedLook) GetTransform()->SetLocalScale(Vec3::One());
    // With the flag cleared, a pointer release that comes later returns at once.
    _pressed = false;
}

}  // namespace engine
