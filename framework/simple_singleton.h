#pragma once
// SimpleSingleton<T>: a component of one scene; the most recently created one is Instance. Nothing
// makes it on demand, and it goes with its scene (Instance then reads nullptr).

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/singleton_registry.h"

namespace VexFramework {

template <class T>
class SimpleSingleton : public engine::Component {
public:
    static T* Instance() { return _instance.Get(); }
    static void SetInstance(T* instance) { _instance = instance; }

    virtual void OnAwake() {}
    virtual void OnStart() {}

    void Awake() override {
        RegisterReset<SimpleSingleton<T>>([] { _instance = nullptr; });
        _instance = static_cast<T*>(this);
        OnAwake();
    }
    void Start() override { OnStart(); }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace VexFramework
