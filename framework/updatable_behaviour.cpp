/*
 * Ties a component's enabled state to its registration with the UpdateManager: one action is added
 * on enable and taken out on disable.
 */
#include "framework/updatable_behaviour.h"

#include "framework/update_manager.h"

namespace VexFramework {
namespace {
constexpr const char* OPERATION = "OnUpdate";
}

void UpdatableBehaviour::OnEnable() {
    if (!_manager) _manager = UpdateManager::Instance();
    engine::Ref<UpdatableBehaviour> self(this);
    if (UpdateManager* m = _manager.Get())
        m->AddEvent({engine::Ref<engine::Object>(this), OPERATION, [self] {
                         if (UpdatableBehaviour* b = self.Get()) b->OnUpdate();
                     }});
    OnUpdate();
}

void UpdatableBehaviour::OnDisable() {
    // No callback is needed to find the action, since SameAs compares only target and operation.
    if (UpdateManager* m = _manager.Get()) m->RemoveEvent({engine::Ref<engine::Object>(this), OPERATION, nullptr});
}

}  // namespace VexFramework
