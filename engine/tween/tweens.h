#pragma once
// Tweens: make, find and kill the tweens of the current engine.
//
//   Tweens::MoveLocal(piece, slot, 0.25f).SetEase(Ease::OutBack);
//   Tweens::NewSequence().Append(Tweens::Scale(t, {1.2f, 1.2f}, 0.1f)).Append(Tweens::Scale(t, Vec3::One(), 0.1f));
//
// Timing (what every caller may rely on):
// - A tween made (or restarted) during a frame starts in that frame's tween pass (after Update
//   and the routines, before LateUpdate) with zero elapsed time: after any delay is over it
//   captures its from-values, fires OnStart/OnPlay and applies t = 0 there. Made between frames,
//   it starts in the next frame's pass. Each later pass advances it by that frame's delta (game
//   delta, or the unscaled one for SetUpdate(true)). So at a fixed 1/60 step a 1 s tween
//   completes in the tween pass of exactly the 60th frame after the one it started in; sums of
//   steps count as reaching a boundary within 10 microseconds of it.
// - From-values are read when the tween starts (after its delay), not when it is made: a tween
//   made now and delayed picks up wherever the object is by then.
// - A completed tween with auto-kill is removed in the same pass (handles read dead right after).
// - A tween whose target (or driven Transform/component) is destroyed, or has Destroy pending,
//   ends quietly in the next pass: no callbacks, no values written.
// - Callbacks may make, kill, complete or restart any tween, their own included. Tweens made
//   during a pass still start in that pass; a tween killed during a pass gets nothing more.
//
// Outside a run (no current engine) every maker logs an error and returns a dead handle.
// Tweeners ease OutQuad unless told otherwise; intervals and sequences run linear.

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

class Component;
class Object;
class Transform;

class Tweens {
public:
    // Local position to `to`. A null target is refused (error log, dead handle), as in every maker.
    static Tween MoveLocal(Transform* target, Vec3 to, float duration);
    // World position to `worldTo`, however the parents move meanwhile.
    static Tween Move(Transform* target, Vec3 worldTo, float duration);
    // Local scale to `to`.
    static Tween Scale(Transform* target, Vec3 to, float duration);
    // Opacity of a component implementing IOpacity to `to`; any other component is refused.
    static Tween Fade(Component* target, float to, float duration);
    // Along a Catmull-Rom curve from the current position through every waypoint, at an even
    // speed (time is spread by length); world positions unless `local`. No waypoints: refused.
    static Tween Path(Transform* target, std::vector<Vec3> waypoints, float duration, bool local = false);
    // Any float: `getter` is read once when the tween starts, `setter` gets every value.
    static Tween Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    // A tween of `duration` seconds that changes nothing (a wait, alone or in a sequence).
    static Tween Interval(float duration);
    // Calls `callback` (as OnComplete) after `seconds`.
    static Tween Delay(float seconds, Tween::Callback callback);
    // An empty sequence to fill with Append/Join/Insert... before its first tween pass.
    static Sequence NewSequence();

    // Kills every top-level tween whose target is `target` (for a GameObject: it or any of its
    // components); with `complete` they jump to their end first. Returns how many were killed.
    static int Kill(Object* target, bool complete = false);
    static int Kill(const Ref<Object>& target, bool complete = false);
    static void KillAll(bool complete = false);
    // A live top-level tween has this target (same matching as Kill), playing or paused.
    static bool IsTweening(Object* target);
    static bool IsTweening(const Ref<Object>& target);
    // Live top-level tweens (a sequence counts once, with its children).
    static size_t Count();
};

}  // namespace engine
