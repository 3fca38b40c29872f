/*
 * Forwards the static tween calls to the manager of the current engine. Calls that make something
 * go through Maker, which creates the manager on first use and logs an error when there is none to
 * be had. Calls that kill or count use Existing instead, so asking about tweens never creates a
 * manager.
 */
#include "engine/tween/tweens.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace {

// The name only serves the log text, as in "Tweens::Move: no engine is running". Callers must test
// the result for nullptr and hand back an empty handle.
TweenManager* Maker(const char* name) {
    TweenManager* manager = TweenManager::Current();
    if (!manager) Log::Error(std::string("Tweens::") + name + ": no engine is running");
    return manager;
}

}  // namespace

Tween Tweens::MoveLocal(Transform* target, Vec3 to, float duration) {
    TweenManager* m = Maker("MoveLocal");
    return m ? m->MoveLocal(target, to, duration) : Tween();
}

Tween Tweens::Move(Transform* target, Vec3 worldTo, float duration) {
    TweenManager* m = Maker("Move");
    return m ? m->Move(target, worldTo, duration) : Tween();
}

Tween Tweens::Scale(Transform* target, Vec3 to, float duration) {
    TweenManager* m = Maker("Scale");
    return m ? m->Scale(target, to, duration) : Tween();
}

Tween Tweens::Fade(Component* target, float to, float duration) {
    TweenManager* m = Maker("Fade");
    return m ? m->Fade(target, to, duration) : Tween();
}

Tween Tweens::Path(Transform* target, std::vector<Vec3> waypoints, float duration, bool local) {
    TweenManager* m = Maker("Path");
    return m ? m->Path(target, std::move(waypoints), duration, local) : Tween();
}

Tween Tweens::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    TweenManager* m = Maker("Float");
    return m ? m->Float(std::move(getter), std::move(setter), to, duration) : Tween();
}

Tween Tweens::Interval(float duration) {
    TweenManager* m = Maker("Interval");
    return m ? m->Interval(duration) : Tween();
}

// Built from an interval whose completion runs the callback, so killing the returned handle
// without completing it cancels the call.
Tween Tweens::Delay(float seconds, Tween::Callback callback) {
    TweenManager* m = Maker("Delay");
    if (!m) return Tween();
    Tween tween = m->Interval(seconds);
    tween.OnComplete(std::move(callback));
    return tween;
}

Sequence Tweens::NewSequence() {
    TweenManager* m = Maker("NewSequence");
    return m ? m->NewSequence() : Sequence();
}

// With no manager there can be no tweens, so 0 is the true answer and not an error.
int Tweens::Kill(Object* target, bool complete) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Kill(target, complete) : 0;
}

// The Ref is resolved at the time of the call; the pointer overload does the rest.
int Tweens::Kill(const Ref<Object>& target, bool complete) { return Kill(target.Get(), complete); }

void Tweens::KillAll(bool complete) {
    if (TweenManager* m = TweenManager::Existing()) m->KillAll(complete);
}

bool Tweens::IsTweening(Object* target) {
    TweenManager* m = TweenManager::Existing();
    return m && m->IsTweening(target);
}

bool Tweens::IsTweening(const Ref<Object>& target) { return IsTweening(target.Get()); }

size_t Tweens::Count() {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Count() : 0;
}

}  // namespace engine
