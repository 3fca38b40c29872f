#pragma once
// The once-a-second tick: registered actions are called together once per second of game time.
// The timer starts full (the first tick comes in the first frame), a frame ticks at most once (a
// long frame's surplus is dropped), nothing ticks while the time scale is 0, and a tick runs over
// the list as it was when it began.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "framework/scene_singleton.h"

namespace VexFramework {

// An action is its target and the name of the operation: two of the same are equal.
struct UpdateAction {
    engine::Ref<engine::Object> target;
    std::string operation;
    std::function<void()> call;

    bool SameAs(const UpdateAction& other) const { return target == other.target && operation == other.operation; }
};

class UpdateManager : public SceneSingleton<UpdateManager> {
public:
    ENGINE_COMPONENT(UpdateManager)
    static constexpr float TIMER_SLACK = 1e-5f;
    UpdateManager();

    void AddEvent(UpdateAction action);
    // Removes the last registered action equal to this one; nothing when there is none.
    void RemoveEvent(const UpdateAction& action);
    size_t EventCount() const { return _updateEvent.size(); }
    float Timer() const { return _timer; }

    void Update() override;
    // One tick now (the frame pass calls it when the second is full).
    void Tick();

private:
    std::vector<UpdateAction> _updateEvent;
    std::vector<UpdateAction> _ticking;  // reused: no allocation per tick once warm
    float _timer = 1;
};

}  // namespace VexFramework
