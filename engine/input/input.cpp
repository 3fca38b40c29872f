#include "engine/input/input.h"

#include "engine/core/engine.h"

namespace engine {
namespace {
Input* Current() {
    Engine* e = Engine::Current();
    return e ? e->FindService<Input>() : nullptr;
}
}  // namespace

Input::Input() {
    _hookId = Engine::Current()->AddFrameHook(FramePhase::Input, [this] { ApplyQueued(); });
}

Input::~Input() {
    if (Engine* e = Engine::Current()) e->RemoveFrameHook(_hookId);
}

void Input::EnqueuePointer(PointerPhase phase, Vec2 screen) { _queue.push_back({phase, screen}); }

void Input::EnqueueWheel(Vec2 screen, Vec2 notches) { _queue.push_back({PointerPhase::Scroll, screen, notches}); }

void Input::EnqueueBack() { _backQueued = true; }

void Input::EnqueueSpace() { _spaceQueued = true; }

void Input::ApplyQueued() {
    _down = _up = false;
    _back = std::exchange(_backQueued, false);
    _space = std::exchange(_spaceQueued, false);
    _applying.swap(_queue);
    for (const PointerEvent& event : _applying) {
        if (event.phase != PointerPhase::Scroll) _position = event.screen;
        if (event.phase == PointerPhase::Press) {
            _down = true;
            _held = true;
        } else if (event.phase == PointerPhase::Release) {
            _up = true;
            _held = false;
        }
        // By index: a listener may subscribe (heard from the next event) or unsubscribe (marked now,
        // dropped after the pass), and no copy is made per event.
        _dispatching = true;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i)
            if (_listeners[i].first > 0) _listeners[i].second(event);
        _dispatching = false;
        std::erase_if(_listeners, [](const auto& entry) { return entry.first <= 0; });
        for (auto& added : _added) _listeners.push_back(std::move(added));
        _added.clear();
    }
    _applying.clear();
}

bool Input::PointerDown() { return Current() && Current()->_down; }
bool Input::PointerHeld() { return Current() && Current()->_held; }
bool Input::PointerUp() { return Current() && Current()->_up; }
Vec2 Input::PointerPosition() { return Current() ? Current()->_position : Vec2{}; }
bool Input::BackPressed() { return Current() && Current()->_back; }
bool Input::SpacePressed() { return Current() && Current()->_space; }

int Input::AddListener(Listener listener) {
    const int id = _nextListenerId++;
    // Never grow the list while it is being walked: the running listener lives in it.
    (_dispatching ? _added : _listeners).emplace_back(id, std::move(listener));
    return id;
}

void Input::RemoveListener(int id) {
    std::erase_if(_added, [id](const auto& entry) { return entry.first == id; });
    if (!_dispatching) {
        std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
        return;
    }
    // A listener may be removing itself: mark it, never destroy a function while it runs.
    for (auto& entry : _listeners)
        if (entry.first == id) entry.first = 0;
}

}  // namespace engine
