#pragma once
// A component that gets the once-a-second tick while it is enabled: OnUpdate runs when it is
// enabled and then at every tick.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace VexFramework {

class UpdateManager;

class UpdatableBehaviour : public engine::Component {
public:
    virtual void OnUpdate() = 0;
    void OnEnable() override;
    void OnDisable() override;

protected:
    engine::Ref<UpdateManager> _manager;
};

}  // namespace VexFramework
