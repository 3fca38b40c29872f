#pragma once
// Pointer (mouse and touch alike), the back key and the space key. Events from SDL or from the headless harness
// are queued and applied at the start of the next frame, so both take the same road.

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Scroll is the mouse wheel: it moves nothing and presses nothing.
enum class PointerPhase { Press, Move, Release, Scroll };

struct PointerEvent {
    PointerPhase phase;
    Vec2 screen;  // pixels of the drawing surface, origin top left
    // The wheel's notches, in the way the content moves on screen: y > 0 when the content should
    // move down (the wheel turned away from the user), x > 0 when it should move right.
    Vec2 wheel{};
};

class Input {
public:
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    void EnqueuePointer(PointerPhase phase, Vec2 screen);
    void EnqueueWheel(Vec2 screen, Vec2 notches);
    void EnqueueBack();
    void EnqueueSpace();

    // State of this frame.
    static bool PointerDown();      // pressed during this frame
    static bool PointerHeld();
    static bool PointerUp();        // released during this frame
    static Vec2 PointerPosition();  // last known position
    static bool BackPressed();      // the back key (Escape) during this frame
    static bool SpacePressed();     // the space bar during this frame (desktop shortcuts)

    // Routing (user interface and colliders) listens here; each event in order.
    using Listener = std::function<void(const PointerEvent&)>;
    int AddListener(Listener listener);
    void RemoveListener(int id);

private:
    void ApplyQueued();

    int _hookId = 0;
    std::vector<PointerEvent> _queue;
    std::vector<PointerEvent> _applying;
    bool _backQueued = false;
    bool _spaceQueued = false;
    bool _down = false, _held = false, _up = false, _back = false, _space = false;
    Vec2 _position;
    std::vector<std::pair<int, Listener>> _listeners;
    std::vector<std::pair<int, Listener>> _added;  // subscribed during a dispatch
    int _nextListenerId = 1;
    bool _dispatching = false;
};

}  // namespace engine
