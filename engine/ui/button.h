#pragma once
// A clickable element: presses down to 0.94 while held, and calls its click handlers when a press
// is released over it (a drag in between cancels the click).

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/ui_events.h"

namespace engine {

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    ENGINE_COMPONENT(Button)

    static constexpr float PRESSED_SCALE = 0.94f;
    static constexpr float PRESS_TIME = 0.05f;

    bool interactable = true;
    bool pressedLook = true;

    // Handlers run in the order added; capture Refs, not raw pointers.
    void AddListener(std::function<void()> onClick);
    void RemoveAllListeners();
    // Runs the click handlers as a click would (the harness and keyboard shortcuts use it too).
    void Click();
    bool IsInteractable() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnDisable() override;

private:
    std::vector<std::function<void()>> _onClick;
    bool _pressed = false;
};

}  // namespace engine
