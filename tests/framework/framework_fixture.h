#pragma once
// A headless runtime on a temporary data folder and a temporary assets folder whose resource
// registry lists the templates a test registers. Singletons start afresh in every test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/storage/save_store.h"
#include "framework/res_manager.h"
#include "framework/singleton_registry.h"

namespace VexFramework {

class FrameworkFixture : public ::testing::Test {
protected:
    // Call before Boot to list templates and configs in the registry.
    std::vector<std::string> templates;
    std::vector<std::string> configs;

    void Boot() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "bp-framework-XXXXXX").string();
        _dir = mkdtemp(pattern.data());
        fs::create_directories(_dir / "assets" / "config");
        engine::Json templateList = engine::Json::array(), configList = engine::Json::array();
        for (const auto& t : templates) templateList.push_back(t);
        for (const auto& c : configs) configList.push_back(c);
        std::ofstream(_dir / "assets" / "config" / "ResManager.json")
            << engine::DumpJson({{"resDic", {{"GameObject", templateList}, {"ConfigAsset", configList}}}});
        setenv("BLOCKPUZZLE_ASSETS", (_dir / "assets").c_str(), 1);
        engine::Resources::Init("");
        StartRuntime();
    }
    void WriteConfig(const std::string& name, const std::string& json) {
        std::ofstream(_dir / "assets" / "config" / (name + ".json")) << json;
    }
    void TearDown() override {
        _runtime.reset();
        SingletonRegistry::ResetAll();
        unsetenv("BLOCKPUZZLE_ASSETS");
        engine::Resources::Init("");
        std::filesystem::remove_all(_dir);
    }
    // Ends the run (quit notices, shut-down) and starts a new one on the same data folder.
    void Restart() {
        _runtime.reset();
        StartRuntime();
    }
    void StartRuntime() {
        SingletonRegistry::ResetAll();
        engine::AppOptions options;
        options.headless = true;
        options.fixedDt = 1.0 / 60;
        options.dataDir = (_dir / "data").string();
        _runtime = std::make_unique<engine::Runtime>(options);
        ASSERT_TRUE(_runtime->Boot());
    }
    engine::Engine& Engine() { return _runtime->GetEngine(); }
    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) Engine().Step(dt);
    }
    engine::SaveStore& Store() { return engine::Application::Store(); }

    std::filesystem::path _dir;
    std::unique_ptr<engine::Runtime> _runtime;
};

}  // namespace VexFramework
