/*
 * Reads a tween's start values off its target, writes blended values back, and clears the record
 * for reuse. Capture has to run before the first Apply, since Apply blends from the stored start
 * value or follows the curve that Capture built. Both switch on the kind to pick the fields that
 * count; intervals and sequences read and write no values here.
 */
#include "engine/tween/tween_state.h"

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

// Exact at both ends, unlike a + (b - a) * t.
float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
// Nothing is clamped, so an eased value above 1 overshoots: from 2 to 10 at 1.1 gives 10.8.
Vec3 Mix(Vec3 a, Vec3 b, float t) { return {Mix(a.x, b.x, t), Mix(a.y, b.y, t), Mix(a.z, b.z, t)}; }

}  // namespace

bool TweenState::Capture() {
    // This check is what lets the cases below use transform and opacity without testing them.
    if (TargetGone()) return false;
    switch (kind) {
        case TweenKind::MoveLocal: from = transform->LocalPosition(); break;
        case TweenKind::Move: from = transform->Position(); break;
        case TweenKind::Scale: from = transform->LocalScale(); break;
        case TweenKind::Fade: fromValue = opacity->Opacity(); break;
        case TweenKind::Path:
            from = local ? transform->LocalPosition() : transform->Position();
            // The curve starts at the position just read, so it can't be built before the tween
            // starts.
            path.Build(from, waypoints);
            break;
        case TweenKind::Float: fromValue = getter ? getter() : 0; break;
        case TweenKind::Interval:
        case TweenKind::Sequence: break;
    }
    return true;
}

void TweenState::Apply(float eased) {
    switch (kind) {
        case TweenKind::MoveLocal:
            if (Transform* t = transform.Get()) t->SetLocalPosition(Mix(from, to, eased));
            break;
        case TweenKind::Move:
            if (Transform* t = transform.Get()) t->SetPosition(Mix(from, to, eased));
            break;
        case TweenKind::Scale:
            if (Transform* t = transform.Get()) t->SetLocalScale(Mix(from, to, eased));
            break;
        case TweenKind::Fade:
            // opacity is a raw pointer, so the component's Ref is resolved first to show that it
            // is still valid.
            if (component.Get()) opacity->SetOpacity(Mix(fromValue, toValue, eased));
            break;
        case TweenKind::Path:
            if (Transform* t = transform.Get()) {
                const Vec3 p = path.At(eased);
                local ? t->SetLocalPosition(p) : t->SetPosition(p);
            }
            break;
        case TweenKind::Float:
            if (setter) setter(Mix(fromValue, toValue, eased));
            break;
        case TweenKind::Interval:
        case TweenKind::Sequence: break;
    }
}

void TweenState::Reset() {
    // Field by field: a fresh object would drop the vectors' capacity, and reuse is the point.
    generation = 0;
    parent = NO_PARENT;
    // Counts on instead of going back to 0, so a serial noted before the reset no longer matches.
    ++serial;
    kind = TweenKind::Interval;
    ease = Ease::OutQuad;
    loopType = LoopType::Restart;
    loops = 1;
    delay = 0;
    duration = 0;
    realtime = false;
    autoKill = true;
    hasTarget = false;
    target.Reset();
    onStart = nullptr;
    onPlay = nullptr;
    onUpdate = nullptr;
    onStepComplete = nullptr;
    onComplete = nullptr;
    killed = false;
    playing = true;
    fresh = true;
    captured = false;
    begun = false;
    startFired = false;
    complete = false;
    time = 0;
    completedLoops = 0;
    transform.Reset();
    component.Reset();
    opacity = nullptr;
    from = to = Vec3();
    fromValue = toValue = 0;
    getter = nullptr;
    setter = nullptr;
    local = true;
    waypoints.clear();
    path.Clear();
    items.clear();
    lastTweenStart = 0;
    // Lies below 0, so an entry placed at time 0 still counts as ahead of the playhead.
    playhead = BEFORE_START;
}

}  // namespace engine
