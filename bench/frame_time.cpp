// Frame-time harness: CPU time per frame (median and 99th percentile) of a busy scene drawn by the
// software renderer at 720 × 1280, headless: 200 sprites, 50 labels, 20 running tweens.
//
//   build/bin/bench_frame [frames]

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/font_library.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace {
using namespace engine;

// Counts only the CPU time of the calling thread: sleeping, waiting and the work of other threads
// don't show. Whole seconds and nanoseconds are joined, so 2 s and 500000000 ns give 2.5.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Draws its positions from Random, so the seed must be set before the call for the layout to
// repeat.
void BuildScene() {
    GameObject::Create("camera")->AddComponent<Camera>();
    const char* sprites[] = {"sprites/block_blue.svg", "sprites/block_green.svg", "sprites/block_orange.svg",
                             "sprites/block_pink.svg", "sprites/block_purple.svg", "sprites/cell_empty.svg"};
    std::vector<Transform*> movers;
    for (int i = 0; i < 200; ++i) {
        GameObject* g = GameObject::Create("sprite" + std::to_string(i));
        g->GetTransform()->SetPosition({Random::Range(-3.3f, 3.3f), Random::Range(-6.0f, 6.0f), 0});
        auto* r = g->AddComponent<SpriteRenderer>();
        // Cycles through the six pictures: 200 = 33 * 6 + 2, so the first two are used 34 times
        // and the others 33.
        r->sprite = Sprite::Load(sprites[i % 6]);
        r->sortingOrder = i % 3;
        if (i < 20) movers.push_back(g->GetTransform());
    }
    for (int i = 0; i < 25; ++i) {
        GameObject* g = GameObject::Create("label" + std::to_string(i));
        g->GetTransform()->SetPosition({Random::Range(-2.5f, 2.5f), Random::Range(-6.0f, 6.0f), 0});
        auto* label = g->AddComponent<TextLabel>();
        label->SetText("得分 " + std::to_string(i * 37));
        label->sortingOrder = 5;
    }
    Canvas* canvas = Canvas::Create("hud");
    for (int i = 0; i < 25; ++i) {
        RectTransform* rect = RectTransform::Create("ui" + std::to_string(i), canvas->GetTransform());
        // Rows are 48 apart and 44 high, which leaves a gap of 4. The offset runs from -40 for the
        // first row to -1192 for the last.
        rect->Place({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40.0f - i * 48}, {400, 44});
        auto* label = rect->GetGameObject()->AddComponent<Label>();
        label->SetText("红包 " + std::to_string(i) + ".00 元");
        label->fontSize = 32;
        label->shadow = true;
    }
    for (size_t i = 0; i < movers.size(); ++i) {
        const Vec3 p = movers[i]->Position();
        // Durations grow from 0.8 s to 1.75 s over the 20 movers, so their turning points spread
        // over different frames.
        Tweens::Move(movers[i], {p.x, p.y + 1.5f, 0}, 0.8f + 0.05f * i).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is no number, and max raises that to 10, so the percentiles below
    // always have samples.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    // Must come before SDL_Init, which picks the video driver. The last argument replaces a value
    // already set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    // Declared outside the block so the samples outlive the engine, which is destroyed at the
    // block's end, before SDL_Quit.
    std::vector<double> times;
    {
        Engine engine;
        Random::InitState(1);
        DisplayOptions options;
        options.headless = true;
        if (!engine.Service<Display>().Open(options) || !engine.Service<FontLibrary>().Init()) return 1;
        engine.Service<Input>();
        engine.Service<RenderSystem>().SetRenderEveryFrame(true);
        engine.Service<UiSystem>();
        BuildScene();
        engine.StepFrames(30, 1.0 / 60);  // warm up: textures, text, tween starts
        // Room for every sample up front, so the vector never has to grow between frames.
        times.reserve(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) {
            const double start = ThreadCpuSeconds();
            engine.Step(1.0 / 60);
            times.push_back(ThreadCpuSeconds() - start);
        }
    }
    SDL_Quit();
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2] * 1000;
    // With 600 frames the median is times[300] and this is times[594], the sixth slowest. With 10
    // frames the index is 9, the slowest one.
    const double p99 = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1000;
    std::printf("frames %d  median %.3f ms  p99 %.3f ms  (software renderer, 720x1280, 200 sprites, 50 labels, "
                "20 tweens)\n",
                frames, median, p99);
    return 0;
}
