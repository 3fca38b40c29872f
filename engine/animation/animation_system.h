#pragma once
// AnimationSystem: advances the enabled animation controllers, skeletons and particle systems of one
// engine in the frame's animation phase, on game time (the clock's scaled delta). An engine service:
// made on first use and joined to FramePhase::Animation. Components join in OnEnable and leave in
// OnDisable, so a frame walks a short list instead of the world.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/animation/pose_cache.h"
#include "engine/core/ref.h"

namespace engine {

class AnimationController;
class Engine;
class ParticleSystem;
class SkeletonRuntimeBase;

class AnimationSystem {
public:
    AnimationSystem() = default;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;
    ~AnimationSystem();

    // The current engine's system, made and hooked on first use; nullptr outside a run.
    static AnimationSystem* Current();
    // The current engine's system if it has one; never makes one.
    static AnimationSystem* Existing();
    // The system of `engine`, made and joined to its animation phase on first use.
    static AnimationSystem& Of(Engine& engine);

    // Joining twice is harmless; leaving while a pass runs takes effect at once.
    void Add(AnimationController* controller);
    void Remove(AnimationController* controller);
    void Add(SkeletonRuntimeBase* skeleton);
    void Remove(SkeletonRuntimeBase* skeleton);
    void Add(ParticleSystem* particles);
    void Remove(ParticleSystem* particles);

    // One pass: controllers, then skeletons, then particles, each by `deltaTime` game seconds
    // (negative counts as 0). What joins during a pass waits for the next one.
    void Advance(float deltaTime);

    // How many components are joined (controllers + skeletons + particle systems).
    size_t Count() const;

private:
    // Weak handles, so a component that died without leaving can never be reached.
    template <class T>
    class Registry {
    public:
        void Add(T* item) {
            if (!item) return;
            for (const Ref<T>& r : _items)
                if (r.Get() == item) return;
            _items.emplace_back(item);
        }
        void Remove(T* item, bool advancing) {
            for (Ref<T>& r : _items)
                if (r.Get() == item) {
                    r.Reset();  // a hole: the pass in progress keeps its indices
                    break;
                }
            if (!advancing) Compact();
        }
        template <class F>
        void ForEach(F&& visit) {
            const size_t count = _items.size();
            for (size_t i = 0; i < count; ++i)
                if (T* item = _items[i].Get()) visit(*item);
        }
        void Compact() {
            std::erase_if(_items, [](const Ref<T>& r) { return !r; });
        }
        size_t Count() const {
            return static_cast<size_t>(std::count_if(_items.begin(), _items.end(), [](const Ref<T>& r) { return bool(r); }));
        }

    private:
        std::vector<Ref<T>> _items;
    };

    Registry<AnimationController> _controllers;
    Registry<SkeletonRuntimeBase> _skeletons;
    Registry<ParticleSystem> _particles;
    PoseCache _poses;
    bool _advancing = false;
    Engine* _engine = nullptr;
    int _hookId = 0;
};

}  // namespace engine
