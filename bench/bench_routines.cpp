// Resuming many waiting routines in one frame: the cost of the routine pass.

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace {
using namespace engine;

class Waiter : public Component {
public:
    ENGINE_COMPONENT(Waiter)
    Routine WaitForever() {
        for (;;) co_await NextFrame();
    }
    Routine WaitTimed() {
        for (;;) co_await Wait(0.001);
    }
};

// Every routine waits one frame, so each frame resumes all of them.
void BM_Resume10000RoutinesPerFrame(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    Waiter* waiter = GameObject::Create("waiters")->AddComponent<Waiter>();
    for (int i = 0; i < count; ++i) waiter->StartRoutine(i % 2 ? waiter->WaitForever() : waiter->WaitTimed());
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Resume10000RoutinesPerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Routines that wait but are not due: the pass only checks them.
void BM_Check10000IdleRoutinesPerFrame(benchmark::State& state) {
    Engine engine;
    Waiter* waiter = GameObject::Create("waiters")->AddComponent<Waiter>();
    struct Sleeper {
        static Routine Long() { co_await Wait(1e9); }
    };
    for (int i = 0; i < 10000; ++i) waiter->StartRoutine(Sleeper::Long());
    for (auto _ : state) engine.Step(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Check10000IdleRoutinesPerFrame)->Unit(benchmark::kMicrosecond);

// A frame with an ordinary scene: 300 objects with an updating component each.
class Spinner : public Component {
public:
    ENGINE_COMPONENT(Spinner)
    void Update() override { GetTransform()->SetLocalPosition(GetTransform()->LocalPosition() + Vec3{0.001f, 0, 0}); }
};

void BM_FrameWith300Updaters(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 300; ++i) GameObject::Create("o")->AddComponent<Spinner>();
    engine.Step(1.0 / 60);
    for (auto _ : state) engine.Step(1.0 / 60);
}
BENCHMARK(BM_FrameWith300Updaters)->Unit(benchmark::kMicrosecond);

}  // namespace
