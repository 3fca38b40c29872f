// The pool handing out and taking back blocks, and the once-a-second tick.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "framework/pool_manager.h"
#include "framework/singleton_registry.h"
#include "framework/update_manager.h"

namespace {
using namespace engine;

class Payload : public Component {
public:
    ENGINE_COMPONENT(Payload)
};

// 1,000 blocks out of the pool and back per iteration, after the first fill.
void BM_PoolCreateRecycle1000(benchmark::State& state) {
    VexFramework::SingletonRegistry::ResetAll();
    Engine engine;
    GameObject* original = GameObject::CreateTemplate("Block");
    original->AddComponent<Payload>();
    GameObject::Create("child", original->GetTransform());
    VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance();
    GameObject* board = GameObject::Create("board");
    std::vector<GameObject*> out;
    out.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            GameObject* block = pool->CreateObject(original, board->GetTransform());
            block->GetTransform()->SetParent(board->GetTransform(), false);
            out.push_back(block);
        }
        for (GameObject* block : out) pool->Recycle(block);
        out.clear();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    VexFramework::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_PoolCreateRecycle1000)->Unit(benchmark::kMicrosecond);

void BM_UpdateTick100Actions(benchmark::State& state) {
    VexFramework::SingletonRegistry::ResetAll();
    Engine engine;
    VexFramework::UpdateManager* manager = VexFramework::UpdateManager::Instance();
    GameObject* owner = GameObject::Create("owner");
    int calls = 0;
    for (int i = 0; i < 100; ++i)
        manager->AddEvent({Ref<Object>(owner), "Refresh" + std::to_string(i), [&calls] { ++calls; }});
    for (auto _ : state) manager->Tick();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * 100);
    VexFramework::SingletonRegistry::ResetAll();
}
BENCHMARK(BM_UpdateTick100Actions)->Unit(benchmark::kMicrosecond);

}  // namespace
