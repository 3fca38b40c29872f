#pragma once
// A headless engine with the real assets on a data folder of the test's, at the fixed step of
// 1/60 s; singletons start afresh with it and are forgotten after it.

#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "framework/singleton_registry.h"

namespace testsupport {

class HeadlessRuntime {
public:
    explicit HeadlessRuntime(const std::string& dataDir) {
        VexFramework::SingletonRegistry::ResetAll();
        engine::Resources::Init("");
        engine::AppOptions options;
        options.headless = true;
        options.fixedDt = 1.0 / 60;
        options.dataDir = dataDir;
        runtime = std::make_unique<engine::Runtime>(options);
        booted = runtime->Boot();
    }
    ~HeadlessRuntime() {
        runtime.reset();
        VexFramework::SingletonRegistry::ResetAll();
    }
    HeadlessRuntime(const HeadlessRuntime&) = delete;
    HeadlessRuntime& operator=(const HeadlessRuntime&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->GetEngine().Step(1.0 / 60);
    }
    engine::Engine& Engine() { return runtime->GetEngine(); }

    std::unique_ptr<engine::Runtime> runtime;
    bool booted = false;
};

}  // namespace testsupport
