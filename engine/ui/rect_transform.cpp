/*
 * Computes a rectangle's size and local position from its anchors, pivot, anchored position and
 * size delta. Setters store a value and call Relayout, which refreshes this position and then goes
 * down through the child rectangles. Sizes are not stored: Size asks the parent each time, up to
 * the root, whose size is fixed by SetRootSize.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <memory>

namespace engine {

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* object = GameObject::CreateWith(std::make_unique<RectTransform>(), std::move(name), parent);
    return static_cast<RectTransform*>(object->GetTransform());
}

// A value set as it already is changes no layout: nothing below is laid out again (the canvas sets
// its root's every frame).
void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, _anchorMax); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(_anchorMin, v); }
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    if (min == _anchorMin && max == _anchorMax) return;
    _anchorMin = min;
    _anchorMax = max;
    Relayout();
}
void RectTransform::SetPivot(Vec2 v) {
    if (v == _pivot) return;
    _pivot = v;
    Relayout();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    if (v == _anchoredPosition) return;
    _anchoredPosition = v;
    Relayout();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    if (v == _sizeDelta) return;
    _sizeDelta = v;
    Relayout();
}

// Stores all five values before a single Relayout, where separate setters could each walk the
// subtree. It has no check for equal values, so the walk runs on each call.
void RectTransform::Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _anchoredPosition = anchoredPosition;
    _sizeDelta = sizeDelta;
    Relayout();
}

void RectTransform::Fill() { Place({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}); }

void RectTransform::SetRootSize(Vec2 size) {
    _isRoot = true;
    // The root has no anchors to follow, so only its children are laid out again.
    if (size == _rootSize) return;
    _rootSize = size;
    for (Transform* child : Children())
        if (auto* rect = child->AsRect()) rect->Relayout();
}

Rect RectTransform::ParentRect() const {
    if (const Transform* parent = Parent())
        if (const RectTransform* rect = parent->AsRect()) return rect->LocalRect();
    return {};
}

Vec2 RectTransform::Size() const {
    if (_isRoot) return _rootSize;
    const Rect p = ParentRect();
    // Anchors 0 and 1 in a parent 400 wide with a delta of -20 give 380.
    return {p.Width() * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x,
            p.Height() * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    const Vec2 s = Size();
    return {-_pivot.x * s.x, -_pivot.y * s.y, (1 - _pivot.x) * s.x, (1 - _pivot.y) * s.y};
}

// The point in the parent's space where the pivot sits at anchored position zero. With anchors 0
// and 1, pivot 0.5 and a parent from -200 to 200, x is -200 + 400 * 0.5 = 0.
Vec2 RectTransform::AnchorReference() const {
    const Rect p = ParentRect();
    const float ax = _anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x;
    const float ay = _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y;
    return {p.xMin + p.Width() * ax, p.yMin + p.Height() * ay};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    if (p == _localPosition) return;
    _localPosition = p;
    MarkWorldStale();
    if (_isRoot) return;
    const Vec2 reference = AnchorReference();
    // The reverse of Relayout's sum, so that the next layout arrives at this same position.
    // Children stay as they are, since their layout depends on this rectangle's size and pivot,
    // not on its position.
    _anchoredPosition = {p.x - reference.x, p.y - reference.y};
}

void RectTransform::Relayout() {
    if (!_isRoot) {
        const Vec2 reference = AnchorReference();
        const Vec3 before = _localPosition;
        _localPosition.x = reference.x + _anchoredPosition.x;
        _localPosition.y = reference.y + _anchoredPosition.y;
        if (!(_localPosition == before)) MarkWorldStale();
    }
    // Needed even when this position stayed the same, because a new size or pivot moves the
    // children's anchors. A child that is not a rectangle ends the walk on its branch.
    for (Transform* child : Children())
        if (auto* rect = child->AsRect()) rect->Relayout();
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
    const Rect r = LocalRect();
    return {TransformPoint({r.xMin, r.yMin, 0}), TransformPoint({r.xMin, r.yMax, 0}),
            TransformPoint({r.xMax, r.yMax, 0}), TransformPoint({r.xMax, r.yMin, 0})};
}

Rect RectTransform::WorldRect() const {
    const auto c = WorldCorners();
    // Starting from a corner, not from zero, keeps the origin out of the bounds.
    Rect out{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vec3& p : c) {
        out.xMin = std::min(out.xMin, p.x);
        out.yMin = std::min(out.yMin, p.y);
        out.xMax = std::max(out.xMax, p.x);
        out.yMax = std::max(out.yMax, p.y);
    }
    return out;
}

}  // namespace engine
