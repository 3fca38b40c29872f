#pragma once
// Every tween test gets an engine of its own, an object to move and a fixed 1/60 step.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace engine {

// What a tween reported through its callbacks.
struct Calls {
    int start = 0, play = 0, update = 0, step = 0, complete = 0;
    uint64_t startFrame = 0, completeFrame = 0;
};

// Counts every callback of `tween` into `calls` (which must outlive the tween's callbacks).
inline void Watch(Tween tween, Calls& calls) {
    tween.OnStart([&calls] {
             ++calls.start;
             calls.startFrame = Time::FrameCount();
         })
        .OnPlay([&calls] { ++calls.play; })
        .OnUpdate([&calls] { ++calls.update; })
        .OnStepComplete([&calls] { ++calls.step; })
        .OnComplete([&calls] {
            ++calls.complete;
            calls.completeFrame = Time::FrameCount();
        });
}

class TweenTest : public ::testing::Test {
protected:
    static constexpr double DT = 1.0 / 60;

    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }

    void Frames(int n) { engine.StepFrames(n, DT); }
    uint64_t Frame() const { return engine.clock.frameCount; }
    float X() const { return transform->LocalPosition().x; }

    Engine engine;
    GameObject* object = GameObject::Create("piece");
    Transform* transform = object->GetTransform();
};

}  // namespace engine
