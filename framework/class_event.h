#pragma once
// ClassEvent<Args...>: a class-wide event (a static member of the class that raises it). It starts
// with no listeners, so raising it never needs a check. Listeners subscribe when their component is
// enabled and unsubscribe with the token when it is disabled. A listener added during a raise waits
// for the next one, and one removed during it is skipped. Raising allocates nothing (the piece's
// drag event is raised every frame).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace VexFramework {

template <class... Args>
class ClassEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;

    Token Subscribe(Handler handler) {
        const Token token = ++_lastToken;
        _listeners.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }
    // Safe with a token that is unknown or already removed, and during a raise.
    void Unsubscribe(Token token) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
            if (it->token != token) continue;
            if (_raising > 0) {
                it->handler.reset();  // skipped by the raise in progress, dropped after it
                _dirty = true;
            } else {
                _listeners.erase(it);
            }
            return;
        }
    }
    void Raise(Args... args) const {
        ++_raising;
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count && i < _listeners.size(); ++i) {
            // Held here: a handler may subscribe or unsubscribe, and the list may move meanwhile.
            const std::shared_ptr<Handler> handler = _listeners[i].handler;
            if (handler) (*handler)(args...);
        }
        if (--_raising == 0 && _dirty) {
            std::erase_if(_listeners, [](const Listener& l) { return !l.handler; });
            _dirty = false;
        }
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const Listener& l : _listeners) n += l.handler ? 1 : 0;
        return n;
    }
    void Clear() {
        if (_raising > 0) {
            for (Listener& l : _listeners) l.handler.reset();
            _dirty = true;
        } else {
            _listeners.clear();
        }
    }

private:
    struct Listener {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    mutable std::vector<Listener> _listeners;
    mutable int _raising = 0;
    mutable bool _dirty = false;
    Token _lastToken = 0;
};

}  // namespace VexFramework
