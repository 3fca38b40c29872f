#pragma once
// SceneSingleton<T>: a manager on a scene object of its own that survives scene changes. Instance
// finds one placed in a loaded scene, or makes one on an object named after T; once an instance
// has existed, a destroyed one is not replaced (Instance then gives nullptr).
//
// Hooks, in order: OnAwake (creation), OnCreate (only for an instance that Instance made),
// OnStart (first start), Init (only through a service's static Initialize).

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "framework/singleton_registry.h"
#include "framework/type_name.h"

namespace VexFramework {

template <class T>
class SceneSingleton : public engine::Component {
public:
    static inline engine::Ref<T> inst;
    static inline bool isCreated = false;

    static T* Instance() {
        RegisterReset<SceneSingleton<T>>([] {
            inst = nullptr;
            isCreated = false;
        });
        if (inst || isCreated) return inst.Get();
        engine::Engine* engine = engine::Engine::Current();
        if (!engine) return nullptr;
        if (T* found = engine->world.FindObjectOfType<T>()) {
            inst = found;
            return found;
        }
        engine::GameObject* object = engine::GameObject::Create(ShortTypeName<T>());
        T* made = object->AddComponent<T>();  // its creation step runs here
        inst = made;
        made->OnCreate();
        return made;
    }

    virtual void OnAwake() {}
    virtual void OnStart() {}
    virtual void OnCreate() {}
    virtual void Init() {}

    // The creation step; a class that replaces it calls CreationStep itself or does its own.
    void Awake() override { CreationStep(); }
    void Start() override { OnStart(); }

protected:
    void CreationStep() {
        RegisterReset<SceneSingleton<T>>([] {
            inst = nullptr;
            isCreated = false;
        });
        inst = static_cast<T*>(this);
        isCreated = true;
        engine::DontDestroyOnLoad(GetGameObject());
        OnAwake();
    }
};

}  // namespace VexFramework
