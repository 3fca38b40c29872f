#pragma once
// EntitySingleton<T>: on the first Instance call only, cloned from the object template named after
// T's full type name (or, without one, made bare); survives scene changes; never made again.

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "framework/res_manager.h"
#include "framework/singleton_registry.h"
#include "framework/type_name.h"

namespace VexFramework {

template <class T>
class EntitySingleton : public engine::Component {
public:
    static inline engine::Ref<T> inst;
    static inline bool isInit = false;

    static T* Instance() {
        RegisterReset<EntitySingleton<T>>([] {
            inst = nullptr;
            isInit = false;
        });
        if (!isInit) {
            isInit = true;
            if (!inst && !ResManager::CreateEntity<T>(FullTypeName<T>()) && engine::Engine::Current())
                engine::GameObject::Create(ShortTypeName<T>())->template AddComponent<T>();
        }
        return inst.Get();
    }

    virtual void OnAwake() {}
    virtual void OnStart() {}

    void Awake() override {
        inst = static_cast<T*>(this);
        engine::DontDestroyOnLoad(GetGameObject());
        OnAwake();
    }
    void Start() override { OnStart(); }
};

}  // namespace VexFramework
