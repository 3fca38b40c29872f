#pragma once
// Sequence: a tween that plays other tweens (and callbacks) on one timeline.
//
// Build it right after Tweens::NewSequence(), before its first tween pass; additions after that
// are refused with a warning. A tween added to a sequence must be fresh (made this frame, not yet
// started), must not loop forever and must not be in another sequence; it is then owned by the
// sequence and no longer updated on its own. Its place on the timeline is taken when it is
// added: its delay plus all its loops.
//
// Children capture their from-values when the sequence's time reaches them. A callback fires each
// time the sequence's time passes over it, once per loop (once at a yoyo turn). Restart loops
// rewind every child and replay the timeline; yoyo loops play it backwards, moving children but
// firing only the sequence's own callbacks. A child whose target is gone drops out quietly; the
// rest plays on.

#include <utility>

#include "engine/tween/tween.h"

namespace engine {

class Sequence : public Tween {
public:
    // A dead handle.
    Sequence() = default;

    // Adds `tween` at the current end of the timeline.
    Sequence& Append(Tween tween);
    // Adds `tween` at the start time of the last tween appended, joined or inserted (0 if none).
    Sequence& Join(Tween tween);
    // Adds `tween` at `time` seconds into the timeline (it may run past the current end).
    Sequence& Insert(float time, Tween tween);
    // Lengthens the timeline by `seconds` of nothing.
    Sequence& AppendInterval(float seconds);
    // Shifts everything already added `seconds` later.
    Sequence& PrependInterval(float seconds);
    // Fires `callback` at the current end of the timeline.
    Sequence& AppendCallback(Callback callback);
    // Fires `callback` at `time` seconds into the timeline.
    Sequence& InsertCallback(float time, Callback callback);

    // As on Tween, returning the sequence.
    Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
    Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart) { Tween::SetLoops(count, type); return *this; }
    Sequence& SetUpdate(bool realtime) { Tween::SetUpdate(realtime); return *this; }
    Sequence& SetAutoKill(bool autoKill) { Tween::SetAutoKill(autoKill); return *this; }
    Sequence& SetTarget(Ref<Object> target) { Tween::SetTarget(target); return *this; }
    Sequence& OnStart(Callback callback) { Tween::OnStart(std::move(callback)); return *this; }
    Sequence& OnPlay(Callback callback) { Tween::OnPlay(std::move(callback)); return *this; }
    Sequence& OnUpdate(Callback callback) { Tween::OnUpdate(std::move(callback)); return *this; }
    Sequence& OnStepComplete(Callback callback) { Tween::OnStepComplete(std::move(callback)); return *this; }
    Sequence& OnComplete(Callback callback) { Tween::OnComplete(std::move(callback)); return *this; }

private:
    friend class TweenManager;
    explicit Sequence(Tween tween) : Tween(tween) {}
};

}  // namespace engine
