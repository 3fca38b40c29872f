/*
 * Lays tweens, gaps and callbacks out on a sequence's timeline. Each builder finds the live state
 * through the manager and places its item by one of two marks: duration, the current end, or
 * lastTweenStart, which Join uses. On a dead handle nothing happens and the chain goes on.
 */
#include "engine/tween/sequence.h"

#include <string>

#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tween_state.h"

namespace engine {
namespace {

template <class Operation>
void Edit(const Sequence& handle, Operation operation) {
    if (TweenManager* manager = TweenManager::Existing())
        if (TweenState* s = manager->Find(handle)) operation(*manager, *s);
}

// The interval methods write the timeline themselves instead of through the manager, so they ask
// here first.
bool CanStretch(const TweenState& s, const char* operation) {
    if (TweenManager::Editable(s)) return true;
    Log::Warning(std::string("Sequence::") + operation + ": it has started or is inside another sequence");
    return false;
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    Edit(*this, [&tween](TweenManager& m, TweenState& s) { m.Add(s, s.duration, tween); });
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    // After appending two tweens of 2 seconds each, a joined one starts at 2, beside the second.
    Edit(*this, [&tween](TweenManager& m, TweenState& s) { m.Add(s, s.lastTweenStart, tween); });
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    Edit(*this, [&tween, time](TweenManager& m, TweenState& s) { m.Add(s, time, tween); });
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Edit(*this, [seconds](TweenManager&, TweenState& s) {
        // lastTweenStart stays put, so a Join after a gap still starts with the tween before it.
        if (CanStretch(s, "AppendInterval") && seconds > 0) s.duration += seconds;
    });
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Edit(*this, [seconds](TweenManager&, TweenState& s) {
        if (!CanStretch(s, "PrependInterval") || !(seconds > 0)) return;
        // Items, end and lastTweenStart must shift together, or a later Join would land too early.
        // Prepending 1 to starts 0 and 2 with end 3 gives 1, 3 and 4.
        for (TweenState::Item& item : s.items) item.start += seconds;
        s.duration += seconds;
        s.lastTweenStart += seconds;
    });
    return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
    Edit(*this, [&callback](TweenManager& m, TweenState& s) { m.AddCallback(s, s.duration, std::move(callback)); });
    return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback callback) {
    Edit(*this, [&callback, time](TweenManager& m, TweenState& s) { m.AddCallback(s, time, std::move(callback)); });
    return *this;
}

}  // namespace engine
