#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/static_state.h"

namespace engine {

Engine::Engine() : _previous(s_current) { s_current = this; }

Engine::~Engine() {
    Shutdown();
    s_current = _previous;
    // The last engine of the process is gone: the next run starts as the app starts.
    if (!s_current) {
        StaticState::ResetAll();
        detail::ForgetHandleTable();
    }
}

void Engine::Shutdown() {
    // Tear the objects down while this engine is still current, so callbacks see their world.
    Engine* outer = s_current;
    s_current = this;
    world.DestroyAll();
    while (!_services.empty()) _services.pop_back();
    _hooks.clear();
    s_current = outer;
}

void Engine::Step(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    FrameClock& c = clock;
    ++c.frameCount;
    c.unscaledDeltaTime = static_cast<float>(realDelta);
    // Sums in double so that fixed steps add up exactly enough (60 × 1/60 = 1).
    const double gameDelta =
        c.gameClockHeld ? 0.0 : std::min(realDelta, static_cast<double>(c.maxDeltaTime)) * c.timeScale;
    c.deltaTime = static_cast<float>(gameDelta);
    c.gameTime += gameDelta;
    c.realTime += realDelta;

    RunPhase(FramePhase::Input);
    world.RunStarts();
    world.RunUpdates();
    routines.ResumeDue(c.frameCount, c.gameTime, c.realTime);
    RunPhase(FramePhase::Tweens);
    world.RunLateUpdates();
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Render);
    world.FlushDestroys(c.gameTime);
    scenes.ApplyPendingLoad();
}

void Engine::StepFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) Step(dt);
}

int Engine::AddFrameHook(FramePhase phase, Hook hook) {
    const int id = _nextHookId++;
    _hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveFrameHook(int id) {
    std::erase_if(_hooks, [id](const HookEntry& h) { return h.id == id; });
}

void Engine::RunPhase(FramePhase phase) {
    for (size_t i = 0; i < _hooks.size(); ++i)
        if (_hooks[i].phase == phase) _hooks[i].hook();
}

}  // namespace engine
