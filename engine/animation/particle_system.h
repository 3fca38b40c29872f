#pragma once
// ParticleSystem: bursts of particles simulated in world space (moving the emitter leaves live
// particles where they are) and drawn as tinted quads. Advanced in the animation phase on game time.
//
// Play() starts a cycle: a burst of `emissionCount` particles at the emitter's position on the next
// animation pass, then one every `duration` seconds while `loop` is set. A particle lives `lifetime`
// seconds from its burst, moves at its start velocity under `gravity` and goes from its start size
// and colour to its end ones. The system has stopped when it emits no more and every particle is
// dead; the stopped handler runs once then. Randomness comes from engine::Random, so a seed repeats
// a burst exactly. Particles live in a pool sized at Play() that grows only when a burst needs
// more room, so steady play allocates nothing.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderable.h"

namespace engine {

class Sprite;

class ParticleSystem : public Renderable {
public:
    ENGINE_COMPONENT(ParticleSystem)
    using StoppedHandler = std::function<void()>;

    // What a particle looks like at the moment.
    struct ParticleState {
        Vec2 position;  // world units
        Vec2 velocity;  // world units per second
        float age = 0;  // seconds
        float size = 0;  // world units across
        Color color;
    };

    // A looping system never bursts more often than this, whatever its duration.
    static constexpr float MIN_LOOP_DURATION = 0.02f;

    int emissionCount = 12;  // particles per burst
    float duration = 1;      // seconds between bursts when looping
    bool loop = false;
    bool playOnAwake = true;  // Play() on every activation
    float lifetime = 0.6f;    // seconds
    float startSpeedMin = 1;  // world units per second, picked evenly in [min, max]
    float startSpeedMax = 3;
    float direction = 90;  // centre of the cone, degrees counter-clockwise from +x (90: up)
    float spread = 360;    // width of the cone in degrees; 360 is the full circle
    float gravity = 0;     // world units per second squared, pulling towards -y
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    std::shared_ptr<Sprite> sprite;  // nullptr: a soft round dot

    // Starts a cycle (again, when already playing); live particles go on. Emits on the next pass.
    void Play();
    // No more bursts; live particles finish. With `clear` they go at once (and the handler runs now).
    void Stop(bool clear = false);
    // From Play() until the system has stopped.
    bool IsPlaying() const { return _run.playing; }
    // True while more bursts will come.
    bool IsEmitting() const { return _run.emitting; }
    int AliveCount() const { return _run.alive; }
    // A live particle, 0 <= index < AliveCount() (else a default state).
    ParticleState GetParticle(int index) const;
    // Runs once each time the system stops; replaces the previous handler. A copy has none.
    void OnStopped(StoppedHandler handler);

    void OnEnable() override;
    // Deactivation clears every particle without running the handler.
    void OnDisable() override;
    void Draw(const Camera& camera) override;

private:
    friend class AnimationSystem;
    void Advance(float deltaTime);
    void Emit(float age);
    void CheckStopped();

    struct Particle {
        Vec2 origin;
        Vec2 velocity;  // at birth
        float age = 0;
    };
    // What a running system holds; a copy of the component starts without it.
    struct Run {
        Run() = default;
        Run(const Run&) {}
        Run& operator=(const Run&) { return *this; }

        std::vector<Particle> pool;  // [0, alive) are live
        int alive = 0;
        bool playing = false;
        bool emitting = false;
        double time = 0;       // since Play()
        double nextBurst = 0;  // when the next burst is due
        std::shared_ptr<StoppedHandler> onStopped;
        std::shared_ptr<Sprite> dot;
    };
    Run _run;
};

}  // namespace engine
