/*
 * Resolves a part by its path from the owner's transform, and words the warnings for a part that
 * is absent or lacks the component wanted on it.
 */
#include "framework/template_parts.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace VexFramework {

engine::Transform* FindPartTransform(const engine::Component& owner, std::string_view path) {
    engine::Transform* part = owner.GetTransform()->Find(path);
    // The null is still returned after the warning, so callers have to check for it.
    if (!part)
        engine::Log::Warning(owner.GetGameObject()->Name() + ": no part " + std::string(path));
    return part;
}

void LogMissingComponent(const engine::Component& owner, std::string_view path) {
    engine::Log::Warning(owner.GetGameObject()->Name() + ": part " + std::string(path) + " lacks what it should carry");
}

}  // namespace VexFramework
