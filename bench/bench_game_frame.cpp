// The game scene's frame in steady play, headless on the software renderer at 720 × 1280: heap
// allocations per frame (there should be none), and the frame's CPU time beside a bare-SDL floor
// that clears, draws the very textures the game's frame drew (same places, sizes, tints) straight
// through SDL and presents, alternated frame by frame so both see the same machine.
//
//   build/bin/bench_game_frame [frames]

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/draw_utils.h"
#include "engine/render/render_system.h"
#include "tests/support/headless_runtime.h"
#include "bench/counting_allocator.h"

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

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The floor: what SDL itself costs to draw the game's last frame again on the same renderer.
void FloorFrame(SDL_Renderer* renderer, const std::vector<engine::TextureDraw>& draws) {
    SDL_SetRenderDrawColor(renderer, 30, 33, 80, 255);
    SDL_RenderClear(renderer);
    for (const engine::TextureDraw& d : draws) {
        SDL_SetTextureColorMod(d.texture, Channel(d.tint.r), Channel(d.tint.g), Channel(d.tint.b));
        SDL_SetTextureAlphaMod(d.texture, Channel(d.tint.a));
        const SDL_FRect dst{d.x, d.y, d.width, d.height};
        SDL_RenderCopyExF(renderer, d.texture, nullptr, &dst, d.angle, nullptr, static_cast<SDL_RendererFlip>(d.flip));
    }
    SDL_RenderPresent(renderer);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(20, std::atoi(argv[1])) : 600;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char folderTemplate[] = "/tmp/bench-game-frame-XXXXXX";
    const char* folder = mkdtemp(folderTemplate);
    if (!folder) return 1;
    std::vector<double> game, floor;
    long allocations = 0;
    unsigned long drawsPerFrame = 0;
    {
        testsupport::HeadlessRuntime runtime(std::string(folder) + "/data");
        if (!runtime.booted) return 1;
        engine::Log::SetStderr(false);
        game_app::RegisterGameScene();
        runtime.runtime->LoadFirstScene();
        engine::Engine& engine = runtime.Engine();
        engine.Service<engine::RenderSystem>().SetRenderEveryFrame(true);
        runtime.Frames(240);  // past the start banner's first showing, textures made, text laid out
        SDL_Renderer* renderer = engine.Service<engine::Display>().Renderer();
        std::vector<engine::TextureDraw> draws;
        draws.reserve(4096);
        game.reserve(static_cast<size_t>(frames));
        floor.reserve(static_cast<size_t>(frames));
        const unsigned long drawnBefore = engine::TexturesDrawn();
        const long before = bench::allocations;
        long floorAllocations = 0;
        for (int i = 0; i < frames; ++i) {
            draws.clear();
            engine::RecordTextureDraws(&draws);
            const double start = ThreadCpuSeconds();
            engine.Step(1.0 / 60);
            game.push_back(ThreadCpuSeconds() - start);
            engine::RecordTextureDraws(nullptr);
            const long afterGame = bench::allocations;
            const double floorStart = ThreadCpuSeconds();
            FloorFrame(renderer, draws);
            floor.push_back(ThreadCpuSeconds() - floorStart);
            floorAllocations += bench::allocations - afterGame;
        }
        allocations = bench::allocations - before - floorAllocations;
        drawsPerFrame = (engine::TexturesDrawn() - drawnBefore) / static_cast<unsigned long>(frames);
    }
    std::filesystem::remove_all(folder);
    const Figures g = Of(game), f = Of(floor);
    std::printf("game scene, %d frames of steady play, %lu textures a frame\n", frames, drawsPerFrame);
    std::printf("  heap allocations per frame: %.2f\n", static_cast<double>(allocations) / frames);
    std::printf("  frame CPU: median %.3f ms, p99 %.3f ms\n", g.median, g.p99);
    std::printf("  bare-SDL floor: median %.3f ms, p99 %.3f ms\n", f.median, f.p99);
    std::printf("  ratio game/floor: median %.2f, p99 %.2f\n", g.median / f.median, g.p99 / f.p99);
    return 0;
}
