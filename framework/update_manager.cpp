#include "framework/update_manager.h"

#include <algorithm>

#include "engine/core/time.h"

namespace VexFramework {

UpdateManager::UpdateManager() {
    // The list starts with one action that does nothing.
    _updateEvent.push_back({nullptr, "", [] {}});
}

void UpdateManager::AddEvent(UpdateAction action) { _updateEvent.push_back(std::move(action)); }

void UpdateManager::RemoveEvent(const UpdateAction& action) {
    for (auto it = _updateEvent.rbegin(); it != _updateEvent.rend(); ++it)
        if (it->SameAs(action)) {
            _updateEvent.erase(std::next(it).base());
            return;
        }
}

void UpdateManager::Update() {
    _timer = std::min(_timer + engine::Time::DeltaTime(), 1.0f);
    // Sixty float steps of 1/60 fall a hair short of 1; that second is full all the same.
    if (_timer < 1 - TIMER_SLACK) return;
    Tick();
    _timer = 0;
}

void UpdateManager::Tick() {
    _ticking = _updateEvent;
    for (const UpdateAction& action : _ticking) {
        // An action whose target has gone would reach into a dead object.
        if (action.target == nullptr && !action.operation.empty()) continue;
        if (action.call) action.call();
    }
    _ticking.clear();
}

}  // namespace VexFramework
