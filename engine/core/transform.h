#pragma once
// Position, rotation (about z, degrees, counter-clockwise) and scale in a hierarchy. Every GameObject
// has exactly one Transform, its first component.
// World position = parent's world position + parent's world rotation applied to
// (parent's world scale × local position). The world values are kept and worked out again only after
// a local value of this transform or of one above it has changed.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class RectTransform;

class Transform : public Component {
public:
    ENGINE_COMPONENT(Transform)
    Transform() = default;
    // A copy keeps position and scale, not parent or children.
    Transform(const Transform& other);

    Vec3 LocalPosition() const { return _localPosition; }
    // Virtual so that layout transforms (user interface) keep their anchored position in step.
    virtual void SetLocalPosition(Vec3 p) {
        if (p == _localPosition) return;
        _localPosition = p;
        MarkWorldStale();
    }
    Vec3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) {
        if (s == _localScale) return;
        _localScale = s;
        MarkWorldStale();
    }

    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) {
        if (degrees == _localRotation) return;
        _localRotation = degrees;
        MarkWorldStale();
    }
    // Rotation in world space: the sum of the rotations up the hierarchy.
    float Rotation() const;
    void SetRotation(float worldDegrees);

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    // The scale in world space (product of the scales up the hierarchy).
    Vec3 LossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return _parent; }
    // This transform as a layout transform, or nullptr: what dynamic_cast would give, for the layout's walk
    // up its parents, which asks at every level on every change.
    virtual const RectTransform* AsRect() const { return nullptr; }
    RectTransform* AsRect() { return const_cast<RectTransform*>(static_cast<const Transform*>(this)->AsRect()); }
    // Moves under `parent` (nullptr: a root of the object's scene), as the last child. With
    // worldPositionStays the world position, rotation and scale are kept, else the local ones.
    // Refuses cycles.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    bool IsChildOf(const Transform* ancestor) const;

    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name or by path "A/B/C" (inactive ones included), or nullptr.
    Transform* Find(std::string_view path) const;

protected:
    // Called after the parent changed (layout transforms re-anchor themselves).
    virtual void OnParentChanged() {}
    // After any change to a local value: this transform's world values, and those of everything
    // below it, are worked out again when next asked for. (A stale transform's descendants are all
    // stale, since working out a transform works out its parents first.)
    void MarkWorldStale() {
        if (!_worldStale) MarkSubtreeStale();
    }
    Vec3 _localPosition;

private:
    friend class World;
    friend class GameObject;
    std::vector<Transform*>& SiblingList();
    void MarkSubtreeStale();
    // Works out the world values from the parent's (and theirs first), when stale.
    void RefreshWorld() const;

    Vec3 _localScale = Vec3::One();
    float _localRotation = 0;
    Transform* _parent = nullptr;  // parent and children are maintained together and die together
    std::vector<Transform*> _children;
    mutable Vec3 _worldPosition;
    mutable Vec3 _worldScale = Vec3::One();
    mutable float _worldRotation = 0;
    mutable bool _worldStale = true;
};

}  // namespace engine
