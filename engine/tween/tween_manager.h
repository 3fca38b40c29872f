#pragma once
// TweenManager: owns every tween of one engine and advances them in the frame's tween pass.
// It is an engine service: made on first use (Tweens:: does that), joined to the engine's
// FramePhase::Tweens hook, and destroyed with its engine, tweens and all, without callbacks.
// Game code goes through Tweens:: and the handles; the timing rule is written in tweens.h.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

class Component;
class Engine;
class Object;
class Transform;
struct TweenState;
enum class TweenKind : uint8_t;

class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // The current engine's manager, made on first use; nullptr outside a run.
    static TweenManager* Current();
    // The current engine's manager if it has one; never makes one.
    static TweenManager* Existing();
    // The manager of `engine`, made and hooked into its tween pass on first use.
    static TweenManager& Of(Engine& engine);

    // One tween pass (the frame hook calls this with the engine clock's deltas).
    void Update(float deltaTime, float unscaledDeltaTime);

    // Makers behind Tweens:: (same contracts).
    Tween MoveLocal(Transform* target, Vec3 to, float duration);
    Tween Move(Transform* target, Vec3 worldTo, float duration);
    Tween Scale(Transform* target, Vec3 to, float duration);
    Tween Fade(Component* target, float to, float duration);
    Tween Path(Transform* target, std::vector<Vec3> waypoints, float duration, bool local);
    Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    Tween Interval(float duration);
    Sequence NewSequence();

    // Top-level tweens (not inside a sequence) only.
    int Kill(const Object* target, bool complete);
    void KillAll(bool complete);
    bool IsTweening(const Object* target) const;
    size_t Count() const;

    // Plumbing for the handles: the live record behind a handle, or nullptr.
    TweenState* Find(const Tween& handle) const;
    void Play(TweenState& s);
    void Pause(TweenState& s);
    void Rewind(TweenState& s);
    void Restart(TweenState& s);
    void Complete(TweenState& s);
    void Kill(TweenState& s, bool complete);
    // Puts `child` on the sequence's timeline at `time`; false (with a warning) when refused.
    bool Add(TweenState& sequence, double time, const Tween& child);
    // Adds a callback entry at `time` (refused once the sequence has started).
    bool AddCallback(TweenState& sequence, double time, Tween::Callback callback);
    // The sequence a child belongs to, or nullptr for a top-level tween.
    TweenState* ParentOf(const TweenState& s) const;
    // True while the tween may still take setup (delay, loops, children): not started, not nested.
    static bool Editable(const TweenState& s);

private:
    class Busy;
    struct Entry {
        uint32_t slot;
        uint32_t generation;
    };

    TweenState& NewState(TweenKind kind, float duration, Tween& handle);
    Tween TransformTweener(TweenKind kind, const char* maker, Transform* target, Vec3 to, float duration);
    TweenState* Resolve(uint32_t slot, uint32_t generation) const;
    static bool Matches(const TweenState& s, const Object* target, bool targetIsObject);

    // The time machinery. Each returns false when the tween died or was rewound, restarted or
    // completed by one of its callbacks, so the caller stops touching it.
    bool Advance(TweenState& s, double dt);
    bool RenderLoop(TweenState& s, int loop, double loopTime, bool fire);
    bool DriveSequence(TweenState& s, double u, bool fire);
    void GotoQuiet(TweenState& s, double time);
    void RewindQuiet(TweenState& s);
    // Most tweens have no callbacks: the test for one stays inline, out of the call.
    bool Fire(TweenState& s, Tween::Callback& callback) { return !callback || RunCallback(s, callback); }
    bool RunCallback(TweenState& s, Tween::Callback& callback);
    void KillQuiet(TweenState& s);
    void FlushFrees();

    std::vector<std::unique_ptr<TweenState>> _slots;  // records never move: callbacks may add tweens
    std::vector<uint32_t> _freeSlots;
    std::vector<uint32_t> _pendingFrees;  // killed while a callback may still be running
    std::vector<uint32_t> _freeScratch;
    std::vector<Entry> _active;           // top-level tweens in creation order
    int _busy = 0;
    bool _updating = false;
    Engine* _engine = nullptr;
    int _hookId = 0;
};

}  // namespace engine
