#pragma once
// Owns the coroutine frames of every running routine and resumes them once per frame.

#include <cstdint>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait; the owner's list of routines gets the handle.
    RoutineHandle Start(Component* owner, Routine routine);
    // Stops one routine: its frame is destroyed, never resumed. Safe from inside the routine.
    void Stop(RoutineHandle handle);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait has ended (the frame's routine pass).
    void ResumeDue(uint64_t frame, double gameTime, double realTime);
    size_t Count() const { return _live; }

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
        uint32_t ownerIndex = 0;  // position in the owner's list, for O(1) removal
        bool running = false;      // inside its own resume
        bool stopRequested = false;
    };

    bool Ready(const Routine::promise_type& p, uint64_t frame, double gameTime, double realTime) const;
    void Resume(uint32_t index);
    void Finish(uint32_t index);

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    size_t _live = 0;
};

}  // namespace engine
