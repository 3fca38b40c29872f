#pragma once
// World: owns every GameObject, keeps the root lists of each scope, runs the lifecycle passes and
// the end-of-frame destroys. One per Engine; game code reaches it through the free functions of
// game_object.h and the static lookups, not directly.

#include <memory>
#include <string>
#include <string_view>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // A new object with `transform` as its Transform (a plain Transform when null).
    GameObject* NewObject(std::string name, ObjectScope scope, Transform* parent,
                          std::unique_ptr<Transform> transform = nullptr);
    GameObject* Clone(const GameObject* original, Transform* parent, bool worldPositionStays);
    void QueueDestroy(Object* target, double delaySeconds, double now);
    void MakePersistent(GameObject* object);
    void ReissueHandles(GameObject* object);
    GameObject* Find(std::string_view nameOrPath) const;

    // Components of loaded objects (not templates), in creation order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        return FindFirstOfType<T>([](const T&) { return true; }, includeInactive);
    }
    // The first T that `accept` takes, without building a list (for lookups made every frame).
    template <class T, class Accept>
    T* FindFirstOfType(Accept&& accept, bool includeInactive = false) const {
        for (Component* c : _components)
            if (c && Findable(c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c); t && accept(*t)) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : _components)
            if (c && Findable(c, includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }

    // Root transforms of a scope in sibling order.
    const std::vector<Transform*>& Roots(ObjectScope scope) const { return _roots[static_cast<int>(scope)]; }
    size_t ObjectCount() const { return _objects.size(); }

    // Frame passes.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void DeliverPause(bool paused);
    void DeliverQuit();
    // Due delayed destroys, then the destroy queue until it is empty.
    void FlushDestroys(double now);
    // Destroys every object of the loaded scene (scene change).
    void UnloadScene();
    // Destroys everything, persistent objects and templates included (engine shutdown).
    void DestroyAll();

    // Hierarchy plumbing used by GameObject and Transform.
    void Attach(GameObject* owner, std::unique_ptr<Component> component);
    void RefreshActive(GameObject* object);
    void QueueStart(Component* component);
    std::vector<Transform*>& RootList(ObjectScope scope) { return _roots[static_cast<int>(scope)]; }

private:
    static bool Findable(const Component* c, bool includeInactive);
    void Activate(Component* c);
    void Deactivate(Component* c);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void Unregister(Component* c);
    void CompactComponents();
    GameObject* CloneTree(const GameObject* source, Transform* parent, ObjectScope scope);

    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<Transform*> _roots[3];
    std::vector<Component*> _components;  // nulled on destroy, compacted at the end of the frame
    // The components whose class has an Update / LateUpdate of its own, in the same order (nulled
    // and compacted with _components): the frame passes walk only these.
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    bool _componentsDirty = false;
    // The first emptied place of each list since the last compaction: everything before it keeps
    // its index, so compacting starts there instead of renumbering every component.
    size_t _firstHole = SIZE_MAX;
    size_t _firstUpdaterHole = SIZE_MAX;
    size_t _firstLateUpdaterHole = SIZE_MAX;
    std::vector<Ref<Component>> _startQueue;
    size_t _startQueueBase = 0;  // tickets handed out before the queue's first entry
    std::vector<Ref<Object>> _destroyQueue;
    struct DelayedDestroy {
        double due;
        Ref<Object> target;
    };
    std::vector<DelayedDestroy> _delayed;
    std::vector<Ref<Object>> _scratch;
    std::vector<GameObject*> _reissueObjects;  // buffers of ReissueHandles, kept between calls
    std::vector<Ref<Component>> _reissueComponents;
    HandleRemap _reissueRemap;
};

}  // namespace engine
