#pragma once
// Tween: a handle to one running tween (a tweener, an interval or a sequence) of the current
// engine. Handles are cheap values; once the tween is killed (by hand, by auto-kill on completion,
// by its target going away or with its engine) every handle to it reads dead and every call on it
// does nothing. Make tweens with Tweens:: (tweens.h), which also explains when they run.
//
// Setters chain: Tweens::MoveLocal(t, to, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(fn);
// Set a tween up right after making it: SetDelay and SetLoops are only taken before its first
// tween pass, and not at all once it is inside a sequence. A tween inside a sequence follows the
// sequence: its play controls are ignored (with a warning); control the sequence instead.

#include <cstdint>
#include <functional>

#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenManager;

// Restart: every loop runs from the start values. Yoyo: every other loop runs backwards.
enum class LoopType { Restart, Yoyo };

class Tween {
public:
    using Callback = std::function<void()>;

    // A dead handle.
    Tween() = default;

    // The curve of the tween's progress (tweeners start as OutQuad, sequences as Linear).
    Tween& SetEase(Ease ease);
    // Game seconds to wait (only while playing) before it starts; negative counts as 0.
    Tween& SetDelay(float seconds);
    // Plays `count` loops; any negative count loops forever, 0 counts as 1. The delay runs once.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Real-time tweens advance with the unscaled delta, so they go on at time scale 0.
    Tween& SetUpdate(bool realtime);
    // True (the default): killed as soon as it completes. False: stays, complete, for Restart.
    Tween& SetAutoKill(bool autoKill);
    // What Tweens::Kill / IsTweening find it by; tweeners start with their Transform or component.
    // Once the target is destroyed the tween ends quietly, without callbacks.
    Tween& SetTarget(Ref<Object> target);

    // Once, the first time it starts playing (after its delay).
    Tween& OnStart(Callback callback);
    // Every time it starts or resumes playing (after its delay).
    Tween& OnPlay(Callback callback);
    // After every tween pass that moved it, values already applied.
    Tween& OnUpdate(Callback callback);
    // At the end of every loop (the last one included).
    Tween& OnStepComplete(Callback callback);
    // Once, at the very end (never for a tween that loops forever, nor on a plain Kill).
    Tween& OnComplete(Callback callback);

    // Resumes a paused tween; OnPlay fires at once when it had already started. No effect once complete.
    void Play();
    void Pause();
    void TogglePause();
    // Back to its start values (a sequence restores every child it reached, last first), delay
    // and loops included, and paused. A tween that never started is only paused.
    void Rewind();
    // Rewind, then plays as if just made: the next tween pass starts it with zero elapsed time.
    void Restart();
    // Jumps to the end at once, firing what it passes and OnComplete (then auto-kill applies).
    // No effect on a tween that loops forever.
    void Complete();
    // Kills it now; with `complete`, Complete() runs first. Safe from the tween's own callbacks.
    void Kill(bool complete = false);

    // Not killed yet (a completed tween with auto-kill off is still active).
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played after the delay: over every loop, or within the current one.
    float Elapsed(bool includeLoops = true) const;
    // Seconds without the delay: all loops (infinite when looping forever) or one loop.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    bool operator==(const Tween&) const = default;

protected:
    friend class TweenManager;
    Tween(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}

    uint32_t _slot = UINT32_MAX;
    uint32_t _generation = 0;  // unique in the process, so a handle never reaches a later tween
};

}  // namespace engine
