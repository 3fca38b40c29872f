#pragma once
// Component: behaviour attached to a GameObject.
//
// Lifecycle: Awake (when first active in the hierarchy, at once when added to an active object),
// OnEnable, Start (before its first Update), Update, LateUpdate, OnDisable, OnDestroy; plus the
// application's pause, resume and quit notices. Frame order: input, pending Starts, Update,
// timed routines, tweens, LateUpdate, animations, render, end-of-frame destroys and scene loads.
//
// Components are copyable so templates can be cloned: a component's copy is detached, and it
// finds its siblings and children in Awake rather than copying pointers into its template.

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class HandleRemap;
class Transform;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    // A detached copy of this component (use ENGINE_COMPONENT(Type) in each concrete class).
    virtual std::unique_ptr<Component> Clone() const = 0;

    GameObject* GetGameObject() const { return _gameObject; }
    Transform* GetTransform() const;

    bool Enabled() const { return _enabled; }
    // Disabling calls OnDisable but leaves running routines alone; deactivating the object stops them.
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return _started; }

    // Starts a routine owned by this component. Refused (empty handle, log line) while inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    size_t RoutineCount() const { return _routines.size(); }

    // Its place in the world's order of components (creation order; later is on top where that decides).
    uint32_t WorldOrder() const { return _worldIndex; }

    // Lookups on the owning object.
    template <class T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component whose class overrides neither is left out of those frame passes altogether.
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Whether the class has its own Update / LateUpdate (ENGINE_COMPONENT answers for each class).
    virtual bool HasUpdate() const = 0;
    virtual bool HasLateUpdate() const = 0;
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // paused: true when the app goes to the background, false when it comes back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // The object's handles were re-issued (a pool took it back): move the Refs this component keeps
    // into its own object and children over with `remap(ref)`; the old ones read empty now.
    virtual void OnHandlesReissued(const HandleRemap& /*remap*/) {}

private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;

    GameObject* _gameObject = nullptr;  // the owner outlives its components
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableDelivered = false;  // OnEnable was called and OnDisable not yet
    bool _startQueued = false;
    size_t _startTicket = 0;  // its place in the world's start queue while _startQueued
    uint32_t _worldIndex = UINT32_MAX;
    uint32_t _updaterIndex = UINT32_MAX;      // its place in the world's list of Update takers
    uint32_t _lateUpdaterIndex = UINT32_MAX;  // and of LateUpdate takers
    std::vector<RoutineHandle> _routines;
};

}  // namespace engine

// Gives a component class its Clone(), and tells whether it (or a base between it and Component) has
// an Update or LateUpdate of its own. Put it in the public part of the class.
#define ENGINE_COMPONENT(Type)                                                                          \
    std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Type>(*this); } \
    bool HasUpdate() const override {                                                                   \
        return !std::is_same_v<decltype(&Type::Update), void (::engine::Component::*)()>;               \
    }                                                                                                   \
    bool HasLateUpdate() const override {                                                               \
        return !std::is_same_v<decltype(&Type::LateUpdate), void (::engine::Component::*)()>;           \
    }

// GameObject completes the component's lookups.
#include "engine/core/game_object.h"
