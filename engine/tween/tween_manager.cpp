#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_state.h"

namespace engine {
namespace {

// Sixty float steps of 1/60 land a hair either side of 1 s; anything this close counts as there.
constexpr double EPSILON = 1e-5;
constexpr double FOREVER = std::numeric_limits<double>::infinity();
constexpr uint32_t NO_PARENT = TweenState::NO_PARENT;

// Shared by every engine of the process, so a handle kept from an earlier engine never matches.
uint32_t s_nextGeneration = 1;

uint32_t NextGeneration() {
    if (s_nextGeneration == 0) s_nextGeneration = 1;
    return s_nextGeneration++;
}

double EndTime(const TweenState& s) {
    const int loops = s.Loops();
    return loops < 0 ? FOREVER : s.delay + s.duration * loops;
}

int LoopsDoneByDivision(const TweenState& s, double played, int loops) {
    const double cap = loops < 0 ? std::numeric_limits<int>::max() / 2.0 : loops;
    return static_cast<int>(std::clamp(std::floor((played + EPSILON) / s.duration), 0.0, cap));
}

// Loops finished `played` seconds after the delay. Inline for the usual one loop, which every
// running tween asks every frame; the division stays out of line.
inline int LoopsDone(const TweenState& s, double played) {
    const int loops = s.Loops();
    if (s.duration <= 0) return loops;  // Loops() is never forever at zero duration
    // The same answer as the division, without it: a positive x below d never divides up to 1.
    if (loops == 1) return played + EPSILON >= s.duration ? 1 : 0;
    return LoopsDoneByDivision(s, played, loops);
}

// RenderLoop for a tweener (anything but a sequence): inline, since the sequence half makes
// RenderLoop recursive and keeps it out of line.
inline bool RenderTweener(TweenState& s, int loop, double loopTime) {
    const double d = s.duration;
    const bool backward = s.loopType == LoopType::Yoyo && loop % 2 == 1;
    double u = std::clamp(loopTime, 0.0, d);
    if (backward) u = d - u;
    const uint32_t generation = s.generation;
    const uint32_t serial = s.serial;
    const float t = d > 0 ? static_cast<float>(u / d) : backward ? 0.0f : 1.0f;
    s.Apply(Evaluate(s.ease, t));
    return s.generation == generation && !s.killed && s.serial == serial;
}

bool Nested(const TweenState& s, const char* operation) {
    if (s.parent == NO_PARENT) return false;
    Log::Warning(std::string("Tween::") + operation + ": the tween is inside a sequence; control the sequence");
    return true;
}

}  // namespace

// Callbacks run inside one of these. Kills made meanwhile only mark the record; it is wiped when
// the outermost scope ends, so a callback never has its own closure or its sequence freed under it.
class TweenManager::Busy {
public:
    explicit Busy(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
    ~Busy() {
        if (--_manager._busy == 0) _manager.FlushFrees();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenManager& _manager;
};

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    if (_engine) _engine->RemoveFrameHook(_hookId);
}

TweenManager* TweenManager::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

TweenManager* TweenManager::Existing() {
    Engine* engine = Engine::Current();
    return engine ? engine->FindService<TweenManager>() : nullptr;
}

TweenManager& TweenManager::Of(Engine& engine) {
    TweenManager& manager = engine.Service<TweenManager>();
    if (!manager._engine) {
        manager._engine = &engine;
        // The hook looks the manager up each frame instead of holding a pointer to it.
        Engine* owner = &engine;
        manager._hookId = engine.AddFrameHook(FramePhase::Tweens, [owner] {
            if (TweenManager* m = owner->FindService<TweenManager>())
                m->Update(owner->clock.deltaTime, owner->clock.unscaledDeltaTime);
        });
    }
    return manager;
}

// ---- The pass ---------------------------------------------------------------------------------

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    // A pass started from a callback would reorder the one running; the next frame has its own.
    if (_updating || _busy > 0) return;
    _updating = true;
    {
        Busy busy(*this);
        // By index: tweens made by callbacks are appended and start in this same pass.
        for (size_t i = 0; i < _active.size(); ++i) {
            const Entry entry = _active[i];
            TweenState* s = Resolve(entry.slot, entry.generation);
            if (!s || s->parent != NO_PARENT) continue;
            if (s->TargetGone()) {
                KillQuiet(*s);
                continue;
            }
            if (!s->playing || s->complete) continue;
            const double dt = s->fresh ? 0.0 : s->realtime ? unscaledDeltaTime : deltaTime;
            Advance(*s, dt);
            if (Resolve(entry.slot, entry.generation) && s->complete && s->autoKill) KillQuiet(*s);
        }
        // Drop the dead and the nested, keeping order and capacity.
        size_t kept = 0;
        for (const Entry& entry : _active) {
            const TweenState* s = Resolve(entry.slot, entry.generation);
            if (s && s->parent == NO_PARENT) _active[kept++] = entry;
        }
        _active.resize(kept);
    }
    _updating = false;
}

bool TweenManager::Advance(TweenState& s, double dt) {
    if (s.complete) return true;
    const uint32_t generation = s.generation;
    const uint32_t serial = s.serial;
    const auto same = [&s, generation, serial] { return s.generation == generation && !s.killed && s.serial == serial; };

    s.fresh = false;
    double time = s.time + dt;
    if (!s.begun) {
        if (time + EPSILON < s.delay) {
            s.time = time;
            return true;
        }
        if (!s.captured) {
            if (!s.Capture()) {
                KillQuiet(s);
                return false;
            }
            if (!same()) return false;  // a Float getter may do anything
            s.captured = true;
        }
        s.begun = true;
        // Carry a real overshoot of the delay into the tween, but not float noise around it.
        if (time < s.delay + EPSILON) time = s.delay;
        s.time = time;
        if (!s.startFired) {
            s.startFired = true;
            Fire(s, s.onStart);
            if (!same()) return false;
        }
        Fire(s, s.onPlay);
        if (!same()) return false;
    }

    const int loops = s.Loops();
    const double end = EndTime(s);
    if (time + EPSILON >= end) time = end;
    const double played = time - s.delay;
    const int done = LoopsDone(s, played);
    const bool complete = loops >= 0 && done >= loops;
    const int crossed = done - s.completedLoops;

    if (s.kind == TweenKind::Sequence) {
        // Play out every loop this step passes, so the children and callbacks in it all run.
        for (int loop = s.completedLoops; loop < done; ++loop) {
            if (!RenderLoop(s, loop, s.duration, true)) return false;
            const bool last = loops >= 0 && loop + 1 >= loops;
            if (!last && s.loopType == LoopType::Restart) {
                for (size_t i = s.items.size(); i-- > 0;) {
                    TweenState* child = Resolve(s.items[i].slot, s.items[i].generation);
                    if (child && child->captured) RewindQuiet(*child);
                }
                s.playhead = TweenState::BEFORE_START;
            }
        }
    }
    s.completedLoops = done;
    s.time = time;
    s.complete = complete;
    if (!complete) {
        const double loopTime = played - done * s.duration;
        const bool rendered = s.kind == TweenKind::Sequence ? RenderLoop(s, done, loopTime, true)
                                                             : RenderTweener(s, done, loopTime);
        if (!rendered) return false;
    } else if (s.kind != TweenKind::Sequence) {
        if (!RenderTweener(s, loops - 1, s.duration)) return false;
    }

    Fire(s, s.onUpdate);
    if (!same()) return false;
    for (int i = 0; i < crossed && s.onStepComplete; ++i) {
        Fire(s, s.onStepComplete);
        if (!same()) return false;
    }
    if (complete) {
        Fire(s, s.onComplete);
        if (!same()) return false;
    }
    return true;
}

bool TweenManager::RenderLoop(TweenState& s, int loop, double loopTime, bool fire) {
    if (s.kind != TweenKind::Sequence) return RenderTweener(s, loop, loopTime);
    const double d = s.duration;
    const bool backward = s.loopType == LoopType::Yoyo && loop % 2 == 1;
    double u = std::clamp(loopTime, 0.0, d);
    if (backward) u = d - u;
    if (d > 0 && s.ease != Ease::Linear) u = Evaluate(s.ease, static_cast<float>(u / d)) * d;
    return DriveSequence(s, u, fire);
}

bool TweenManager::DriveSequence(TweenState& s, double u, bool fire) {
    const uint32_t generation = s.generation;
    const uint32_t serial = s.serial;
    const auto same = [&s, generation, serial] { return s.generation == generation && !s.killed && s.serial == serial; };
    const double from = s.playhead;
    s.playhead = u;
    // The timeline cannot change once the sequence has started, so indexes stay valid.
    const size_t count = s.items.size();
    if (u >= from) {
        for (size_t i = 0; i < count; ++i) {
            TweenState::Item& item = s.items[i];
            // The items are in start order: from one clearly past the playhead on, no child is
            // reached and no callback is due (the margin keeps float rounding out of it).
            if (u + 2 * EPSILON < item.start) break;
            if (item.generation == 0) {
                const double at = item.start - EPSILON;
                if (fire && from < at && at <= u) {
                    Fire(s, item.callback);
                    if (!same()) return false;
                }
                continue;
            }
            // A child the playhead had already passed was played to its end then (a long sequence keeps
            // most of its children behind it): nothing is left for it to do going forwards.
            if (fire && item.start + item.span + EPSILON < from) continue;
            TweenState* child = Resolve(item.slot, item.generation);
            if (!child || u + EPSILON < item.start) continue;
            if (child->TargetGone()) {
                KillQuiet(*child);
                continue;
            }
            const double childTime = std::clamp(u - item.start, 0.0, item.span);
            if (fire) {
                if (!child->begun || childTime > child->time) Advance(*child, std::max(0.0, childTime - child->time));
            } else if (child->captured && item.start + item.span >= from) {
                GotoQuiet(*child, childTime);
            }
            if (!same()) return false;
        }
    } else {
        // Backwards, last first, so children sharing a target leave the earliest one's values.
        // Only children the playhead crossed: one that ended before `u` or starts after `from`
        // already shows what it should, and writing it again would cover its neighbour's values.
        for (size_t i = count; i-- > 0;) {
            TweenState::Item& item = s.items[i];
            if (item.generation == 0) {
                const double at = item.start + EPSILON;
                if (fire && u <= at && at < from) {
                    Fire(s, item.callback);
                    if (!same()) return false;
                }
                continue;
            }
            TweenState* child = Resolve(item.slot, item.generation);
            if (!child || !child->captured || item.start >= from || item.start + item.span <= u) continue;
            if (child->TargetGone()) {
                KillQuiet(*child);
                continue;
            }
            GotoQuiet(*child, std::clamp(u - item.start, 0.0, item.span));
            if (!same()) return false;
        }
    }
    return true;
}

void TweenManager::GotoQuiet(TweenState& s, double time) {
    if (!s.captured) return;
    s.fresh = false;
    const int loops = s.Loops();
    time = std::clamp(time, 0.0, EndTime(s));
    s.time = time;
    s.begun = time + EPSILON >= s.delay;
    const double played = std::max(0.0, time - s.delay);
    const int done = LoopsDone(s, played);
    s.completedLoops = done;
    s.complete = loops >= 0 && done >= loops;
    if (s.complete)
        RenderLoop(s, loops - 1, s.duration, false);
    else
        RenderLoop(s, done, played - done * s.duration, false);
    // Back at its very start, a sequence fires its time-0 callbacks again when played forward.
    if (s.kind == TweenKind::Sequence && done == 0 && played <= EPSILON) s.playhead = TweenState::BEFORE_START;
}

void TweenManager::RewindQuiet(TweenState& s) {
    if (s.kind == TweenKind::Sequence) {
        for (size_t i = s.items.size(); i-- > 0;) {
            TweenState* child = Resolve(s.items[i].slot, s.items[i].generation);
            if (child && child->captured) RewindQuiet(*child);
        }
    } else if (s.captured) {
        s.Apply(0);
    }
    s.time = 0;
    s.completedLoops = 0;
    s.complete = false;
    s.begun = false;
    s.playhead = TweenState::BEFORE_START;
    ++s.serial;
}

bool TweenManager::RunCallback(TweenState& s, Tween::Callback& callback) {
    const uint32_t generation = s.generation;
    // Run a moved-out copy: the callback may replace itself or kill its tween while it runs.
    Tween::Callback running = std::move(callback);
    callback = nullptr;
    {
        Busy busy(*this);
        running();
    }
    const bool alive = s.generation == generation && !s.killed;
    if (alive && !callback) callback = std::move(running);
    return alive;
}

// ---- Lifetime ---------------------------------------------------------------------------------

TweenState& TweenManager::NewState(TweenKind kind, float duration, Tween& handle) {
    uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.push_back(std::make_unique<TweenState>());
        _slots.back()->slot = slot;
    }
    TweenState& s = *_slots[slot];
    s.generation = NextGeneration();
    s.kind = kind;
    s.duration = duration > 0 ? duration : 0;  // NaN too
    s.ease = kind == TweenKind::Interval || kind == TweenKind::Sequence ? Ease::Linear : Ease::OutQuad;
    _active.push_back({slot, s.generation});
    handle = Tween(slot, s.generation);
    return s;
}

