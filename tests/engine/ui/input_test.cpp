/*
 * Queues pointer events, steps the engine and checks both what the listeners heard and the pointer
 * state that can be polled afterwards. One step delivers all the events queued before it, in
 * order, so a press and a move can share a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// Listeners that subscribe or unsubscribe (themselves included) while an event is being delivered.
TEST(InputTest, ListenersMayChangeTheListWhileHearingAnEvent) {
    Engine engine;
    Input& input = engine.Service<Input>();
    std::vector<int> heard;
    int self = 0, added = 0;
    self = input.AddListener([&](const PointerEvent&) {
        heard.push_back(1);
        input.RemoveListener(self);  // gone from the next event on
        added = input.AddListener([&](const PointerEvent&) { heard.push_back(3); });
    });
    input.AddListener([&](const PointerEvent&) { heard.push_back(2); });
    input.EnqueuePointer(PointerPhase::Press, {1, 1});
    input.EnqueuePointer(PointerPhase::Move, {2, 2});
    engine.Step(1.0 / 60);
    // The press reaches 1, which swaps itself for 3, and then 2; the move reaches 2 and then 3.
    EXPECT_EQ(heard, (std::vector<int>{1, 2, 2, 3})) << "the newcomer hears from the next event";
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), Vec2(2, 2));
    input.RemoveListener(added);
    input.EnqueuePointer(PointerPhase::Release, {3, 3});
    engine.Step(1.0 / 60);
    // With 3 removed, the release adds a single entry, from listener 2.
    EXPECT_EQ(heard.size(), 5u);
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_FALSE(Input::PointerDown()) << "the press belonged to the last frame";
}

}  // namespace
}  // namespace engine
