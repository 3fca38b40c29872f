#pragma once
// Stacks (last in, first out) of inactive objects per template name, so that objects made and
// dropped all the time (the board's blocks) are reused instead of cloned again. Pooled objects are
// known by their name, which is always their template's name.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "framework/scene_singleton.h"
#include "framework/type_name.h"

namespace VexFramework {

class PoolManager : public SceneSingleton<PoolManager> {
public:
    ENGINE_COMPONENT(PoolManager)

    // An instance of `original`: the last one recycled, else a new clone under `parent` (under the
    // pool's object when none), named as the template. Activated. nullptr without a template.
    engine::GameObject* CreateObject(engine::GameObject* original, engine::Transform* parent = nullptr);
    // The same for the registry's template named `name` (fetched once and remembered).
    engine::GameObject* CreateObject(std::string_view name, engine::Transform* parent = nullptr);
    template <class T>
    T* CreateObject(std::string_view name, engine::Transform* parent = nullptr) {
        engine::GameObject* object = CreateObject(name, parent);
        return object ? object->GetComponent<T>() : nullptr;
    }
    template <class T>
    T* CreateObject(engine::Transform* parent = nullptr) {
        return CreateObject<T>(ShortTypeName<T>(), parent);
    }
    // Parks inactive clones of `original` until `count` of its instances wait on the stack, so that the
    // first uses in play take one instead of cloning in the middle of a frame. Returns how many it made.
    size_t Prewarm(engine::GameObject* original, size_t count);
    size_t Prewarm(std::string_view name, size_t count);
    // The registry's template named `name`, fetched once and remembered; nullptr when there is none.
    engine::GameObject* Template(std::string_view name);
    // Deactivates the object, parks it under the pool's object and pushes it on its name's stack.
    // Its handles are re-issued: a Ref to it, its children or their components made before reads
    // empty from now on. An object whose name has no stack is left alone, active where it is.
    void Recycle(engine::GameObject* object);
    // The same at the start of the next frame's updates, for an object that ends inside a pass
    // (an effect whose animation has just completed); it is hidden until then.
    void RecycleLater(engine::GameObject* object);
    void Update() override;
    // Destroys the parked instances of `name` and forgets its template (fetched again next time).
    void Clear(std::string_view name);
    // Parked instances of `name`.
    size_t PooledCount(std::string_view name) const;

private:
    std::map<std::string, engine::Ref<engine::GameObject>, std::less<>> _originals;
    std::map<std::string, std::vector<engine::Ref<engine::GameObject>>, std::less<>> _pools;
    std::vector<engine::Ref<engine::GameObject>> _later;
    std::vector<engine::Ref<engine::GameObject>> _recycling;  // the list being recycled now
};

// Shortcuts to the pool.
class PoolMgrExternal {
public:
    static void Recycle(engine::GameObject* object);
    static void Recycle(engine::Component* component);
};

}  // namespace VexFramework