void TweenManager::KillQuiet(TweenState& s) {
    if (s.killed || s.generation == 0) return;
    Busy busy(*this);
    s.killed = true;
    ++s.serial;
    for (const TweenState::Item& item : s.items)
        if (TweenState* child = Resolve(item.slot, item.generation)) KillQuiet(*child);
    _pendingFrees.push_back(s.slot);
}

void TweenManager::FlushFrees() {
    // Wiping a record destroys its closures; what their destructors kill joins this same loop.
    ++_busy;
    while (!_pendingFrees.empty()) {
        _freeScratch.swap(_pendingFrees);
        for (uint32_t slot : _freeScratch) {
            _slots[slot]->Reset();
            _freeSlots.push_back(slot);
        }
        _freeScratch.clear();
    }
    --_busy;
}

TweenState* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (generation == 0 || slot >= _slots.size()) return nullptr;
    TweenState* s = _slots[slot].get();
    return s->generation == generation && !s->killed ? s : nullptr;
}

TweenState* TweenManager::Find(const Tween& handle) const { return Resolve(handle._slot, handle._generation); }

TweenState* TweenManager::ParentOf(const TweenState& s) const {
    return s.parent == NO_PARENT ? nullptr : _slots[s.parent].get();
}

bool TweenManager::Editable(const TweenState& s) {
    return s.fresh && !s.captured && !s.killed && s.parent == NO_PARENT;
}

