/*
 * Delivers enable and disable callbacks and passes routine calls on to the current engine's
 * scheduler. _enableDelivered pairs the callbacks: OnDisable follows only an OnEnable that was
 * delivered. While the object is inactive or missing, SetEnabled just records the wish in
 * _enabled.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

// Only _enabled is carried over; owner, lifecycle flags, world indices and routine list start at
// their defaults.
Component::Component(const Component& other) : Object(other), _enabled(other._enabled) {}

Component::~Component() {
    if (!_routines.empty()) StopAllRoutines();
}

Transform* Component::GetTransform() const { return _gameObject ? _gameObject->GetTransform() : nullptr; }

bool Component::IsActiveAndEnabled() const { return _enableDelivered; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_gameObject || !_gameObject->ActiveInHierarchy()) return;
    if (enabled && !_enableDelivered) {
        // Set before the callback, so an OnEnable that calls SetEnabled(false) finds it true and
        // gets its OnDisable.
        _enableDelivered = true;
        OnEnable();
        if (Engine* e = Engine::Current()) e->world.QueueStart(this);
    } else if (!enabled && _enableDelivered) {
        _enableDelivered = false;
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Engine* e = Engine::Current();
    if (!e || !_gameObject || !_gameObject->ActiveInHierarchy() || IsDestroyPending()) {
        Log::Warning("StartRoutine: refused, '" + (_gameObject ? _gameObject->Name() : std::string("?")) +
                     "' is not active");
        return {};  // the Routine's destructor frees the unstarted frame
    }
    return e->routines.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine* e = Engine::Current()) e->routines.Stop(handle);
}

void Component::StopAllRoutines() {
    Engine* e = Engine::Current();
    // With no engine current there is no scheduler to ask, and _routines stays as it is.
    if (!e) return;
    // Stopping edits the list; routines stopped from inside themselves stay listed until they suspend.
    const std::vector<RoutineHandle> handles = _routines;
    for (RoutineHandle h : handles) e->routines.Stop(h);
}

}  // namespace engine
