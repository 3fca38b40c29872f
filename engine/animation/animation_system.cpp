#include "engine/animation/animation_system.h"

#include "engine/animation/animation_controller.h"
#include "engine/animation/particle_system.h"
#include "engine/animation/skeleton_runtime_base.h"
#include "engine/core/engine.h"

namespace engine {

AnimationSystem::~AnimationSystem() {
    if (_engine) _engine->RemoveFrameHook(_hookId);
}

AnimationSystem* AnimationSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

AnimationSystem* AnimationSystem::Existing() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindService<AnimationSystem>() : nullptr;
}

AnimationSystem& AnimationSystem::Of(Engine& engine) {
    AnimationSystem& system = engine.Service<AnimationSystem>();
    if (!system._engine) {
        system._engine = &engine;
        // The hook looks the system up each frame rather than holding on to it.
        Engine* owner = &engine;
        system._hookId = engine.AddFrameHook(FramePhase::Animation, [owner] {
            if (AnimationSystem* s = owner->FindService<AnimationSystem>()) s->Advance(owner->clock.deltaTime);
        });
    }
    return system;
}

void AnimationSystem::Add(AnimationController* controller) { _controllers.Add(controller); }
void AnimationSystem::Remove(AnimationController* controller) { _controllers.Remove(controller, _advancing); }
void AnimationSystem::Add(SkeletonRuntimeBase* skeleton) { _skeletons.Add(skeleton); }
void AnimationSystem::Remove(SkeletonRuntimeBase* skeleton) { _skeletons.Remove(skeleton, _advancing); }
void AnimationSystem::Add(ParticleSystem* particles) { _particles.Add(particles); }
void AnimationSystem::Remove(ParticleSystem* particles) { _particles.Remove(particles, _advancing); }

size_t AnimationSystem::Count() const { return _controllers.Count() + _skeletons.Count() + _particles.Count(); }

void AnimationSystem::Advance(float deltaTime) {
    if (deltaTime < 0) deltaTime = 0;
    // Only the outermost pass compacts, should a callback ever run a pass of its own.
    const bool outer = !_advancing;
    _advancing = true;
    // A fixed order by kind, so a frame never depends on which component happened to join first.
    _controllers.ForEach([deltaTime](AnimationController& c) { c.Advance(deltaTime); });
    _skeletons.ForEach([this, deltaTime](SkeletonRuntimeBase& s) { s.Advance(deltaTime, &_poses); });
    _particles.ForEach([deltaTime](ParticleSystem& p) { p.Advance(deltaTime); });
    if (!outer) return;
    _advancing = false;
    _poses.Clear();  // a pose is shared within a pass; the next one has its own moment
    _controllers.Compact();
    _skeletons.Compact();
    _particles.Compact();
}

}  // namespace engine
