#pragma once
// EnabledRegistry<T>: the enabled components of one kind in a run, kept as they are enabled and disabled
// (the component adds itself in OnEnable and removes itself in OnDisable), so that a question asked often
// (the main camera, the collider under the pointer) walks a handful of them instead of every component of
// the world. One per engine, as a service.

#include <algorithm>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

template <class T>
class EnabledRegistry {
public:
    void Add(T* component) {
        if (!component) return;
        for (const Ref<T>& ref : _enabled)
            if (ref.Get() == component) return;
        _enabled.emplace_back(component);
    }
    // Also drops the entries of components destroyed without being disabled.
    void Remove(T* component) {
        std::erase_if(_enabled, [component](const Ref<T>& ref) {
            T* c = ref.Get();
            return !c || c == component;
        });
    }
    // In no particular order; a component destroyed without being disabled reads empty.
    const std::vector<Ref<T>>& Enabled() const { return _enabled; }

private:
    std::vector<Ref<T>> _enabled;
};

}  // namespace engine
