#pragma once
// AnimationController: a small state machine on one layer (layer 0) driven by bool parameters.
// Each state has a length and a loop flag; transitions fire when a parameter has a given value.
// Advanced in the animation phase on game time while the component is active and enabled.
//
// Set it up in this order: parameters, states, transitions (a transition names what must exist).
// Activation (OnEnable) puts every parameter back to its default and enters the default state.
// Each frame: the state's time advances, then the first matching transition (in the order added)
// is taken; a transition resets the new state's time to 0. At most one transition a frame.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AnimationController : public Component {
public:
    ENGINE_COMPONENT(AnimationController)

    // Declares a parameter; its value becomes `defaultValue` now and on every activation.
    // A second declaration of the same name is logged and ignored.
    void AddBool(std::string name, bool defaultValue);
    // Unknown names are logged; the set is then a no-op and the get reads false.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Declares a state of `duration` seconds. The first state added is the default one.
    void AddState(std::string name, float duration, bool loop);
    // Makes an existing state the one entered on activation (unknown names: logged, no-op).
    void SetDefaultState(std::string_view name);
    // From `from` (empty: from any state) to `to` when `parameter` reads `value`. A transition
    // from any state is never taken into the state already current. Unknown names, or a state
    // leading to itself, are logged and the transition is not added.
    void AddTransition(std::string_view from, std::string_view to, std::string_view parameter, bool value);

    // Empty before any state exists.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const;
    // The controller has a state / a bool parameter of that name.
    bool HasState(std::string_view name) const { return FindState(name) >= 0; }
    bool HasBool(std::string_view name) const { return FindParameter(name) >= 0; }
    // Time in the state over its duration: clamped to 1 for one-shot states, growing past 1 for
    // looping ones; 1 for a state of no duration, 0 with no state.
    float NormalizedTime() const;
    // Jumps to a state with its time at 0 (unknown names: logged, no-op).
    void Play(std::string_view stateName);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    void Advance(float deltaTime);
    void Enter(int state);
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    struct Parameter {
        std::string name;
        bool defaultValue = false;
        bool value = false;
    };
    struct State {
        std::string name;
        float duration = 0;
        bool loop = false;
    };
    struct Transition {
        int from = -1;  // -1: any state
        int to = 0;
        int parameter = 0;
        bool value = true;
    };

    std::vector<Parameter> _parameters;
    std::vector<State> _states;
    std::vector<Transition> _transitions;
    int _defaultState = -1;
    int _current = -1;
    double _time = 0;  // double: many small steps still add up to whole seconds
};

}  // namespace engine
