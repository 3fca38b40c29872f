/*
 * Turns a press or drag into a value from 0 to 1 and shows it through the fill's anchors. Pointer
 * events go through OnDrag, which finds the point in the slider's own space, and on to SetValue,
 * which clamps it.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Slider::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    const bool changed = value != _value;
    _value = value;
    UpdateFill();
    if (changed && onValueChanged) onValueChanged(_value);
}

void Slider::UpdateFill() {
    if (RectTransform* fill = fillRect.Get()) fill->SetAnchors({0, fill->AnchorMin().y}, {_value, fill->AnchorMax().y});
}

void Slider::OnPointerDown(const PointerEventData& e) { OnDrag(e); }

void Slider::OnDrag(const PointerEventData& e) {
    if (!interactable) return;
    auto* rect = dynamic_cast<RectTransform*>(GetTransform());
    Canvas* canvas = GetGameObject()->GetComponentInParent<Canvas>();
    if (!rect || !canvas) return;
    const Vec3 local = rect->InverseTransformPoint(canvas->ScreenToWorld(e.position));
    const engine::Rect r = rect->LocalRect();
    // With r from -100 to 100, a local x of 50 gives 150 / 200 = 0.75.
    if (r.Width() > 0) SetValue((local.x - r.xMin) / r.Width());
}

}  // namespace engine
