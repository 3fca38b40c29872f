#pragma once
// Base of the components that follow the screen's shape: at creation they subscribe to the
// adaptation manager (made if needed) and adapt once; at destruction they unsubscribe, so a
// destroyed one is never called.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace VexFramework {

class AdaptationManager;

class AdaptationBase : public engine::Component {
public:
    AdaptationBase() = default;
    // A copy (a clone of its object) subscribes on its own when it wakes.
    AdaptationBase(const AdaptationBase& other) : engine::Component(other) {}

    // Subscribes OnScreenResize to the manager and calls it once. Derived classes may extend it.
    void Awake() override;
    // Unsubscribes (nothing when the manager has already gone).
    void OnDestroy() override;
    // Called at creation and at every refresh of the manager; empty here.
    virtual void OnScreenResize() {}

protected:
    // The manager subscribed to, or nullptr (none could be had, or it has gone).
    AdaptationManager* Manager() const;

private:
    engine::Ref<AdaptationManager> _manager;
    int _subscription = 0;
};

}  // namespace VexFramework
