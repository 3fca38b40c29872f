/*
 * Keeps the parent and child links and derives world values from local ones on demand. World-space
 * setters convert to local values and go through the local setters, which mark the subtree stale;
 * world getters refresh the parent chain first, then themselves. A root sits in one of the world's
 * per-scope root lists instead of a parent's child list, and SiblingList hides that difference
 * from the ordering methods. For a root, those methods need a current engine.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

// Turns x and y counter-clockwise and leaves z alone: (1, 0) by 90 degrees gives (0, 1). The zero
// case returns the input exactly, with no rounding.
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float c = std::cos(degrees * DEG_TO_RAD);
    const float s = std::sin(degrees * DEG_TO_RAD);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// The cached world values are not copied either; the copy starts stale and works them out on first
// read.
Transform::Transform(const Transform& other)
    : Component(other),
      _localPosition(other._localPosition),
      _localScale(other._localScale),
      _localRotation(other._localRotation) {}

void Transform::MarkSubtreeStale() {
    _worldStale = true;
    // A child that is already stale is skipped, because everything below it is stale too.
    for (Transform* child : _children)
        if (!child->_worldStale) child->MarkSubtreeStale();
}

void Transform::RefreshWorld() const {
    if (!_worldStale) return;
    if (_parent) {
        _parent->RefreshWorld();
        _worldRotation = _parent->_worldRotation + _localRotation;
        _worldScale = _localScale.Scaled(_parent->_worldScale);
        // Scale, then rotate, then move: under a parent at (10, 0) with scale 2 and rotation 90,
        // local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
        _worldPosition = _parent->_worldPosition + Rotate(_localPosition.Scaled(_parent->_worldScale), _parent->_worldRotation);
    } else {
        _worldRotation = _localRotation;
        _worldScale = _localScale;
        _worldPosition = _localPosition;
    }
    _worldStale = false;
}

float Transform::Rotation() const {
    RefreshWorld();
    return _worldRotation;
}

void Transform::SetRotation(float worldDegrees) {
    // Under a parent turned 30 degrees, a world rotation of 90 is stored as a local 60.
    SetLocalRotation(worldDegrees - (_parent ? _parent->Rotation() : 0.0f));
}

Vec3 Transform::LossyScale() const {
    RefreshWorld();
    return _worldScale;
}

Vec3 Transform::Position() const {
    RefreshWorld();
    return _worldPosition;
}

void Transform::SetPosition(Vec3 world) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world); }

Vec3 Transform::TransformPoint(Vec3 local) const { return Position() + Rotate(local.Scaled(LossyScale()), Rotation()); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse order: with position (10, 0), rotation 90 and scale 2, (10,
    // 2) becomes (0, 2), then (2, 0), then (1, 0).
    return Rotate(world - Position(), -Rotation()).Divided(LossyScale());
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to put one under
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

std::vector<Transform*>& Transform::SiblingList() {
    if (_parent) return _parent->_children;
    GameObject* owner = GetGameObject();
    return Engine::Current()->world.RootList(owner->_rootScope);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) {
        SetAsLastSibling();
        return;
    }
    if (parent && parent->IsChildOf(this)) {
        Log::Error("SetParent: '" + GetGameObject()->Name() + "' cannot go under its own descendant");
        return;
    }
    // Read before the links change, since afterwards the same getters would answer relative to the
    // new parent.
    const Vec3 worldPosition = Position();
    const Vec3 worldScale = LossyScale();
    const float worldRotation = Rotation();
    // Must run while _parent still names the old parent, because SiblingList chooses the list by
    // it.
    std::erase(SiblingList(), this);
    GameObject* owner = GetGameObject();
    if (parent) {
        parent->_children.push_back(this);
    } else {
        // Back to the root list of the scope it was in.
        owner->_rootScope = _parent ? _parent->GetGameObject()->Scope() : owner->_rootScope;
        Engine::Current()->world.RootList(owner->_rootScope).push_back(this);
    }
    _parent = parent;
    MarkSubtreeStale();
    OnParentChanged();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 2 under a parent of world scale 4 is stored as local 0.5.
        SetLocalScale(worldScale.Divided(_parent ? _parent->LossyScale() : Vec3::One()));
    }
    // The new parent may be active where the old one was not, or the reverse.
    Engine::Current()->world.RefreshActive(owner);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return _children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    std::erase(list, this);
    // The index counts places with this transform already taken out: moving A to 2 in [A, B, C]
    // gives [B, C, A], and 99 gives the same.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    auto& list = SiblingList();
    std::erase(list, this);
    list.push_back(this);
}

// Takes the first child with a matching name at each level and does not go back to try a later one
// of the same name. An empty path finds nothing.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children)
            if (child->GetGameObject()->Name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

}  // namespace engine
