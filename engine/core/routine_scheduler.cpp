/*
 * Runs coroutines for components, one slot per live frame. Start puts a frame in a slot, links it
 * to its owner and runs it to its first wait, and the awaiters write into the promise what it
 * waits for and the frame it suspended in. Once per frame ResumeDue asks Ready about each occupied
 * slot and resumes those that are due. Finish is the common end for routines that complete and
 * routines that are stopped: it unlinks, recycles the slot and destroys the frame. A slot's
 * generation tells a live handle from an old one.
 */
#include "engine/core/routine_scheduler.h"

#include <exception>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
// Waits end at the first frame at or after their time; the slack absorbs the rounding of
// summed fixed steps (30 × 1/60 must reach 0.5).
constexpr double TIME_SLACK = 1e-7;
}  // namespace

// Rethrows the current exception to sort it by type. It is swallowed here, so it does not pass
// through resume() into the frame's pass; the coroutine goes on to its final suspend and Resume
// finishes it like one that returned.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

void Routine::promise_type::SuspendPolling(bool (*pollFn)(const void*), const void* context) {
    waitKind = WaitKind::Poll;
    poll = pollFn;
    pollContext = context;
    suspendFrame = Time::FrameCount();
}

void Routine::promise_type::SuspendUntilTime(WaitKind kind, double time) {
    waitKind = kind;
    until = time;
    suspendFrame = Time::FrameCount();
}

void Routine::promise_type::SuspendOneFrame() {
    waitKind = WaitKind::NextFrame;
    suspendFrame = Time::FrameCount();
}

void WaitSecondsAwaiter::await_suspend(Routine::Handle h) const {
    if (realtime)
        h.promise().SuspendUntilTime(WaitKind::RealTime, Time::RealTime() + seconds);
    else
        h.promise().SuspendUntilTime(WaitKind::GameTime, Time::GameTime() + seconds);
}

bool RoutineHandle::IsRunning() const {
    Engine* e = Engine::Current();
    return e && e->routines.IsRunning(*this);
}

// The poll keeps the address of this handle, so the handle must live as long as the wait. The wait
// also ends when no engine is current, since IsRunning is then false.
void RoutineHandle::await_suspend(Routine::Handle h) const {
    h.promise().SuspendPolling([](const void* self) { return !static_cast<const RoutineHandle*>(self)->IsRunning(); },
                               this);
}

RoutineScheduler::~RoutineScheduler() {
    for (Slot& s : _slots)
        if (s.handle) s.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& s = _slots[index];
    s.handle = handle;
    s.owner = owner;
    s.stopRequested = false;
    s.ownerIndex = static_cast<uint32_t>(owner->_routines.size());
    const RoutineHandle result(index, s.generation);
    // Linked to the owner before the first resume: a routine that ends at once goes through
    // Finish, which looks it up in this list. The returned handle may therefore already be out of
    // date.
    owner->_routines.push_back(result);
    ++_live;
    Resume(index);
    return result;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    return h.Slot() < _slots.size() && _slots[h.Slot()].generation == h.Generation() && _slots[h.Slot()].handle &&
           !_slots[h.Slot()].stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!IsRunning(h)) return;
    Slot& s = _slots[h.Slot()];
    if (s.running) {
        // Stopped from inside itself: the frame is destroyed once it has suspended.
        s.stopRequested = true;
        return;
    }
    Finish(h.Slot());
}

bool RoutineScheduler::Ready(const Routine::promise_type& p, uint64_t frame, double gameTime, double realTime) const {
    // A routine suspended in frame 10 is not due in a pass for frame 10, so even a wait of zero
    // seconds lasts until frame 11.
    if (p.suspendFrame >= frame) return false;
    switch (p.waitKind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::GameTime: return gameTime + TIME_SLACK >= p.until;
        case WaitKind::RealTime: return realTime + TIME_SLACK >= p.until;
        case WaitKind::Poll: return p.poll(p.pollContext);
    }
    return true;
}

void RoutineScheduler::ResumeDue(uint64_t frame, double gameTime, double realTime) {
    // Routines started during the pass live in slots beyond `count` or suspended this frame.
    const auto count = static_cast<uint32_t>(_slots.size());
    for (uint32_t i = 0; i < count; ++i) {
        Slot& s = _slots[i];
        if (!s.handle || s.stopRequested) continue;
        if (!Ready(s.handle.promise(), frame, gameTime, realTime)) continue;
        Resume(i);
    }
}

void RoutineScheduler::Resume(uint32_t index) {
    Routine::Handle handle = _slots[index].handle;
    _slots[index].running = true;
    handle.resume();  // may start other routines: _slots can grow, re-read it below
    Slot& s = _slots[index];
    s.running = false;
    if (handle.done() || s.stopRequested) Finish(index);
}

void RoutineScheduler::Finish(uint32_t index) {
    Slot& s = _slots[index];
    Routine::Handle handle = s.handle;
    Component* owner = s.owner;
    // Swap-remove from the owner's list and fix the moved entry's back-index.
    auto& list = owner->_routines;
    const uint32_t at = s.ownerIndex;
    if (at < list.size()) {
        list[at] = list.back();
        list.pop_back();
        // With [A, B, C] and A finishing, C moves to place 0 and its slot must say 0. When the
        // last entry finishes, nothing has moved.
        if (at < list.size()) _slots[list[at].Slot()].ownerIndex = at;
    }
    s.handle = {};
    s.owner = nullptr;
    s.stopRequested = false;
    // Handles to generation 1 stop matching once the slot is at 2, even after another routine has
    // taken it.
    ++s.generation;
    _free.push_back(index);
    --_live;
    handle.destroy();  // last: the frame's locals may destroy things that stop other routines
}

}  // namespace engine
