#pragma once
// Timed routines: C++20 coroutines that belong to the component that started them.
//
//   engine::Routine Blink() { for (;;) { Toggle(); co_await engine::Wait(0.5f); } }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait. Each frame, after the updates, every waiting
// routine whose wait is over resumes. A routine never resumes in the frame it suspended in.
// Game-time waits stand still while the time scale is 0; real-time waits do not.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;

enum class WaitKind : uint8_t { None, NextFrame, GameTime, RealTime, Poll };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double until = 0;
        bool (*poll)(const void*) = nullptr;
        const void* pollContext = nullptr;
        uint64_t suspendFrame = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // For awaiters: suspend until poll(context) is true, checked once per frame.
        void SuspendPolling(bool (*pollFn)(const void*), const void* context);
        void SuspendUntilTime(WaitKind kind, double time);
        void SuspendOneFrame();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// A started routine; reads as not running once it has finished or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint32_t slot, uint32_t generation) : _slot(slot), _generation(generation) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    uint32_t Slot() const { return _slot; }
    uint32_t Generation() const { return _generation; }

    // co_await on a handle waits until that routine has ended.
    bool await_ready() const { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const {}

private:
    uint32_t _slot = UINT32_MAX;
    uint32_t _generation = 0;
};

struct WaitSecondsAwaiter {
    double seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().SuspendOneFrame(); }
    void await_resume() const noexcept {}
};

struct WaitUntilAwaiter {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().SuspendPolling([](const void* self) { return static_cast<const WaitUntilAwaiter*>(self)->predicate(); },
                                   this);
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; stands still at time scale 0).
inline WaitSecondsAwaiter Wait(double seconds) { return {seconds, false}; }
// Waits `seconds` of real time, whatever the time scale.
inline WaitSecondsAwaiter WaitRealtime(double seconds) { return {seconds, true}; }
// Resumes in the next frame.
inline NextFrameAwaiter NextFrame() { return {}; }
// Resumes in the first frame (from the next one on) in which the predicate holds; at once if it holds now.
inline WaitUntilAwaiter WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
