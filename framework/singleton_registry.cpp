/*
 * Collects reset callbacks in one list and runs them in the order they were added; they stay
 * listed after a run.
 */
#include "framework/singleton_registry.h"

namespace VexFramework {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void SingletonRegistry::Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void SingletonRegistry::ResetAll() {
    for (const auto& reset : Resets()) reset();
}

}  // namespace VexFramework
