#pragma once
// Lets a routine wait for a request without blocking the frame:
//   HttpResponse answer = co_await client.Post(url, body);

#include "engine/core/routine.h"
#include "engine/net/http_response.h"
#include "engine/net/http_task.h"

namespace engine {

struct HttpAwaiter {
    HttpTask task;
    bool await_ready() const { return task.IsDone(); }
    void await_suspend(Routine::Handle h) const {
        h.promise().SuspendPolling([](const void* self) { return static_cast<const HttpAwaiter*>(self)->task.IsDone(); },
                                   this);
    }
    HttpResponse await_resume() const { return task.Response(); }
};

// An empty task never completes: await only tasks that a client made.
inline HttpAwaiter operator co_await(HttpTask task) { return {std::move(task)}; }

}  // namespace engine
