// The game scene's frame, headless on the software renderer at 720 × 1280: heap allocations per
// frame (there should be none), and the frame's CPU time beside a bare-SDL floor that clears and
// makes every drawing call the game's frame was made of (the logical calls, before the game's frame
// composer leaves out or retains anything: same textures, places, sizes, tints, clips) straight
// through SDL and presents, alternated frame by frame so both see the same machine.
//
// Two periods: steady play (nothing touched, past the start), and the start banner (the banner a
// game opens with, played again and again after the warm-up, only its frames measured).
//
//   build/bin/bench_game_frame [frames] [--no-layer]
//
// --no-layer draws every frame call by call (the retained layer off): the reference the layer is
// measured against.

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "bench/counting_allocator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/draw_utils.h"
#include "engine/render/render_system.h"
#include "engine/ui/skeleton_graphic.h"
#include "game/game_ui_manager.h"
#include "tests/support/headless_runtime.h"

namespace {

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

struct Figures {
    double median = 0, p99 = 0;
};

Figures Of(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2] * 1000, times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1000};
}

// The floor: what SDL itself costs to draw the game's last picture again on the same renderer,
// every call of it, one by one.
void FloorFrame(SDL_Renderer* renderer, const std::vector<engine::DrawCommand>& draws) {
    for (const engine::DrawCommand& d : draws) engine::ExecuteDraw(renderer, d);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderPresent(renderer);
}

struct Period {
    std::vector<double> game, floor;
    long allocations = 0;
    unsigned long calls = 0;  // logical drawing calls, all frames
    size_t layerCalls = 0;    // calls the retained layer held, all frames
    uint64_t compositions = 0;  // times the layer was composed from its first call
};

// One measured frame: the game's step, then the floor replaying what it drew.
void MeasureFrame(engine::Engine& engine, SDL_Renderer* renderer, std::vector<engine::DrawCommand>& draws,
                  Period& period) {
    const engine::FrameComposer& composer = engine.Service<engine::Display>().Composer();
    const uint64_t composedBefore = composer.Compositions();
    draws.clear();
    engine::RecordDraws(&draws);
    const long before = bench::allocations;
    const double start = ThreadCpuSeconds();
    engine.Step(1.0 / 60);
    period.game.push_back(ThreadCpuSeconds() - start);
    period.allocations += bench::allocations - before;
    engine::RecordDraws(nullptr);
    period.calls += draws.size();
    period.layerCalls += composer.LayerCalls();
    period.compositions += composer.Compositions() - composedBefore;
    const double floorStart = ThreadCpuSeconds();
    FloorFrame(renderer, draws);
    period.floor.push_back(ThreadCpuSeconds() - floorStart);
}

void Report(const char* name, const Period& p) {
    const Figures g = Of(p.game), f = Of(p.floor);
    const double n = static_cast<double>(p.game.size());
    std::printf("%s: %zu frames, %.0f drawing calls a frame (%.0f of them in the retained layer, composed "
                "afresh in %llu frames)\n",
                name, p.game.size(), p.calls / n, p.layerCalls / n, static_cast<unsigned long long>(p.compositions));
    std::printf("  heap allocations per frame: %.2f\n", static_cast<double>(p.allocations) / n);
    std::printf("  frame CPU: median %.3f ms, p99 %.3f ms\n", g.median, g.p99);
    std::printf("  bare-SDL floor: median %.3f ms, p99 %.3f ms\n", f.median, f.p99);
    std::printf("  ratio game/floor: median %.2f, p99 %.2f\n", g.median / f.median, g.p99 / f.p99);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 600;
    bool layer = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-layer") == 0)
            layer = false;
        else
            frames = std::max(20, std::atoi(argv[i]));
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char folderTemplate[] = "/tmp/bench-game-frame-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (!folder) return 1;
    Period steady, banner;
    int bannerShowings = 0;
    {
        testsupport::HeadlessRuntime runtime(std::string(folder) + "/data");
        if (!runtime.booted) return 1;
        engine::Log::SetStderr(false);
        game_app::RegisterGameScene();
        runtime.runtime->LoadFirstScene();
        engine::Engine& engine = runtime.Engine();
        auto& render = engine.Service<engine::RenderSystem>();
        render.SetRenderEveryFrame(true);
        render.SetRetainedLayer(layer);
        runtime.Frames(240);  // past the start banner's first showing, textures made, text laid out
        SDL_Renderer* renderer = engine.Service<engine::Display>().Renderer();
        std::vector<engine::DrawCommand> draws;
        draws.reserve(4096);
        for (Period* p : {&steady, &banner}) {
            p->game.reserve(static_cast<size_t>(frames));
            p->floor.reserve(static_cast<size_t>(frames));
        }
        for (int i = 0; i < frames; ++i) MeasureFrame(engine, renderer, draws, steady);

        GameUIManager* hud = GameUIManager::inst.Get();
        engine::SkeletonGraphic* start = hud ? hud->startAnim.Get() : nullptr;
        if (!start) {
            std::fprintf(stderr, "no start banner in the game scene\n");
            return 1;
        }
        const auto showing = [&] { return start->GetGameObject()->ActiveInHierarchy(); };
        while (static_cast<int>(banner.game.size()) < frames) {
            hud->PlayStartAnim();  // as a game's start plays it (not measured)
            ++bannerShowings;
            const size_t measured = banner.game.size();
            while (showing() && static_cast<int>(banner.game.size()) < frames)
                MeasureFrame(engine, renderer, draws, banner);
            if (banner.game.size() == measured) {
                std::fprintf(stderr, "the start banner did not show\n");
                return 1;
            }
            runtime.Frames(5);  // the step after it closed, not part of the showing
        }
    }
    std::filesystem::remove_all(folder);
    std::printf("game scene at 720 x 1280, software renderer, retained layer %s\n", layer ? "on" : "off");
    Report("steady play", steady);
    std::printf("(start banner: %d showings)\n", bannerShowings);
    Report("start banner", banner);
    return 0;
}