// ---- Makers -----------------------------------------------------------------------------------

Tween TweenManager::TransformTweener(TweenKind kind, const char* maker, Transform* target, Vec3 to, float duration) {
    Tween handle;
    if (!target) {
        Log::Error(std::string("Tweens::") + maker + ": no target");
        return handle;
    }
    TweenState& s = NewState(kind, duration, handle);
    s.transform = target;
    s.to = to;
    s.target = target;
    s.hasTarget = true;
    return handle;
}

Tween TweenManager::MoveLocal(Transform* target, Vec3 to, float duration) {
    return TransformTweener(TweenKind::MoveLocal, "MoveLocal", target, to, duration);
}

Tween TweenManager::Move(Transform* target, Vec3 worldTo, float duration) {
    return TransformTweener(TweenKind::Move, "Move", target, worldTo, duration);
}

Tween TweenManager::Scale(Transform* target, Vec3 to, float duration) {
    return TransformTweener(TweenKind::Scale, "Scale", target, to, duration);
}

Tween TweenManager::Fade(Component* target, float to, float duration) {
    Tween handle;
    auto* opacity = dynamic_cast<IOpacity*>(target);
    if (!opacity) {
        Log::Error(target ? "Tweens::Fade: the component has no opacity (it is not an IOpacity)" : "Tweens::Fade: no target");
        return handle;
    }
    TweenState& s = NewState(TweenKind::Fade, duration, handle);
    s.component = target;
    s.opacity = opacity;
    s.toValue = to;
    s.target = target;
    s.hasTarget = true;
    return handle;
}

