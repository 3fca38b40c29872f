/*
 * Owns the game objects and takes their components through their callbacks, from Awake to
 * OnDestroy. New and cloned objects are linked into the tree first and then woken by
 * RefreshActive, which hands enabled components to the start queue; the update passes reach a
 * component once it has started. Destruction is queued and carried out by FlushDestroys. Until
 * then the objects stay in memory, marked as pending. Callbacks may change the world while a list
 * is being walked, so the passes use counts taken beforehand, copies or checked references, and
 * removed components leave null places that are compacted after the flush.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

// Done in the body, while the lists the teardown callbacks may touch still exist.
World::~World() { DestroyAll(); }

GameObject* World::NewObject(std::string name, ObjectScope scope, Transform* parent,
                             std::unique_ptr<Transform> transform) {
    // The parent's scope overrides the one asked for, so a tree does not mix scopes.
    if (parent) scope = parent->GetGameObject()->Scope();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name), scope));
    GameObject* object = owned.get();
    object->_worldIndex = static_cast<uint32_t>(_objects.size());
    _objects.push_back(std::move(owned));
    // The transform has to be attached first: the next line takes the front component as the
    // transform, and CloneTree relies on the same order.
    Attach(object, transform ? std::move(transform) : std::make_unique<Transform>());
    object->_transform = static_cast<Transform*>(object->_components.front().get());
    if (parent) {
        object->_transform->_parent = parent;
        parent->_children.push_back(object->_transform);
        object->_transform->OnParentChanged();
    } else {
        RootList(scope).push_back(object->_transform);
    }
    // Comes last, so that callbacks find the object already in its place in the tree.
    RefreshActive(object);
    return object;
}

GameObject* World::CloneTree(const GameObject* source, Transform* parent, ObjectScope scope) {
    // Taken first: a clone made under its own original joins the list it would otherwise walk.
    const std::vector<Transform*> children = source->_transform->_children;
    auto owned = std::unique_ptr<GameObject>(new GameObject(source->_name, scope));
    GameObject* object = owned.get();
    object->_worldIndex = static_cast<uint32_t>(_objects.size());
    object->_layer = source->_layer;
    object->_activeSelf = source->_activeSelf;
    _objects.push_back(std::move(owned));
    // Components are attached while the clone is still inactive; RefreshActive wakes them all.
    for (const auto& component : source->_components) Attach(object, component->Clone());
    object->_transform = static_cast<Transform*>(object->_components.front().get());
    if (parent) {
        object->_transform->_parent = parent;
        parent->_children.push_back(object->_transform);
    } else {
        RootList(scope).push_back(object->_transform);
    }
    // Recursion only builds and links. Nothing wakes until Clone refreshes the finished tree.
    for (const Transform* child : children) CloneTree(child->GetGameObject(), object->_transform, scope);
    return object;
}

// Clones the whole tree, places it, then wakes it, so Awake already sees the final position and
// all the children. Without a parent the clone becomes a root of the scene scope, even when the
// original is a template or persistent.
GameObject* World::Clone(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    const Vec3 worldPosition = original->_transform->Position();
    const Vec3 worldScale = original->_transform->LossyScale();
    const ObjectScope scope = parent ? parent->GetGameObject()->Scope() : ObjectScope::Scene;
    GameObject* clone = CloneTree(original, parent, scope);
    if (worldPositionStays) {
        clone->_transform->SetPosition(worldPosition);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3::One();
        // World scale 6 under a parent of world scale 2 is stored as local 3.
        clone->_transform->SetLocalScale(worldScale.Divided(parentScale));
    }
    RefreshActive(clone);
    return clone;
}

// Enters the component in the world's lists and then hands ownership to the object. Each list
// position is stored in the component, so Unregister can clear its places without a search. Waking
// comes last, when the component is fully registered.
void World::Attach(GameObject* owner, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_gameObject = owner;
    c->_worldIndex = static_cast<uint32_t>(_components.size());
    _components.push_back(c);
    if (c->HasUpdate()) {
        c->_updaterIndex = static_cast<uint32_t>(_updaters.size());
        _updaters.push_back(c);
    }
    if (c->HasLateUpdate()) {
        c->_lateUpdaterIndex = static_cast<uint32_t>(_lateUpdaters.size());
        _lateUpdaters.push_back(c);
    }
    owner->_components.push_back(std::move(component));
    if (owner->_activeInHierarchy) Activate(c);
}

void World::RefreshActive(GameObject* object) {
    const Transform* parent = object->_transform->_parent;
    // A root has no parent to ask: it counts as having an active one unless it is a template,
    // which keeps template trees asleep whatever their own flags say.
    const bool parentActive =
        parent ? parent->GetGameObject()->_activeInHierarchy : object->_rootScope != ObjectScope::Template;
    const bool active = object->_activeSelf && parentActive;
    // No change here means none below, so the walk stops at this object.
    if (active == object->_activeInHierarchy) return;
    object->_activeInHierarchy = active;
    // Callbacks may add components or re-parent children: walk copies.
    const size_t count = object->_components.size();
    // Components added by a callback lie beyond `count`; Attach has already activated them if the
    // object is active. The second bound covers a list that got shorter.
    for (size_t i = 0; i < count && i < object->_components.size(); ++i) {
        if (object->_activeInHierarchy != active) return;  // a callback flipped it back; that call did the rest
        Component* c = object->_components[i].get();
        active ? Activate(c) : Deactivate(c);
    }
    const std::vector<Transform*> children = object->_transform->_children;
    // A child that a callback moved elsewhere was refreshed by its own SetParent.
    for (Transform* child : children)
        if (child->_parent == object->_transform) RefreshActive(child->GetGameObject());
}

// Awake comes once in a component's life, even for a disabled one; OnEnable also needs the
// component enabled. The object is checked again because Awake may have deactivated it. Each flag
// is set before its callback, so a nested call does not deliver the callback twice.
void World::Activate(Component* c) {
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
    }
    if (c->_enabled && !c->_enableDelivered && c->_gameObject->_activeInHierarchy) {
        c->_enableDelivered = true;
        c->OnEnable();
        QueueStart(c);
    }
}

// OnDisable answers a delivered OnEnable and is skipped without one. Routines are stopped in
// either case, since a disabled component can have them too.
void World::Deactivate(Component* c) {
    if (c->_enableDelivered) {
        c->_enableDelivered = false;
        c->OnDisable();
    }
    c->StopAllRoutines();
}

void World::QueueStart(Component* c) {
    if (c->_started || c->_startQueued) return;
    c->_startQueued = true;
    // The ticket is a queue position that survives erasing from the front. With base 10 and three
    // entries, the next gets ticket 13; once those three have run, the base is 13 and the entry is
    // at 13 - 13 = 0.
    c->_startTicket = _startQueueBase + _startQueue.size();
    _startQueue.emplace_back(c);
}

bool World::Findable(const Component* c, bool includeInactive) {
    const GameObject* owner = c->_gameObject;
    // Templates stay hidden even from searches that include inactive objects.
    if (owner->Scope() == ObjectScope::Template) return false;
    return includeInactive || owner->_activeInHierarchy;
}

void World::RunStarts() {
    // Components queued during this pass start next frame.
    const size_t count = _startQueue.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _startQueue[i].Get();
        if (!c) continue;
        c->_startQueued = false;
        // A component disabled before its turn is dropped here. Its queued flag is already
        // cleared, so the next OnEnable can queue it again.
        if (c->_started || !c->_enableDelivered || c->IsDestroyPending()) continue;
        c->_started = true;
        c->Start();
    }
    _startQueue.erase(_startQueue.begin(), _startQueue.begin() + static_cast<std::ptrdiff_t>(count));
    _startQueueBase += count;
}

void World::RunUpdates() {
    // Index loop: components added during the pass are appended and wait for the next frame.
    const size_t count = _updaters.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _updaters[i];
        // A place can be null after Unregister. The enabled flag is read at the moment of the
        // call, so a component disabled earlier in the same pass is skipped.
        if (c && c->_started && c->_enableDelivered && !c->IsDestroyPending()) c->Update();
    }
}

void World::RunLateUpdates() {
    const size_t count = _lateUpdaters.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _lateUpdaters[i];
        if (c && c->_started && c->_enableDelivered && !c->IsDestroyPending()) c->LateUpdate();
    }
}

// Asks for an awoken component on an active object, not for an enabled or started one, so disabled
// components hear of the pause as well.
void World::DeliverPause(bool paused) {
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c && c->_awoken && c->_gameObject->_activeInHierarchy) c->OnApplicationPause(paused);
    }
}

void World::DeliverQuit() {
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = _components[i];
        if (c && c->_awoken && c->_gameObject->_activeInHierarchy) c->OnApplicationQuit();
    }
}

// A delayed request only records a time and a checked reference; the target is not marked pending
// and keeps updating. When it falls due, FlushDestroys calls this again with no delay. With now at
// 5 and a delay of 2, that is the first flush at or after 7.
void World::QueueDestroy(Object* target, double delaySeconds, double now) {
    if (!target) return;
    if (delaySeconds > 0) {
        _delayed.push_back({now + delaySeconds, Ref<Object>(target)});
        return;
    }
    // A second request for the same target adds no second queue entry.
    if (target->_destroyPending) return;
    if (dynamic_cast<Transform*>(target)) {
        Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    target->_destroyPending = true;
    // What goes with the object gets no more updates this frame.
    if (auto* object = dynamic_cast<GameObject*>(target))
        object->VisitHierarchy(true, [](const GameObject& g) {
            auto& mutableObject = const_cast<GameObject&>(g);
            mutableObject._destroyPending = true;
            for (auto& c : mutableObject._components) c->_destroyPending = true;
            return true;
        });
    _destroyQueue.emplace_back(target);
}

// Moves the due delayed entries into the destroy queue and then empties that queue, including
// whatever the callbacks add to it on the way. Compaction waits until the end, so list places stay
// fixed while objects are being destroyed.
void World::FlushDestroys(double now) {
    if (!_delayed.empty()) {
        // Move due entries out first: a destroy callback may queue more delayed destroys.
        std::vector<Ref<Object>> due;
        std::erase_if(_delayed, [&](const DelayedDestroy& d) {
            if (d.due > now + 1e-9) return false;
            due.push_back(d.target);
            return true;
        });
        for (const auto& r : due) QueueDestroy(r.Get(), 0, now);
    }
    while (!_destroyQueue.empty()) {
        // Callbacks add to _destroyQueue while _scratch is walked, so the walked vector does not
        // grow; the outer loop then takes the new entries.
        _scratch.swap(_destroyQueue);
        for (const Ref<Object>& r : _scratch) {
            Object* o = r.Get();
            if (!o) continue;  // went with an ancestor already
            if (auto* object = dynamic_cast<GameObject*>(o))
                DestroyObjectNow(object);
            else
                DestroyComponentNow(static_cast<Component*>(o));
        }
        _scratch.clear();
    }
    if (_componentsDirty) CompactComponents();
}

namespace {
// Lists each parent before its descendants. DestroyObjectNow depends on this order when it walks
// the list backwards.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* child : root->GetTransform()->Children()) CollectSubtree(child->GetGameObject(), out);
}
}  // namespace

void World::DestroyObjectNow(GameObject* root) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Checked references, because a callback may destroy one of these objects before its turn.
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (GameObject* g : subtree) g->_destroyPending = true;
    // OnDisable for the whole subtree, then OnDestroy, as a scene tree tears down.
    for (const auto& r : refs)
        if (GameObject* g = r.Get())
            for (size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                c->_destroyPending = true;
                if (c->_enableDelivered) {
                    c->_enableDelivered = false;
                    c->OnDisable();
                }
                c->StopAllRoutines();
            }
    for (const auto& r : refs)
        if (GameObject* g = r.Get())
            for (size_t i = 0; i < g->_components.size(); ++i) {
                Component* c = g->_components[i].get();
                if (c->_awoken) c->OnDestroy();
                c->StopAllRoutines();  // a routine started from OnDestroy must not outlive it
            }
    // Detach from the parent or the root list.
    Transform* t = root->_transform;
    auto& siblings = t->SiblingList();
    std::erase(siblings, t);
    t->_parent = nullptr;
    // Free children before parents; objects added during the callbacks go as well.
    subtree.clear();
    CollectSubtree(root, subtree);
    // Backwards through a parent-first list, so each child is freed before its parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->_components) Unregister(c.get());
        g->_transform->_children.clear();
        const uint32_t index = g->_worldIndex;
        // Taken out of the list before it is freed, so the list is whole again when the destructor
        // runs. The last object fills the gap: removing index 1 of 4 moves the object at 3 to 1
        // and updates its stored index.
        std::unique_ptr<GameObject> owned = std::move(_objects[index]);
        if (index + 1 != _objects.size()) {
            _objects[index] = std::move(_objects.back());
            _objects[index]->_worldIndex = index;
        }
        _objects.pop_back();
        owned.reset();
    }
}

// Follows the same callback order as a whole object does. Routines are stopped twice because
// OnDestroy may start new ones, and the component leaves the world's lists before its memory is
// released.
void World::DestroyComponentNow(Component* c) {
    GameObject* owner = c->_gameObject;
    if (c->_enableDelivered) {
        c->_enableDelivered = false;
        c->OnDisable();
    }
    c->StopAllRoutines();
    if (c->_awoken) c->OnDestroy();
    c->StopAllRoutines();
    Unregister(c);
    auto& list = owner->_components;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

// Nulls the places instead of erasing them, so the other components' stored indices stay right
// during a walk. Each place is compared with the component first, which also covers components
// that have no entry in the update lists.
void World::Unregister(Component* c) {
    if (c->_worldIndex < _components.size() && _components[c->_worldIndex] == c) {
        _components[c->_worldIndex] = nullptr;
        _firstHole = std::min<size_t>(_firstHole, c->_worldIndex);
        _componentsDirty = true;
    }
    if (c->_updaterIndex < _updaters.size() && _updaters[c->_updaterIndex] == c) {
        _updaters[c->_updaterIndex] = nullptr;
        _firstUpdaterHole = std::min<size_t>(_firstUpdaterHole, c->_updaterIndex);
    }
    if (c->_lateUpdaterIndex < _lateUpdaters.size() && _lateUpdaters[c->_lateUpdaterIndex] == c) {
        _lateUpdaters[c->_lateUpdaterIndex] = nullptr;
        _firstLateUpdaterHole = std::min<size_t>(_firstLateUpdaterHole, c->_lateUpdaterIndex);
    }
    c->_worldIndex = c->_updaterIndex = c->_lateUpdaterIndex = UINT32_MAX;
}

namespace {

// Drops the emptied places of a list from `first` on (no place before it is empty), renumbering
// what follows in order; `first` is reset for the next round.
void CompactList(std::vector<Component*>& list, uint32_t Component::*index, size_t& first) {
    // With [A, null, B, null, C] and `first` at 1, B moves to 1, C to 2 and the size becomes 3.
    // SIZE_MAX means no hole: `out` is then the list's size and nothing moves.
    size_t out = std::min(first, list.size());
    first = SIZE_MAX;
    for (size_t i = out; i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        c->*index = static_cast<uint32_t>(out);
        list[out++] = c;
    }
    list.resize(out);
}

}  // namespace

void World::CompactComponents() {
    CompactList(_components, &Component::_worldIndex, _firstHole);
    CompactList(_updaters, &Component::_updaterIndex, _firstUpdaterHole);
    CompactList(_lateUpdaters, &Component::_lateUpdaterIndex, _firstLateUpdaterHole);
    _componentsDirty = false;
}

// Gives every object and component of the subtree a new handle, so references taken before no
// longer match. The references that must go on working are carried over through `remap`: first the
// world's own queues, then those the components hold, in OnHandlesReissued. All new handles have
// to exist before the first callback, because components may refer to one another.
void World::ReissueHandles(GameObject* root) {
    if (!root) return;
    // Pools recycle every frame: reuse the last call's buffers (a call from a callback below finds
    // them taken and makes its own).
    std::vector<GameObject*> subtree = std::move(_reissueObjects);
    std::vector<Ref<Component>> components = std::move(_reissueComponents);
    HandleRemap remap = std::move(_reissueRemap);
    subtree.clear();
    components.clear();
    remap.Clear();
    CollectSubtree(root, subtree);
    bool destroyQueued = false;
    auto reissue = [&remap, &destroyQueued](Object* o) {
        const uint32_t old = o->HandleGeneration();
        o->ReissueHandle();
        remap.Add(o->HandleSlotIndex(), old, o->HandleGeneration());
        destroyQueued = destroyQueued || o->_destroyPending;
    };
    for (GameObject* g : subtree) {
        reissue(g);
        for (auto& c : g->_components) {
            reissue(c.get());
            // Taken after the re-issue, so this reference carries the new generation.
            components.emplace_back(c.get());
            // A pending Start keeps its place in the queue, found by its ticket.
            const size_t place = c->_startTicket - _startQueueBase;
            // The subtraction above wraps when the ticket is below the base; the comparison here
            // rejects that case before `place` is used.
            if (c->_startQueued && c->_startTicket >= _startQueueBase && place < _startQueue.size())
                remap(_startQueue[place]);
        }
    }
    // The world's destroy queues still mean these objects too; the end-of-frame queues are only
    // walked when something of the subtree is in them (pools recycle every frame).
    if (destroyQueued) {
        remap(_destroyQueue);
        remap(_scratch);
    }
    for (DelayedDestroy& d : _delayed) remap(d.target);
    // Callbacks may change the hierarchy or re-issue again: each component is checked first.
    for (const Ref<Component>& c : components)
        if (Component* component = c.Get()) component->OnHandlesReissued(remap);
    // Hands the buffers back with their capacity for the next call.
    _reissueObjects = std::move(subtree);
    _reissueComponents = std::move(components);
    _reissueRemap = std::move(remap);
}

// Applies to the whole tree: the root moves between root lists even when a descendant was passed
// in. A root that is already persistent keeps its place.
void World::MakePersistent(GameObject* object) {
    if (!object) return;
    Transform* root = object->_transform->Root();
    GameObject* rootObject = root->GetGameObject();
    if (rootObject->_rootScope == ObjectScope::Persistent) return;
    if (rootObject->_rootScope == ObjectScope::Template) {
        Log::Error("DontDestroyOnLoad: '" + rootObject->_name + "' is a template");
        return;
    }
    std::erase(RootList(rootObject->_rootScope), root);
    rootObject->_rootScope = ObjectScope::Persistent;
    RootList(ObjectScope::Persistent).push_back(root);
}

namespace {
GameObject* FindActiveByName(Transform* t, std::string_view name) {
    GameObject* g = t->GetGameObject();
    // Nothing below an inactive object can be active, so its subtree is skipped.
    if (!g->ActiveInHierarchy()) return nullptr;
    if (g->Name() == name) return g;
    for (Transform* child : t->Children())
        if (GameObject* found = FindActiveByName(child, name)) return found;
    return nullptr;
}
}  // namespace

// Searches scene roots before persistent ones and leaves templates out. A plain name matches at
// any depth; a path such as "A/B" must begin at a root named A. A match that is inactive is passed
// over and the next root is tried.
GameObject* World::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    for (ObjectScope scope : {ObjectScope::Scene, ObjectScope::Persistent}) {
        for (Transform* root : _roots[static_cast<int>(scope)]) {
            if (slash == std::string_view::npos) {
                if (GameObject* found = FindActiveByName(root, path)) return found;
                continue;
            }
            if (root->GetGameObject()->Name() != path.substr(0, slash)) continue;
            Transform* found = root->Find(path.substr(slash + 1));
            if (found && found->GetGameObject()->ActiveInHierarchy()) return found->GetGameObject();
        }
    }
    return nullptr;
}

// Only queues the roots of the scene scope; the objects go in the next FlushDestroys.
void World::UnloadScene() {
    const std::vector<Transform*> roots = _roots[static_cast<int>(ObjectScope::Scene)];
    for (Transform* root : roots) QueueDestroy(root->GetGameObject(), 0, 0);
}

void World::DestroyAll() {
    // Teardown callbacks may create objects, so the roots are collected again on each pass. The
    // limit ends the loop even if every pass makes new ones.
    for (int pass = 0; pass < 4 && !_objects.empty(); ++pass) {
        for (ObjectScope scope : {ObjectScope::Scene, ObjectScope::Persistent, ObjectScope::Template}) {
            const std::vector<Transform*> roots = _roots[static_cast<int>(scope)];
            for (Transform* root : roots) QueueDestroy(root->GetGameObject(), 0, 0);
        }
        _delayed.clear();
        FlushDestroys(0);
    }
    // Moves the base past the discarded entries, so their tickets cannot match entries queued
    // later.
    _startQueueBase += _startQueue.size();
    _startQueue.clear();
}

}  // namespace engine
