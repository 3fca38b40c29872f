#pragma once
// Every singleton base registers how to forget its static instance, so that a new engine run (each
// test) starts as the app starts. The game itself never calls ResetAll.

#include <functional>
#include <vector>

namespace VexFramework {

class SingletonRegistry {
public:
    static void Add(std::function<void()> reset);
    static void ResetAll();
};

// Registers `reset` once per T (call it from each base's first use).
template <class Tag>
void RegisterReset(std::function<void()> reset) {
    static const bool registered = (SingletonRegistry::Add(std::move(reset)), true);
    (void)registered;
}

}  // namespace VexFramework
