#pragma once
// A headless engine with a display of a chosen size, fonts, input, drawing and the UI service.

#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/font_library.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace engine {

class UiFixture : public ::testing::Test {
protected:
    void Open(int width = 720, int height = 1280) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);  // also when run outside ctest
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        DisplayOptions options;
        options.headless = true;
        options.designWidth = width;
        options.designHeight = height;
        ASSERT_TRUE(engine.Service<Display>().Open(options));
        ASSERT_TRUE(engine.Service<FontLibrary>().Init());
        engine.Service<Input>();
        engine.Service<RenderSystem>().SetRenderEveryFrame(false);
        engine.Service<UiSystem>();
    }
    // A screen of another size from now on, as after a rotation or on another phone.
    void Resize(int width, int height) {
        Display& display = engine.Service<Display>();
        display.Close();
        DisplayOptions options;
        options.headless = true;
        options.designWidth = width;
        options.designHeight = height;
        ASSERT_TRUE(display.Open(options));
    }
    void TearDown() override {
        engine.Shutdown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Frame() { engine.Step(1.0 / 60); }
    void Pointer(PointerPhase phase, Vec2 screen) {
        engine.Service<Input>().EnqueuePointer(phase, screen);
        Frame();
    }
    // The colour of one pixel of the last drawn frame.
    SDL_Color PixelAt(int x, int y) {
        SDL_Renderer* r = engine.Service<Display>().Renderer();
        Uint32 pixel = 0;
        const SDL_Rect rect{x, y, 1, 1};
        SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return {static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8), static_cast<Uint8>(pixel),
                static_cast<Uint8>(pixel >> 24)};
    }
    Engine engine;
};

}  // namespace engine
