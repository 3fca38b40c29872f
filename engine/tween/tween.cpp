/*
 * Implements the tween handle: a Tween holds no playback state here, and each call looks its state
 * up in the TweenManager. Setters write the state's fields directly, controls such as Play and
 * Kill are passed to the manager, and queries compute from the state. On a dead handle setters and
 * controls do nothing, and queries give false or 0.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_state.h"

namespace engine {
namespace {

// Look the state up afresh on each call rather than keeping the pointer, since the tween may have
// been killed in between.
TweenState* Live(const Tween& handle) {
    TweenManager* manager = TweenManager::Existing();
    return manager ? manager->Find(handle) : nullptr;
}

// Runs `operation(manager, state)` when the handle is live.
template <class Operation>
void Control(const Tween& handle, Operation operation) {
    if (TweenManager* manager = TweenManager::Existing())
        if (TweenState* s = manager->Find(handle)) operation(*manager, *s);
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    // Taken at any time, even while playing, because the curve does not change how long the tween
    // lasts.
    if (TweenState* s = Live(*this)) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenState* s = Live(*this)) {
        // Elapsed subtracts the delay from the running time, so a change in mid-play would make it
        // jump. Negative values and NaN become 0.
        if (TweenManager::Editable(*s))
            s->delay = seconds > 0 ? seconds : 0;
        else
            Log::Warning("Tween::SetDelay: only taken before the tween starts, and not inside a sequence");
    }
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenState* s = Live(*this)) {
        if (TweenManager::Editable(*s)) {
            // Any negative count becomes -1, which means forever, and 0 becomes 1: -5 gives -1, 0
            // gives 1, 3 stays 3.
            s->loops = count < 0 ? -1 : std::max(count, 1);
            s->loopType = type;
        } else {
            Log::Warning("Tween::SetLoops: only taken before the tween starts, and not inside a sequence");
        }
    }
    return *this;
}

Tween& Tween::SetUpdate(bool realtime) {
    if (TweenState* s = Live(*this)) s->realtime = realtime;
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (TweenState* s = Live(*this)) s->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetTarget(Ref<Object> target) {
    if (TweenState* s = Live(*this)) {
        s->target = target;
        // Recorded at this moment: an empty reference clears the flag.
        s->hasTarget = target.Get() != nullptr;
    }
    return *this;
}

// One callback is kept per event: setting it again replaces the earlier one, here and in the
// setters below.
Tween& Tween::OnStart(Callback callback) {
    if (TweenState* s = Live(*this)) s->onStart = std::move(callback);
    return *this;
}

Tween& Tween::OnPlay(Callback callback) {
    if (TweenState* s = Live(*this)) s->onPlay = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
    if (TweenState* s = Live(*this)) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
    if (TweenState* s = Live(*this)) s->onStepComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(Callback callback) {
    if (TweenState* s = Live(*this)) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Play() {
    Control(*this, [](TweenManager& m, TweenState& s) { m.Play(s); });
}

void Tween::Pause() {
    Control(*this, [](TweenManager& m, TweenState& s) { m.Pause(s); });
}

void Tween::TogglePause() {
    // Goes by the tween's own flag, so a child in a paused sequence may still count as playing
    // here while IsPlaying gives false.
    Control(*this, [](TweenManager& m, TweenState& s) { s.playing ? m.Pause(s) : m.Play(s); });
}

void Tween::Rewind() {
    Control(*this, [](TweenManager& m, TweenState& s) { m.Rewind(s); });
}

void Tween::Restart() {
    Control(*this, [](TweenManager& m, TweenState& s) { m.Restart(s); });
}

void Tween::Complete() {
    Control(*this, [](TweenManager& m, TweenState& s) { m.Complete(s); });
}

void Tween::Kill(bool complete) {
    Control(*this, [complete](TweenManager& m, TweenState& s) { m.Kill(s, complete); });
}

bool Tween::IsActive() const { return Live(*this) != nullptr; }

// Uses the manager directly because the walk up through ParentOf needs it as well as the state.
bool Tween::IsPlaying() const {
    TweenManager* manager = TweenManager::Existing();
    const TweenState* s = manager ? manager->Find(*this) : nullptr;
    if (!s || s->complete) return false;
    // A child plays while the sequences above it do.
    for (const TweenState* up = s; up; up = manager->ParentOf(*up))
        if (!up->playing || up->complete) return false;
    return true;
}

bool Tween::IsComplete() const {
    const TweenState* s = Live(*this);
    return s && s->complete;
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenState* s = Live(*this);
    if (!s) return 0;
    // The state's time includes the delay, so during the delay this is 0. With delay 1, duration
    // 2, time 4.5 and one loop done, played is 3.5 and the current loop stands at 1.5.
    const double played = std::max(0.0, s->time - s->delay);
    if (includeLoops) return static_cast<float>(played);
    // With the last loop counted as done, the subtraction below would give 0 instead of the full
    // length.
    if (s->complete) return static_cast<float>(s->duration);
    return static_cast<float>(std::max(0.0, played - s->completedLoops * s->duration));
}

// Leaves the delay out: a duration of 2 with 3 loops gives 6.
float Tween::Duration(bool includeLoops) const {
    const TweenState* s = Live(*this);
    if (!s) return 0;
    if (!includeLoops) return static_cast<float>(s->duration);
    // An endless tween has a negative loop count, which would otherwise give a negative length.
    if (s->Loops() < 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(s->duration * s->Loops());
}

// 0 may mean a dead handle or a first loop still running; IsActive tells them apart.
int Tween::CompletedLoops() const {
    const TweenState* s = Live(*this);
    return s ? s->completedLoops : 0;
}

}  // namespace engine
