/*
 * Runs a small state machine over named states, switched by named bool parameters. States and
 * parameters are declared first, since AddTransition looks both up by name and stores their
 * indices; entries are only appended, so those indices stay valid. Enabling the component resets
 * the parameters, enters the default state and registers with the AnimationSystem. Each Advance
 * then adds time and takes at most one transition.
 */
#include "engine/animation/animation_controller.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/core/log.h"

namespace engine {
namespace {
// Gives CurrentStateName, which returns a reference, something lasting to refer to before a state
// is entered.
const std::string EMPTY;

std::string OwnerName(const Component& c) { return c.GetGameObject() ? c.GetGameObject()->Name() : std::string("?"); }
}  // namespace

void AnimationController::AddBool(std::string name, bool defaultValue) {
    if (FindParameter(name) >= 0) {
        Log::Warning("AnimationController '" + OwnerName(*this) + "': parameter '" + name + "' declared twice");
        return;
    }
    // The default is stored beside the current value so that OnEnable can restore it.
    _parameters.push_back({std::move(name), defaultValue, defaultValue});
}

void AnimationController::SetBool(std::string_view name, bool value) {
    const int p = FindParameter(name);
    if (p < 0) {
        Log::Warning("AnimationController '" + OwnerName(*this) + "': no parameter '" + std::string(name) + "'");
        return;
    }
    _parameters[p].value = value;
}

bool AnimationController::GetBool(std::string_view name) const {
    const int p = FindParameter(name);
    if (p < 0) {
        Log::Warning("AnimationController '" + OwnerName(*this) + "': no parameter '" + std::string(name) + "'");
        return false;
    }
    return _parameters[p].value;
}

void AnimationController::AddState(std::string name, float duration, bool loop) {
    if (FindState(name) >= 0) {
        Log::Warning("AnimationController '" + OwnerName(*this) + "': state '" + name + "' declared twice");
        return;
    }
    // A negative duration becomes 0, which NormalizedTime reports as already complete.
    _states.push_back({std::move(name), std::max(duration, 0.0f), loop});
    if (_defaultState < 0) {
        // Set up after activation (AddComponent on a live object): the default state starts now.
        _defaultState = 0;
        Enter(0);
    }
}

void AnimationController::SetDefaultState(std::string_view name) {
    const int s = FindState(name);
    if (s < 0) {
        Log::Warning("AnimationController '" + OwnerName(*this) + "': no state '" + std::string(name) + "'");
        return;
    }
    // Takes effect at the next OnEnable; the state now running is left alone.
    _defaultState = s;
}

void AnimationController::AddTransition(std::string_view from, std::string_view to, std::string_view parameter,
                                        bool value) {
    // An empty `from` means any state and is stored as -1. FindState also gives -1 for an unknown
    // name, hence the extra from.empty() test below.
    const int f = from.empty() ? -1 : FindState(from);
    const int t = FindState(to);
    const int p = FindParameter(parameter);
    const std::string what = "AnimationController '" + OwnerName(*this) + "': transition '" + std::string(from) +
                             "' -> '" + std::string(to) + "' on '" + std::string(parameter) + "'";
    if ((!from.empty() && f < 0) || t < 0 || p < 0) {
        Log::Warning(what + " names an unknown state or parameter; not added");
        return;
    }
    if (f == t) {
        // It would restart the state every frame the parameter holds.
        Log::Warning(what + " leads a state to itself; not added");
        return;
    }
    _transitions.push_back({f, t, p, value});
}

const std::string& AnimationController::CurrentStateName() const {
    return _current >= 0 ? _states[_current].name : EMPTY;
}

bool AnimationController::IsInState(std::string_view name) const {
    return _current >= 0 && _states[_current].name == name;
}

float AnimationController::NormalizedTime() const {
    if (_current < 0) return 0;
    const State& s = _states[_current];
    // Also keeps the division below from dividing by zero.
    if (s.duration <= 0) return 1;
    // With a duration of 0.5 and a time of 1.25 this is 2.5: a looping state returns 2.5, whole
    // loops included, and any other returns 1.
    const double t = _time / s.duration;
    return static_cast<float>(s.loop ? t : std::min(t, 1.0));
}

void AnimationController::Play(std::string_view stateName) {
    const int s = FindState(stateName);
    if (s < 0) {
        Log::Warning("AnimationController '" + OwnerName(*this) + "': no state '" + std::string(stateName) + "'");
        return;
    }
    // Playing the current state again restarts it from time 0.
    Enter(s);
}

void AnimationController::OnEnable() {
    for (Parameter& p : _parameters) p.value = p.defaultValue;
    if (_defaultState >= 0) Enter(_defaultState);
    if (AnimationSystem* system = AnimationSystem::Current()) system->Add(this);
}

void AnimationController::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Existing()) system->Remove(this);
}

void AnimationController::Advance(float deltaTime) {
    if (_current < 0) return;
    _time += deltaTime;
    // Transitions are tried in the order they were added and the first match wins. None waits for
    // the state's duration to pass.
    for (const Transition& t : _transitions) {
        // A transition from a named state counts only in that state. One from any state is skipped
        // when its target is already current, or it would restart that state on every call.
        if (t.from >= 0 ? t.from != _current : t.to == _current) continue;
        if (_parameters[t.parameter].value != t.value) continue;
        Enter(t.to);
        return;
    }
}

void AnimationController::Enter(int state) {
    _current = state;
    _time = 0;
}

int AnimationController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimationController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
