#pragma once
// A value from 0 to 1 shown by a fill rectangle (its right anchor follows the value); when
// interactable, pressing or dragging along it sets the value.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_events.h"

namespace engine {

class RectTransform;

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    ENGINE_COMPONENT(Slider)

    Ref<RectTransform> fillRect;
    bool interactable = false;
    std::function<void(float)> onValueChanged;

    float Value() const { return _value; }
    // Clamped to 0..1; the fill follows at once; the handler runs when the value changed.
    void SetValue(float value);

    void OnHandlesReissued(const HandleRemap& remap) override { remap(fillRect); }
    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override { OnDrag(e); }
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override {}

private:
    void UpdateFill();
    float _value = 0;
};

}  // namespace engine
