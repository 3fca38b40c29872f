#pragma once
// Every singleton base registers how to forget its static instance with the engine's StaticState,
// so that a new engine run (each test) starts as the app starts. The game itself never calls
// ResetAll.

#include <functional>

#include "engine/core/static_state.h"

namespace VexFramework {

class SingletonRegistry {
public:
    // The engine runs these when a run ends; tests without an engine call it themselves.
    static void ResetAll() { engine::StaticState::ResetAll(); }
};

// Registers `reset` once per T (call it from each base's first use).
template <class Tag>
void RegisterReset(std::function<void()> reset) {
    engine::StaticState::Register<Tag>(std::move(reset));
}

}  // namespace VexFramework
