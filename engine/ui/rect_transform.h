#pragma once
// The layout transform of user-interface objects: a rectangle placed by anchors in its parent's
// rectangle. Units are canvas units (design pixels at the reference resolution).
//
// The anchored position is the truth: when the parent's size changes (another screen), the local
// position follows the anchors. Setting the local or world position moves the anchored position.

#include <array>

#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    ENGINE_COMPONENT(RectTransform)
    const RectTransform* AsRect() const override { return this; }

    // Makes a user-interface object (its Transform is a RectTransform) under `parent`.
    static RectTransform* Create(std::string name, Transform* parent);

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 AnchoredPosition() const { return _anchoredPosition; }
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Anchors, pivot, position and size in one go.
    void Place(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
    // Stretch over the whole parent.
    void Fill();

    // Size of the rectangle in canvas units.
    Vec2 Size() const;
    // The rectangle in its own local space (origin at the pivot).
    Rect LocalRect() const;
    // Corners in world space: bottom left, top left, top right, bottom right.
    std::array<Vec3, 4> WorldCorners() const;
    // Axis-aligned world rectangle of the corners.
    Rect WorldRect() const;

    void SetLocalPosition(Vec3 p) override;
    // Re-anchors this rectangle and its layout children (after a parent's size changed).
    void Relayout();
    // Used by the canvas for its root: a fixed size instead of anchors.
    void SetRootSize(Vec2 size);

protected:
    void OnParentChanged() override { Relayout(); }

private:
    Vec2 AnchorReference() const;
    Rect ParentRect() const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition;
    Vec2 _sizeDelta{100, 100};
    bool _isRoot = false;
    Vec2 _rootSize;
};

}  // namespace engine
