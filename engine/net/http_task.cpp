/*
 * Carries a request's outcome from the client to the copies of its handle: they share one state,
 * Complete fills it, and IsDone and Response only read it.
 */
#include "engine/net/http_task.h"

#include "engine/net/http_client.h"

namespace engine {

namespace {

const HttpResponse EMPTY_RESPONSE{};

}  // namespace

bool HttpTask::IsDone() const {
    return _state != nullptr && _state->done;
}

const HttpResponse& HttpTask::Response() const {
    return _state != nullptr ? _state->response : EMPTY_RESPONSE;
}

void HttpTask::Cancel() {
    if (_state == nullptr || _state->done) {
        return;
    }
    if (_state->client != nullptr) {
        // The client drops the transfer and completes the state as cancelled.
        _state->client->Abort(*_state);
    }
    if (!_state->done) {
        HttpResponse cancelled;
        cancelled.error = "cancelled";
        _state->Complete(std::move(cancelled));
    }
}

void HttpTask::State::Complete(HttpResponse finalResponse) {
    // The first completion wins, so a second one cannot replace a response that a caller may
    // already have read.
    if (done) {
        return;
    }
    response = std::move(finalResponse);
    response.ok = response.error.empty();
    done = true;
    client = nullptr;
}

}  // namespace engine
