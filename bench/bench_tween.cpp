// Tween pass cost: a busy board has about a thousand things easing at once (pieces, cells, sparks).

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

constexpr int TWEENS = 1000;
constexpr double STEP = 1.0 / 60;

// Endless yoyos of slightly different lengths, so loop ends land on different frames.
void SpawnMoves(int count) {
    for (int i = 0; i < count; ++i) {
        Transform* t = GameObject::Create("piece")->GetTransform();
        Tweens::MoveLocal(t, {static_cast<float>(i), 100}, 0.5f + 0.001f * static_cast<float>(i))
            .SetEase(Ease::InOutQuad)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

// The same number of moves, four to a sequence that restarts forever.
void SpawnSequences(int count) {
    for (int i = 0; i < count / 4; ++i) {
        Transform* t = GameObject::Create("cell")->GetTransform();
        Sequence seq = Tweens::NewSequence();
        seq.Append(Tweens::Scale(t, {1.2f, 1.2f, 1}, 0.1f))
            .Join(Tweens::MoveLocal(t, {0, 5}, 0.1f))
            .Append(Tweens::Scale(t, {1, 1, 1}, 0.2f).SetEase(Ease::OutBack))
            .Append(Tweens::MoveLocal(t, {0, 0}, 0.2f))
            .SetLoops(-1);
    }
}

void BM_TweenEngineStep1000(benchmark::State& state) {
    Engine engine;
    SpawnMoves(TWEENS);
    engine.Step(STEP);  // every tween has started
    for (auto _ : state) engine.Step(STEP);
    state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(BM_TweenEngineStep1000);

void BM_TweenManagerUpdate1000(benchmark::State& state) {
    Engine engine;
    SpawnMoves(TWEENS);
    TweenManager& manager = TweenManager::Of(engine);
    manager.Update(0, 0);
    for (auto _ : state) manager.Update(static_cast<float>(STEP), static_cast<float>(STEP));
    state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(BM_TweenManagerUpdate1000);

void BM_TweenSequencesUpdate1000(benchmark::State& state) {
    Engine engine;
    SpawnSequences(TWEENS);
    TweenManager& manager = TweenManager::Of(engine);
    manager.Update(0, 0);
    for (auto _ : state) manager.Update(static_cast<float>(STEP), static_cast<float>(STEP));
    state.SetItemsProcessed(state.iterations() * TWEENS);
}
BENCHMARK(BM_TweenSequencesUpdate1000);

}  // namespace
}  // namespace engine
