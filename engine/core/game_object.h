#pragma once
// GameObject: a named node of the scene with a Transform and components.
// Objects belong to the loaded scene, to the persistent set (they survive scene changes) or to the
// template store (prototypes: never updated, never found, only cloned).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/cached_cast.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Transform;

enum class ObjectScope : uint8_t { Scene, Persistent, Template };

class GameObject : public Object {
public:
    // Makes an active object in the loaded scene, under `parent` when given (then in its scope).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a Transform of a derived kind (the user interface's layout transform).
    static GameObject* CreateWith(std::unique_ptr<Transform> transform, std::string name, Transform* parent = nullptr);
    // Makes a prototype object in the template store; clone it with Instantiate.
    static GameObject* CreateTemplate(std::string name);
    static GameObject* CreateTemplate(std::string name, std::unique_ptr<Transform> transform);
    // First active object of the loaded scene or the persistent set named `name`; a path "A/B"
    // starts at a root object named A.
    static GameObject* Find(std::string_view nameOrPath);

    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Activation runs Awake (first time) and OnEnable; deactivation runs OnDisable and stops routines.
    void SetActive(bool active);
    ObjectScope Scope() const;

    Transform* GetTransform() const { return _transform; }

    // Adds a component; Awake and OnEnable run at once when the object is active in the hierarchy.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    // First component that is a T (the Transform included), or nullptr.
    template <class T>
    T* GetComponent() const {
        // By the class's remembered answer: a dynamic_cast that fails walks the class tree comparing type
        // names, once for every component ahead of the one asked for.
        for (const auto& c : _components)
            if (auto* t = CachedCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = CachedCast<T>(c.get())) out.push_back(t);
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // This object or the nearest ancestor with a T.
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    std::vector<GameObject*> ChildObjects() const;
    GameObject* ParentObject() const;
    // Depth first from this object; the visitor returns false to stop. Inactive subtrees are
    // skipped unless asked for.
    void VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& visit) const;

private:
    friend class World;
    friend class Transform;
    GameObject(std::string name, ObjectScope scope);
    void Attach(std::unique_ptr<Component> component);

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    ObjectScope _rootScope;  // meaningful for root objects; children take their root's
    uint32_t _worldIndex = UINT32_MAX;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;
};

// Deep clone of `original` (with all its children and components), named as the original,
// under `parent` (nullptr: a root of the loaded scene). Awake/OnEnable run for what is active.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T* originalComponent, Transform* parent = nullptr, bool worldPositionStays = false);

// Queues the object or component for destruction at the end of the frame (after `delaySeconds`
// of game time when given). Safe to call twice or on nullptr.
void Destroy(Object* target, double delaySeconds = 0);
// Gives the object, its children and all their components new handles (for pools taking an object
// back): every Ref made before reads empty, as after a destroy; Refs made after reach the object.
// Each component then gets OnHandlesReissued to carry over the Refs it keeps into the object.
void ReissueHandles(GameObject* object);
// Moves the object's root to the persistent set: it survives scene changes.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return _gameObject ? _gameObject->template GetComponent<T>() : nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitHierarchy(includeInactive, [&found](const GameObject& g) {
        found = g.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    VisitHierarchy(includeInactive, [&out](const GameObject& g) {
        g.GetComponents<T>(out);
        return true;
    });
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (T* found = g->GetComponent<T>()) return found;
    return nullptr;
}

template <class T>
T* Instantiate(const T* originalComponent, Transform* parent, bool worldPositionStays) {
    if (!originalComponent) return nullptr;
    const GameObject* source = originalComponent->GetGameObject();
    // The clone's component at the same position as the original's.
    size_t index = 0;
    while (index < source->Components().size() && source->Components()[index].get() != originalComponent) ++index;
    GameObject* clone = Instantiate(source, parent, worldPositionStays);
    if (!clone || index >= clone->Components().size()) return nullptr;
    return dynamic_cast<T*>(clone->Components()[index].get());
}

}  // namespace engine
