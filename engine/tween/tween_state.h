#pragma once
// TweenState: the record behind a Tween handle, owned by the TweenManager. Only the tween
// library itself includes this; game code holds handles.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/opacity.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/tween/catmull_rom_path.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

enum class TweenKind : uint8_t { Interval, MoveLocal, Move, Scale, Fade, Path, Float, Sequence };

struct TweenState {
    static constexpr uint32_t NO_PARENT = UINT32_MAX;
    static constexpr double BEFORE_START = -1;  // a sequence playhead that has not reached time 0

    // One entry of a sequence's timeline: a child tween, or a callback (generation 0).
    struct Item {
        double start = 0;
        double span = 0;
        uint32_t slot = 0;
        uint32_t generation = 0;
        Tween::Callback callback;
    };

    // Reads the from-values off the target; false when the target is gone.
    bool Capture();
    // Puts the values at eased progress `eased` (0 = from, 1 = to). Skips a target that is gone.
    void Apply(float eased);
    // The target (or the driven Transform/component) is destroyed or on its way out. Inline: a
    // sequence asks it of every child it has reached, every frame.
    bool TargetGone() const;
    // Loops actually played: forever is kept only when a loop takes time.
    int Loops() const { return loops < 0 && duration <= 0 ? 1 : loops; }
    // Back to a free slot's defaults; keeps the buffers' capacity.
    void Reset();

    // Identity and ownership.
    uint32_t slot = 0;        // its index in the manager, for life
    uint32_t generation = 0;  // 0 while the slot is free
    uint32_t parent = NO_PARENT;
    uint32_t serial = 0;  // moves on with every rewind, restart, completion and kill
    TweenKind kind = TweenKind::Interval;

    // Settings.
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    double delay = 0;
    double duration = 0;  // one loop
    bool realtime = false;
    bool autoKill = true;
    bool hasTarget = false;
    Ref<Object> target;
    Tween::Callback onStart, onPlay, onUpdate, onStepComplete, onComplete;

    // Run state.
    bool killed = false;
    bool playing = true;
    bool fresh = true;  // not advanced yet: its first tween pass counts zero time
    bool captured = false;
    bool begun = false;  // past its delay in the current run
    bool startFired = false;
    bool complete = false;
    double time = 0;  // on its own timeline: delay, then every loop
    int completedLoops = 0;

    // What it drives.
    Ref<Transform> transform;
    Ref<Component> component;
    IOpacity* opacity = nullptr;  // the component's face; valid while `component` resolves
    Vec3 from, to;
    float fromValue = 0, toValue = 0;
    std::function<float()> getter;
    std::function<void(float)> setter;
    bool local = true;
    std::vector<Vec3> waypoints;
    CatmullRomPath path;

    // Sequence timeline.
    std::vector<Item> items;
    double lastTweenStart = 0;
    double playhead = BEFORE_START;
};

inline bool TweenState::TargetGone() const {
    const auto gone = [](const Object* o) { return !o || o->IsDestroyPending(); };
    if (hasTarget && gone(target.Get())) return true;
    switch (kind) {
        case TweenKind::MoveLocal:
        case TweenKind::Move:
        case TweenKind::Scale:
        case TweenKind::Path: return gone(transform.Get());
        case TweenKind::Fade: return gone(component.Get());
        case TweenKind::Float:
        case TweenKind::Interval:
        case TweenKind::Sequence: return false;
    }
    return false;
}

}  // namespace engine
