#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float ScrollView::ScrollRange() const {
    auto* view = dynamic_cast<RectTransform*>(GetTransform());
    RectTransform* c = content.Get();
    if (!view || !c) return 0;
    return std::max(0.0f, c->Size().x - view->Size().x);
}

float ScrollView::NormalizedPosition() const {
    const float range = ScrollRange();
    RectTransform* c = content.Get();
    if (range <= 0 || !c) return 0;
    return std::clamp(-c->AnchoredPosition().x / range, 0.0f, 1.0f);
}

void ScrollView::MoveContentTo(float x) {
    RectTransform* c = content.Get();
    if (!c) return;
    const float range = ScrollRange();
    x = std::clamp(x, -range, 0.0f);
    if (x == c->AnchoredPosition().x) return;
    c->SetAnchoredPosition({x, c->AnchoredPosition().y});
    if (onValueChanged) onValueChanged(NormalizedPosition());
}

void ScrollView::SetNormalizedPosition(float position) {
    _velocity = 0;
    MoveContentTo(-std::clamp(position, 0.0f, 1.0f) * ScrollRange());
}

float ScrollView::UnitsPerPixel() const {
    auto* view = dynamic_cast<RectTransform*>(GetTransform());
    Canvas* canvas = GetGameObject()->GetComponentInParent<Canvas>();
    if (!view || !canvas) return 1;
    const auto corners = view->WorldCorners();
    const float pixels = (canvas->WorldToScreen(corners[3]) - canvas->WorldToScreen(corners[0])).Length();
    return pixels > 0 ? view->Size().x / pixels : 1;
}

void ScrollView::OnBeginDrag(const PointerEventData&) {
    _dragging = true;
    _velocity = 0;
    const auto handlers = onBeginDrag;
    for (const auto& h : handlers) h();
}

void ScrollView::OnDrag(const PointerEventData& e) {
    RectTransform* c = content.Get();
    if (!c) return;
    const float units = e.delta.x * UnitsPerPixel();
    MoveContentTo(c->AnchoredPosition().x + units);
    const float dt = Time::UnscaledDeltaTime();
    if (dt > 0) _velocity = 0.6f * _velocity + 0.4f * units / dt;  // smoothed, as fingers jitter
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    _dragging = false;
    if (!inertia) _velocity = 0;
    const auto handlers = onEndDrag;
    for (const auto& h : handlers) h();
}

void ScrollView::Update() {
    if (_dragging || _velocity == 0) return;
    RectTransform* c = content.Get();
    const float dt = Time::UnscaledDeltaTime();
    if (!c || dt <= 0) return;
    const float before = c->AnchoredPosition().x;
    MoveContentTo(before + _velocity * dt);
    _velocity *= std::pow(decelerationRate, dt);
    if (std::fabs(_velocity) < 1 || c->AnchoredPosition().x == before) _velocity = 0;
}

}  // namespace engine
