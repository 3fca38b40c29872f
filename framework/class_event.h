#pragma once
// ClassEvent<Args...>: a class-wide event (a static member of the class that raises it). It starts
// with no listeners, so raising it never needs a check. Listeners subscribe when their component is
// enabled and unsubscribe with the token when it is disabled. Raising runs on a copy of the list:
// a listener added during a raise waits for the next one, and one removed during it is skipped.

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
    // Safe with a token that is unknown or already removed.
    void Unsubscribe(Token token) {
        for (auto it = _listeners.begin(); it != _listeners.end(); ++it)
            if (it->token == token) {
                *it->handler = nullptr;  // a raise in progress skips it
                _listeners.erase(it);
                return;
            }
    }
    void Raise(Args... args) const {
        if (_listeners.empty()) return;
        const std::vector<Listener> snapshot = _listeners;
        for (const Listener& listener : snapshot)
            if (*listener.handler) (*listener.handler)(args...);
    }
    size_t ListenerCount() const { return _listeners.size(); }
    void Clear() { _listeners.clear(); }

private:
    struct Listener {
        Token token;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Listener> _listeners;
    Token _lastToken = 0;
};

}  // namespace VexFramework
