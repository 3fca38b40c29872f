#pragma once
// Singleton<T>: a plain object made on the first call and kept for the run.

#include <memory>

#include "framework/singleton_registry.h"

namespace VexFramework {

template <class T>
class Singleton {
public:
    static T* Instance() {
        RegisterReset<Singleton<T>>([] { inst.reset(); });
        if (!inst) inst = std::make_unique<T>();
        return inst.get();
    }
    static inline std::unique_ptr<T> inst;
};

}  // namespace VexFramework