Tween TweenManager::Path(Transform* target, std::vector<Vec3> waypoints, float duration, bool local) {
    if (waypoints.empty()) {
        Log::Error("Tweens::Path: no waypoints");
        return Tween();
    }
    const Vec3 last = waypoints.back();
    Tween handle = TransformTweener(TweenKind::Path, "Path", target, last, duration);
    if (TweenState* s = Find(handle)) {
        s->waypoints = std::move(waypoints);
        s->local = local;
    }
    return handle;
}

Tween TweenManager::Float(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    Tween handle;
    if (!getter || !setter) {
        Log::Error("Tweens::Float: a getter and a setter are needed");
        return handle;
    }
    TweenState& s = NewState(TweenKind::Float, duration, handle);
    s.getter = std::move(getter);
    s.setter = std::move(setter);
    s.toValue = to;
    return handle;
}

Tween TweenManager::Interval(float duration) {
    Tween handle;
    NewState(TweenKind::Interval, duration, handle);
    return handle;
}

Sequence TweenManager::NewSequence() {
    Tween handle;
    NewState(TweenKind::Sequence, 0, handle);
    return Sequence(handle);
}

// ---- Sequences --------------------------------------------------------------------------------

namespace {
void InsertSorted(std::vector<TweenState::Item>& items, TweenState::Item item) {
    // After everything at the same time: equal times keep the order they were added in.
    const auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                     [](double t, const TweenState::Item& other) { return t < other.start; });
    items.insert(at, std::move(item));
}
}  // namespace

