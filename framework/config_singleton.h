#pragma once
// ConfigSingleton<T>: a configuration asset read once through the resource registry (named after
// T); without one, an instance with T's construction defaults. Shared by all readers.

#include <memory>

#include "framework/res_manager.h"
#include "framework/singleton_registry.h"

namespace VexFramework {

template <class T>
class ConfigSingleton : public ConfigAsset {
public:
    static T* Instance() {
        RegisterReset<ConfigSingleton<T>>([] { inst.reset(); });
        if (!inst) {
            inst = ResManager::LoadConfig<T>();
            if (!inst) inst = std::make_unique<T>();
        }
        return inst.get();
    }
    static inline std::unique_ptr<T> inst;
};

}  // namespace VexFramework
