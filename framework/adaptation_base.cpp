#include "framework/adaptation_base.h"

#include "framework/adaptation_manager.h"

namespace VexFramework {

void AdaptationBase::Awake() {
    AdaptationManager* manager = AdaptationManager::Instance();
    if (manager) {
        _manager = manager;
        // A handle, not `this`: the receiver must not outlive us even if OnDestroy is skipped.
        engine::Ref<AdaptationBase> self(this);
        _subscription = manager->onScreenResize.Add([self] {
            if (AdaptationBase* me = self.Get()) me->OnScreenResize();
        });
    }
    OnScreenResize();
}

void AdaptationBase::OnDestroy() {
    if (AdaptationManager* manager = _manager.Get()) manager->onScreenResize.Remove(_subscription);
    _manager = nullptr;
    _subscription = 0;
}

AdaptationManager* AdaptationBase::Manager() const { return _manager.Get(); }

}  // namespace VexFramework