bool TweenManager::Add(TweenState& sequence, double time, const Tween& handle) {
    if (!Editable(sequence)) {
        Log::Warning("Sequence: it has started or is inside another sequence; nothing more can be added");
        return false;
    }
    TweenState* child = Find(handle);
    if (!child || child == &sequence) {
        Log::Warning(child ? "Sequence: a sequence cannot hold itself" : "Sequence: the tween to add is dead");
        return false;
    }
    if (!Editable(*child)) {
        Log::Warning("Sequence: a tween that has started or is in a sequence cannot be added");
        return false;
    }
    if (child->Loops() < 0) {
        Log::Warning("Sequence: a tween that loops forever cannot be added");
        return false;
    }
    time = std::max(0.0, time);
    const double span = child->delay + child->duration * child->Loops();
    child->parent = sequence.slot;
    InsertSorted(sequence.items, {time, span, child->slot, child->generation, {}});
    sequence.duration = std::max(sequence.duration, time + span);
    sequence.lastTweenStart = time;
    return true;
}

bool TweenManager::AddCallback(TweenState& sequence, double time, Tween::Callback callback) {
    if (!Editable(sequence)) {
        Log::Warning("Sequence: it has started or is inside another sequence; nothing more can be added");
        return false;
    }
    time = std::max(0.0, time);
    InsertSorted(sequence.items, {time, 0, 0, 0, std::move(callback)});
    sequence.duration = std::max(sequence.duration, time);
    return true;
}

// ---- Controls ---------------------------------------------------------------------------------

void TweenManager::Play(TweenState& s) {
    if (Nested(s, "Play") || s.complete || s.playing) return;
    Busy busy(*this);
    s.playing = true;
    if (s.begun) Fire(s, s.onPlay);
}

void TweenManager::Pause(TweenState& s) {
    if (Nested(s, "Pause")) return;
    s.playing = false;
}

void TweenManager::Rewind(TweenState& s) {
    if (Nested(s, "Rewind")) return;
    Busy busy(*this);
    RewindQuiet(s);
    s.playing = false;
}

void TweenManager::Restart(TweenState& s) {
    if (Nested(s, "Restart")) return;
    Busy busy(*this);
    RewindQuiet(s);
    s.playing = true;
    s.fresh = true;
}

void TweenManager::Complete(TweenState& s) {
    if (Nested(s, "Complete") || s.complete || s.Loops() < 0) return;
    Busy busy(*this);
    const uint32_t generation = s.generation;
    ++s.serial;  // an Advance of this tween further up the stack (its own callback called us) stops
    Advance(s, FOREVER);
    if (s.generation == generation && !s.killed && s.complete && s.autoKill) KillQuiet(s);
}

void TweenManager::Kill(TweenState& s, bool complete) {
    if (Nested(s, "Kill")) return;
    Busy busy(*this);
    if (complete) {
        const uint32_t generation = s.generation;
        Complete(s);
        if (s.generation != generation || s.killed) return;
    }
    KillQuiet(s);
}

// ---- By target --------------------------------------------------------------------------------

bool TweenManager::Matches(const TweenState& s, const Object* target, bool targetIsObject) {
    if (!s.hasTarget) return false;
    const Object* own = s.target.Get();
    if (!own) return false;
    if (own == target) return true;
    if (!targetIsObject) return false;
    const auto* component = dynamic_cast<const Component*>(own);
    return component && component->GetGameObject() == target;
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    Busy busy(*this);
    const bool targetIsObject = dynamic_cast<const GameObject*>(target) != nullptr;
    // Only what exists now: tweens made by completion callbacks are left alone.
    const size_t count = _active.size();
    int killed = 0;
    for (size_t i = 0; i < count; ++i) {
        const Entry entry = _active[i];
        TweenState* s = Resolve(entry.slot, entry.generation);
        if (!s || s->parent != NO_PARENT || !Matches(*s, target, targetIsObject)) continue;
        Kill(*s, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry entry = _active[i];
        TweenState* s = Resolve(entry.slot, entry.generation);
        if (s && s->parent == NO_PARENT) Kill(*s, complete);
    }
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    const bool targetIsObject = dynamic_cast<const GameObject*>(target) != nullptr;
    for (const Entry& entry : _active) {
        const TweenState* s = Resolve(entry.slot, entry.generation);
        if (s && s->parent == NO_PARENT && Matches(*s, target, targetIsObject)) return true;
    }
    return false;
}

size_t TweenManager::Count() const {
    size_t count = 0;
    for (const Entry& entry : _active) {
        const TweenState* s = Resolve(entry.slot, entry.generation);
        if (s && s->parent == NO_PARENT) ++count;
    }
    return count;
}

}  // namespace engine
