#pragma once
// The test fixture of a headless run: a temporary folder holding the data folder (and, with Boot,
// an assets folder whose resource registry lists the templates and configs a test names), and the
// HeadlessRuntime on it. Process-wide state starts afresh with every run.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/json.h"
#include "engine/core/resources.h"
#include "engine/storage/save_store.h"
#include "tests/support/headless_runtime.h"
#include "tests/support/temp_folder.h"

namespace testsupport {

class RuntimeFixture : public ::testing::Test {
protected:
    // Call before Boot to list templates and configs in the registry.
    std::vector<std::string> templates;
    std::vector<std::string> configs;

    // The runtime on a temporary assets folder whose registry lists `templates` and `configs`.
    void Boot() {
        namespace fs = std::filesystem;
        const fs::path assets = _folder.Path() / "assets";
        fs::create_directories(assets / "config");
        engine::Json templateList = engine::Json::array(), configList = engine::Json::array();
        for (const auto& t : templates) templateList.push_back(t);
        for (const auto& c : configs) configList.push_back(c);
        std::ofstream(assets / "config" / "ResManager.json")
            << engine::DumpJson({{"resDic", {{"GameObject", templateList}, {"ConfigAsset", configList}}}});
        setenv("ENGINE_ASSETS", assets.c_str(), 1);
        StartRuntime();
    }
    // The runtime on the game's own assets.
    void BootOnGameAssets() {
        unsetenv("ENGINE_ASSETS");
        StartRuntime();
    }
    void WriteConfig(const std::string& name, const std::string& json) {
        std::ofstream(_folder.Path() / "assets" / "config" / (name + ".json")) << json;
    }
    void TearDown() override {
        _runtime.reset();
        unsetenv("ENGINE_ASSETS");
        engine::Resources::Init("");
    }
    // Ends the run (quit notices, shut-down) and starts a new one on the same folders.
    void Restart() {
        _runtime.reset();
        StartRuntime();
    }
    void StartRuntime() {
        _runtime.reset();
        _runtime = std::make_unique<HeadlessRuntime>(_folder.PathOf("data"));
        ASSERT_TRUE(_runtime->booted);
    }
    engine::Engine& Engine() { return _runtime->Engine(); }
    void Frames(int n, double dt = 1.0 / 60) { _runtime->Frames(n, dt); }
    engine::SaveStore& Store() { return engine::Application::Store(); }

    TempFolder _folder{"runtime"};
    std::unique_ptr<HeadlessRuntime> _runtime;
};

}  // namespace testsupport
