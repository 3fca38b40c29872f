#pragma once
// The parts of an object cloned from a template, found below it by path. A clone's Refs and
// listeners would still point into the template, so a component finds its parts again when it
// wakes. A missing part is logged with the owner's name and reads as none.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace VexFramework {

engine::Transform* FindPartTransform(const engine::Component& owner, std::string_view path);
void LogMissingComponent(const engine::Component& owner, std::string_view path);

inline engine::Ref<engine::GameObject> FindPartObject(const engine::Component& owner, std::string_view path) {
    engine::Transform* part = FindPartTransform(owner, path);
    return engine::Ref<engine::GameObject>(part ? part->GetGameObject() : nullptr);
}

// The first T on the part; none (logged) when the part or its T is missing.
template <class T>
engine::Ref<T> FindPart(const engine::Component& owner, std::string_view path) {
    engine::Transform* part = FindPartTransform(owner, path);
    T* found = part ? part->GetGameObject()->GetComponent<T>() : nullptr;
    if (part && !found) LogMissingComponent(owner, path);
    return engine::Ref<T>(found);
}

}  // namespace VexFramework
