#pragma once
// A handle to one request in flight. Copies share the request; polled from the main thread.

#include "engine/net/http_response.h"

#include <memory>
#include <utility>

namespace engine {

class HttpClient;

class HttpTask {
public:
    // An empty handle: never done, its Response is empty, Cancel does nothing.
    HttpTask() = default;

    // True once the response is final (answered, failed, timed out or cancelled); never goes back.
    bool IsDone() const;
    // The final response once IsDone; before that an empty, not-ok response. Lives as long as any copy.
    const HttpResponse& Response() const;
    // Stops the request now: if not done yet it is done at once with error "cancelled". Safe to repeat.
    void Cancel();

private:
    friend class HttpClient;

    struct State {
        HttpResponse response;
        bool done = false;
        // The client carrying the request; cleared on completion (also when the client goes away),
        // so Cancel never reaches a destroyed client.
        HttpClient* client = nullptr;

        void Complete(HttpResponse finalResponse);
    };

    explicit HttpTask(std::shared_ptr<State> state) : _state(std::move(state)) {}

    std::shared_ptr<State> _state;
};

}  // namespace engine
