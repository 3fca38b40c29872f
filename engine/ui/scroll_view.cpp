/*
 * Scrolls by moving the content's anchored position along one axis. Drags, the wheel, inertia and
 * SetNormalizedPosition all go through ScrollTo, which clamps to the range and reports real
 * changes. A drag also builds up a velocity, which Update carries on after the release until it
 * fades or the content stops at an end.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ScrollView::Awake() {
    if (contentPath.empty()) return;
    Transform* found = GetTransform()->Find(contentPath);
    // A path that is set replaces any content assigned before, with null when nothing is found or
    // the object is not a rectangle.
    content = dynamic_cast<RectTransform*>(found);
    if (!content.Get()) Log::Warning("ScrollView " + GetGameObject()->Name() + ": no content at " + contentPath);
}

float ScrollView::ScrollRange() const {
    auto* view = dynamic_cast<RectTransform*>(GetTransform());
    RectTransform* c = content.Get();
    if (!view || !c) return 0;
    // Content 1000 high in a view 400 high can move 600.
    if (axis == Axis::Vertical) return std::max(0.0f, c->Size().y - view->Size().y);
    return std::max(0.0f, c->Size().x - view->Size().x);
}

float ScrollView::Scrolled() const {
    RectTransform* c = content.Get();
    if (!c) return 0;
    // Moving on shows what lies right of (content goes left) or below (content goes up) the view.
    return axis == Axis::Vertical ? c->AnchoredPosition().y : -c->AnchoredPosition().x;
}

float ScrollView::NormalizedPosition() const {
    const float range = ScrollRange();
    if (range <= 0 || !content.Get()) return 0;
    return std::clamp(Scrolled() / range, 0.0f, 1.0f);
}

void ScrollView::ScrollTo(float scrolled) {
    RectTransform* c = content.Get();
    if (!c) return;
    scrolled = std::clamp(scrolled, 0.0f, ScrollRange());
    // Compared after clamping, so pushing on against an end does not call the handler again.
    if (scrolled == Scrolled()) return;
    const Vec2 at = c->AnchoredPosition();
    c->SetAnchoredPosition(axis == Axis::Vertical ? Vec2{at.x, scrolled} : Vec2{-scrolled, at.y});
    if (onValueChanged) onValueChanged(NormalizedPosition());
}

void ScrollView::SetNormalizedPosition(float position) {
    _velocity = 0;
    ScrollTo(std::clamp(position, 0.0f, 1.0f) * ScrollRange());
}

float ScrollView::UnitsPerPixel() const {
    auto* view = dynamic_cast<RectTransform*>(GetTransform());
    Canvas* canvas = GetGameObject()->GetComponentInParent<Canvas>();
    if (!view || !canvas) return 1;
    const auto corners = view->WorldCorners();
    // Corners 3 and 0 are the bottom right and bottom left, so this is the view's width in pixels,
    // even when turned. A width of 800 units over 400 pixels gives 2 units per pixel.
    const float pixels = (canvas->WorldToScreen(corners[3]) - canvas->WorldToScreen(corners[0])).Length();
    return pixels > 0 ? view->Size().x / pixels : 1;
}

float ScrollView::Along(Vec2 screenDelta) const {
    // Screen y grows downwards: a finger moving up scrolls a list on.
    return axis == Axis::Vertical ? -screenDelta.y : -screenDelta.x;
}

void ScrollView::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
    _velocity = 0;
    // Running a copy lets a handler change the list without breaking this loop.
    const auto handlers = onBeginDrag;
    for (const auto& h : handlers) h();
}

void ScrollView::OnDrag(const PointerEventData& e) {
    if (!content.Get()) return;
    const float units = Along(e.delta) * UnitsPerPixel();
    ScrollTo(Scrolled() + units);
    const float dt = Time::UnscaledDeltaTime();
    // From rest, 10 units in 0.02 s is 500 per second and gives 0.4 * 500 = 200; the same move
    // again gives 120 + 200 = 320.
    if (dt > 0) _velocity = 0.6f * _velocity + 0.4f * units / dt;  // smoothed, as fingers jitter
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    if (!inertia) _velocity = 0;
    const auto handlers = onEndDrag;
    for (const auto& h : handlers) h();
}

void ScrollView::OnScroll(const PointerEventData& e) {
    if (_dragging || !content.Get()) return;
    // The wheel's delta is in notches; a notch towards the user scrolls on.
    _velocity = 0;
    // The delta is in notches, so wheelStep takes the place of UnitsPerPixel.
    ScrollTo(Scrolled() + Along(e.delta) * wheelStep);
}

void ScrollView::Update() {
    if (_dragging || _velocity == 0) return;
    const float dt = Time::UnscaledDeltaTime();
    if (!content.Get() || dt <= 0) return;
    const float before = Scrolled();
    ScrollTo(before + _velocity * dt);
    // The power makes the slowdown independent of frame rate: two steps of half a second multiply
    // to the same 0.135 as one full second.
    _velocity *= std::pow(decelerationRate, dt);
    // The decay alone would not reach zero, hence the cut-off below 1. An unchanged position means
    // that ScrollTo held the content at an end.
    if (std::fabs(_velocity) < 1 || Scrolled() == before) _velocity = 0;
}

}  // namespace engine
