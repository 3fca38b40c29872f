#pragma once
// Engine: the world, the routine scheduler, the frame clock and the scenes of one run, and the
// frame loop that drives them. One engine is current at a time; tests make one per test.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"

namespace engine {

// Where services outside the core (HTTP, input, tweens, animation, drawing) join the frame.
enum class FramePhase { Input, Tweens, Animation, Render, Count };

struct FrameClock {
    double gameTime = 0;       // scaled seconds since start
    double realTime = 0;       // unscaled seconds since start
    float deltaTime = 0;       // this frame, scaled (and capped)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    // Game time stands still while held, whatever the scale: the game is covered by another
    // screen, as a device stops it under a full-screen advertisement. Real time goes on.
    bool gameClockHeld = false;
    float maxDeltaTime = 0.25f;  // a stall never makes game time jump further than this
    uint64_t frameCount = 0;
};

class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    // When no engine is left, runs every StaticState reset and empties the handle table (when no
    // object is left either).
    ~Engine();
    // Destroys every object, then the services, then the hooks. The destructor calls it; the
    // runtime calls it earlier to shut the platform down in its fixed order. Idempotent.
    void Shutdown();

    // The current engine; nullptr outside a run.
    static Engine* Current() { return s_current; }

    // One frame of `realDelta` seconds, every phase in order.
    void Step(double realDelta);
    // Runs `count` frames of `dt` seconds each.
    void StepFrames(int count, double dt);

    using Hook = std::function<void()>;
    // Joins a phase of every frame; hooks of a phase run in the order added. Returns an id.
    int AddFrameHook(FramePhase phase, Hook hook);
    void RemoveFrameHook(int id);

    // Application notices to every awake, active component.
    void DeliverPause(bool paused) { world.DeliverPause(paused); }
    void DeliverQuit() { world.DeliverQuit(); }

    // Engine-owned services (tween manager, HTTP client, input, display, ...), one per type.
    // Made on first use; destroyed in reverse order of creation after the world is torn down.
    template <class T>
    T& Service() {
        for (auto& entry : _services)
            if (entry.type == &ServiceTag<T>) return *static_cast<T*>(entry.object.get());
        auto owned = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(owned.get());
        _services.push_back({&ServiceTag<T>, std::move(owned)});
        return *raw;
    }
    template <class T>
    T* FindService() {
        for (auto& entry : _services)
            if (entry.type == &ServiceTag<T>) return static_cast<T*>(entry.object.get());
        return nullptr;
    }

    World world;
    RoutineScheduler routines;
    SceneManager scenes;
    FrameClock clock;

private:
    struct HookEntry {
        int id;
        FramePhase phase;
        Hook hook;
    };
    void RunPhase(FramePhase phase);
    template <class T>
    static inline const char ServiceTag = 0;
    struct ServiceEntry {
        const void* type;
        std::shared_ptr<void> object;
    };
    std::vector<ServiceEntry> _services;

    static inline Engine* s_current = nullptr;
    Engine* _previous = nullptr;
    std::vector<HookEntry> _hooks;
    int _nextHookId = 1;
};

}  // namespace engine
