#pragma once
// A headless engine with the assets that Resources finds (the real ones unless a test points
// ENGINE_ASSETS elsewhere) on a data folder of the test's, at the fixed step of 1/60 s.
// Process-wide state (singletons, the game's statics) is forgotten when its engine goes, so each
// one starts as the app starts.

#include <memory>
#include <string>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"

namespace testsupport {

class HeadlessRuntime {
public:
    explicit HeadlessRuntime(const std::string& dataDir) {
        engine::Resources::Init("");
        engine::AppOptions options;
        options.headless = true;
        options.fixedDt = 1.0 / 60;
        options.dataDir = dataDir;
        runtime = std::make_unique<engine::Runtime>(options);
        booted = runtime->Boot();
    }
    HeadlessRuntime(const HeadlessRuntime&) = delete;
    HeadlessRuntime& operator=(const HeadlessRuntime&) = delete;

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) runtime->GetEngine().Step(dt);
    }
    engine::Engine& Engine() { return runtime->GetEngine(); }

    std::unique_ptr<engine::Runtime> runtime;
    bool booted = false;
};

}  // namespace testsupport
