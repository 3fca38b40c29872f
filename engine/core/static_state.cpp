#include "engine/core/static_state.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void StaticState::Add(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void StaticState::ResetAll() {
    // By index: a reset may register another state (a singleton's first use), which grows the list.
    for (size_t i = 0; i < Resets().size(); ++i) {
        const std::function<void()> reset = Resets()[i];
        reset();
    }
}

}  // namespace engine
