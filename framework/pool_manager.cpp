/*
 * Lends out cloned objects and takes them back through stacks keyed by object name. CreateObject
 * pops a parked instance or clones one, and Recycle finds the stack again by the object's current
 * name, so a lent object must keep its name. RecycleLater only queues; Update passes the queue on
 * to Recycle.
 */
#include "framework/pool_manager.h"

#include "engine/core/transform.h"
#include "framework/res_manager.h"

namespace VexFramework {

engine::GameObject* PoolManager::CreateObject(engine::GameObject* original, engine::Transform* parent) {
    if (!original) return nullptr;
    // Looking the name up also creates its stack, and Recycle accepts only names that have one.
    auto& stack = _pools[original->Name()];
    // Parked instances can die with a scene they were moved into; skip those.
    while (!stack.empty() && !stack.back()) stack.pop_back();
    if (stack.empty()) {
        // The parent applies to a new clone only; a reused instance comes out from under the
        // pool's object, where it was parked.
        engine::GameObject* clone = engine::Instantiate(original, parent ? parent : GetTransform());
        clone->SetName(original->Name());
        stack.emplace_back(clone);
    }
    engine::GameObject* object = stack.back().Get();
    stack.pop_back();
    object->SetActive(true);
    return object;
}

engine::GameObject* PoolManager::Template(std::string_view name) {
    auto it = _originals.find(name);
    if (it == _originals.end() || !it->second) {
        engine::GameObject* original = ResManager::LoadTemplate(name);
        if (!original) return nullptr;
        it = _originals.insert_or_assign(std::string(name), engine::Ref<engine::GameObject>(original)).first;
    }
    return it->second.Get();
}

engine::GameObject* PoolManager::CreateObject(std::string_view name, engine::Transform* parent) {
    return CreateObject(Template(name), parent);
}

size_t PoolManager::Prewarm(engine::GameObject* original, size_t count) {
    if (!original) return 0;
    auto& stack = _pools[original->Name()];
    // Dead entries go first so that the size counts live instances: with one alive and a count of
    // 3, two are made.
    std::erase_if(stack, [](const engine::Ref<engine::GameObject>& parked) { return !parked; });
    size_t made = 0;
    for (; stack.size() < count; ++made) {
        engine::GameObject* clone = engine::Instantiate(original, GetTransform());
        if (!clone) break;
        clone->SetName(original->Name());
        clone->SetActive(false);
        stack.emplace_back(clone);
    }
    return made;
}

size_t PoolManager::Prewarm(std::string_view name, size_t count) { return Prewarm(Template(name), count); }

void PoolManager::RecycleLater(engine::GameObject* object) {
    if (!object) return;
    object->SetActive(false);
    _later.emplace_back(object);
}

void PoolManager::Update() {
    if (_later.empty()) return;
    // Swapping first means an object queued during this pass lands in _later and waits for the
    // next update, leaving the list being walked unchanged. An object queued twice is recycled
    // once, since the first Recycle makes its second Ref read empty.
    _recycling.swap(_later);
    for (const engine::Ref<engine::GameObject>& ref : _recycling)
        if (engine::GameObject* object = ref.Get()) Recycle(object);
    _recycling.clear();
}

void PoolManager::Recycle(engine::GameObject* object) {
    if (!object) return;
    auto it = _pools.find(object->Name());
    if (it == _pools.end()) return;
    object->SetActive(false);
    object->GetTransform()->SetParent(GetTransform(), false);
    // Whatever held the object before reads it as gone; the next user gets it under new handles.
    engine::ReissueHandles(object);
    // This Ref must be made after the re-issue; an earlier one would read empty and CreateObject
    // would discard it.
    it->second.emplace_back(object);
}

void PoolManager::Clear(std::string_view name) {
    if (auto it = _pools.find(name); it != _pools.end()) {
        for (const auto& parked : it->second) engine::Destroy(parked.Get());
        // The emptied stack stays in the map, so instances still in use can be recycled later.
        it->second.clear();
    }
    if (auto it = _originals.find(name); it != _originals.end()) _originals.erase(it);
}

size_t PoolManager::PooledCount(std::string_view name) const {
    auto it = _pools.find(name);
    return it == _pools.end() ? 0 : it->second.size();
}

void PoolMgrExternal::Recycle(engine::GameObject* object) {
    if (PoolManager* pool = PoolManager::Instance()) pool->Recycle(object);
}

void PoolMgrExternal::Recycle(engine::Component* component) {
    if (component) Recycle(component->GetGameObject());
}

}  // namespace VexFramework
