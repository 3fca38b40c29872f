#include "engine/animation/particle_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/animation/animation_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/draw_utils.h"
#include "engine/render/sprite.h"

namespace engine {
namespace {
// Float ages of 1/60 steps land a hair either side of the lifetime; this close counts as dead.
constexpr float EPSILON = 1e-5f;
constexpr int DOT_SIZE = 64;

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// White with a smooth round fall-off, made once and shared by every system drawing it; the sprite
// makes its texture for whichever renderer is open.
std::shared_ptr<Sprite> SoftDot() {
    static std::weak_ptr<Sprite> cached;
    if (auto dot = cached.lock()) return dot;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, DOT_SIZE, DOT_SIZE, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("particles: no surface for the dot: ") + SDL_GetError());
        return nullptr;
    }
    const float radius = DOT_SIZE / 2.0f;
    for (int y = 0; y < DOT_SIZE; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < DOT_SIZE; ++x) {
            const float dx = (x + 0.5f - radius) / radius;
            const float dy = (y + 0.5f - radius) / radius;
            const float edge = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            const float alpha = edge * edge * (3 - 2 * edge);  // smoothstep: no hard rim
            row[x] = SDL_MapRGBA(surface->format, 255, 255, 255, Channel(alpha));
        }
    }
    auto dot = Sprite::FromSurface(surface, "particle dot");
    if (!dot) Log::Error("particles: the dot cannot be made");
    cached = dot;
    return dot;
}
}  // namespace

void ParticleSystem::Play() {
    const float interval = std::max(duration, MIN_LOOP_DURATION);
    const int bursts = loop ? static_cast<int>(std::ceil(lifetime / interval)) + 1 : 1;
    const size_t needed = static_cast<size_t>(_run.alive) + static_cast<size_t>(std::max(emissionCount, 0)) * bursts;
    if (_run.pool.size() < needed) _run.pool.resize(needed);
    _run.playing = true;
    _run.emitting = true;
    _run.time = 0;
    _run.nextBurst = 0;
}

void ParticleSystem::Stop(bool clear) {
    _run.emitting = false;
    if (clear) _run.alive = 0;
    if (clear) CheckStopped();
}

ParticleSystem::ParticleState ParticleSystem::GetParticle(int index) const {
    if (index < 0 || index >= _run.alive) return {};
    const Particle& p = _run.pool[index];
    const float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    ParticleState s;
    s.age = p.age;
    // Constant gravity has a closed form, so a long frame lands where many short ones would.
    s.position = p.origin + p.velocity * p.age + Vec2(0, -0.5f * gravity * p.age * p.age);
    s.velocity = p.velocity + Vec2(0, -gravity * p.age);
    s.size = startSize + (endSize - startSize) * t;
    s.color = Mix(startColor, endColor, t);
    return s;
}

void ParticleSystem::OnStopped(StoppedHandler handler) {
    _run.onStopped = handler ? std::make_shared<StoppedHandler>(std::move(handler)) : nullptr;
}

void ParticleSystem::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Existing()) system->Remove(this);
    _run.alive = 0;
    _run.playing = false;
    _run.emitting = false;
}

void ParticleSystem::Advance(float deltaTime) {
    if (!_run.playing) return;
    // Age and retire first; the pool stays packed by moving the last live particle into the gap.
    for (int i = 0; i < _run.alive;) {
        Particle& p = _run.pool[i];
        p.age += deltaTime;
        if (p.age + EPSILON >= lifetime) {
            p = _run.pool[--_run.alive];
            continue;
        }
        ++i;
    }
    _run.time += deltaTime;
    const double interval = std::max(duration, MIN_LOOP_DURATION);
    while (_run.emitting && _run.nextBurst <= _run.time + EPSILON) {
        // A burst due part-way through the frame is that much older at its end.
        Emit(static_cast<float>(std::max(0.0, _run.time - _run.nextBurst)));
        if (loop)
            _run.nextBurst += interval;
        else
            _run.emitting = false;
    }
    CheckStopped();
}

void ParticleSystem::Emit(float age) {
    if (age + EPSILON >= lifetime) return;
    const Vec3 at = GetTransform()->Position();
    const float halfSpread = std::clamp(spread, 0.0f, 360.0f) / 2;
    // Settings changed after Play() can ask for more room; the pool grows once, then holds.
    const size_t needed = static_cast<size_t>(_run.alive) + static_cast<size_t>(std::max(emissionCount, 0));
    if (_run.pool.size() < needed) _run.pool.resize(needed);
    for (int n = 0; n < emissionCount; ++n) {
        const float degrees = direction + Random::Range(-halfSpread, halfSpread);
        const float speed = Random::Range(startSpeedMin, startSpeedMax);
        const float radians = degrees * std::numbers::pi_v<float> / 180;
        Particle& p = _run.pool[_run.alive++];
        p.origin = at.XY();
        p.velocity = Vec2(std::cos(radians), std::sin(radians)) * speed;
        p.age = age;
    }
}

void ParticleSystem::CheckStopped() {
    if (!_run.playing || _run.emitting || _run.alive > 0) return;
    _run.playing = false;
    if (!_run.onStopped) return;
    // Held by a shared pointer so the handler may replace itself, or Play() again, while it runs.
    const std::shared_ptr<StoppedHandler> handler = _run.onStopped;
    (*handler)();
}

void ParticleSystem::Draw(const Camera& camera) {
    if (_run.alive == 0) return;
    if (!Engine::Current()->Service<Display>().Renderer()) return;
    if (!sprite && !_run.dot) _run.dot = SoftDot();
    Sprite* image = sprite ? sprite.get() : _run.dot.get();
    if (!image || image->Height() <= 0) return;
    const float ppu = camera.PixelsPerUnit();
    const float aspect = static_cast<float>(image->Width()) / image->Height();
    // One raster for the largest particle, so vector art is not redrawn as particles change size.
    const float largest = std::max(startSize, endSize) * ppu;
    SDL_Texture* texture = image->TextureFor(largest * aspect, largest);
    if (!texture) return;
    for (int i = 0; i < _run.alive; ++i) {
        const ParticleState s = GetParticle(i);
        if (s.color.a <= 0 || s.size <= 0) continue;
        const Vec3 centre = camera.WorldToScreenPoint(s.position);
        const float h = s.size * ppu;
        DrawTexture(texture, centre.XY(), h * aspect, h, 0, s.color);
    }
}

}  // namespace engine
