#pragma once
// A scroll view: its own rectangle is the viewport (children are clipped to it), and dragging or the
// mouse wheel moves the content between its two ends, with inertia. Horizontal content is anchored at
// its left edge, vertical content at its top edge.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_events.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public IDragHandler, public IScrollHandler {
public:
    ENGINE_COMPONENT(ScrollView)

    enum class Axis { Horizontal, Vertical };

    Ref<RectTransform> content;
    // Where the content is below the view; when set, the view finds it there as it wakes, so that a
    // clone of a template scrolls its own content and not the template's.
    std::string contentPath;
    Axis axis = Axis::Horizontal;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed left after one second
    bool clipContent = true;
    float wheelStep = 90;  // canvas units per notch of the mouse wheel

    std::vector<std::function<void()>> onBeginDrag;
    std::vector<std::function<void()>> onEndDrag;
    std::function<void(float)> onValueChanged;

    // 0: the content's start (left or top) shows; 1: its end. 0 when the content fits.
    float NormalizedPosition() const;
    void SetNormalizedPosition(float position);
    // How far the content can move, in canvas units (0 when it fits).
    float ScrollRange() const;
    bool IsDragging() const { return _dragging; }
    void StopMovement() { _velocity = 0; }
    float Velocity() const { return _velocity; }

    void OnHandlesReissued(const HandleRemap& remap) override { remap(content); }
    void Awake() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void Update() override;

private:
    // The distance scrolled from the start, in canvas units: 0 … ScrollRange().
    float Scrolled() const;
    void ScrollTo(float scrolled);
    float UnitsPerPixel() const;
    // The pointer's movement along the axis, in screen pixels, signed so that positive scrolls on.
    float Along(Vec2 screenDelta) const;

    bool _dragging = false;
    float _velocity = 0;  // canvas units per second, positive towards the end
};

}  // namespace engine
