#pragma once
// Every animation test gets an engine of its own and a fixed 1/60 step; skeleton tests write their
// assets into a folder of their own, and drawing tests open a headless display.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/display.h"
#include "tests/support/temp_folder.h"

namespace engine {

class AnimationTest : public ::testing::Test {
protected:
    static constexpr double DT = 1.0 / 60;

    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override {
        if (_videoStarted) {
            engine.Shutdown();  // textures and renderer go before the video subsystem
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        Log::SetStderr(true);
    }

    void Frames(int n) { engine.StepFrames(n, DT); }

    // Writes `json` as a skeleton asset of this test and returns its absolute path.
    std::string WriteSkeleton(std::string_view name, std::string_view json) {
        if (!_folder) _folder = std::make_unique<testsupport::TempFolder>("anim");
        const std::filesystem::path path = _folder->Path() / (std::string(name) + ".json");
        std::ofstream(path) << json;
        return path.string();
    }

    // Sprites and drawing need a renderer; the dummy video driver gives a software one.
    void OpenDisplay() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _videoStarted = true;
        ASSERT_TRUE(engine.Service<Display>().Open({.headless = true}));
    }

    Engine engine;

private:
    std::unique_ptr<testsupport::TempFolder> _folder;  // made on the first skeleton written
    bool _videoStarted = false;
};

}  // namespace engine
