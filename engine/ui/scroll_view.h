#pragma once
// A horizontal scroll view: its own rectangle is the viewport (children are clipped to it), and
// dragging moves the content (anchored at its left edge) between its two ends, with inertia.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_events.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public IDragHandler {
public:
    ENGINE_COMPONENT(ScrollView)

    Ref<RectTransform> content;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    bool clipContent = true;

    std::vector<std::function<void()>> onBeginDrag;
    std::vector<std::function<void()>> onEndDrag;
    std::function<void(float)> onValueChanged;

    // 0: the content's left end shows; 1: its right end. 0 when the content fits.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);
    bool IsDragging() const { return _dragging; }
    void StopMovement() { _velocity = 0; }
    float Velocity() const { return _velocity; }

    void OnHandlesReissued(const HandleRemap& remap) override { remap(content); }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void Update() override;

private:
    float ScrollRange() const;
    float UnitsPerPixel() const;
    void MoveContentTo(float x);

    bool _dragging = false;
    float _velocity = 0;  // canvas units per second
};

}  // namespace engine
