/*
 * Proves that a coroutine waiting on an HTTP answer leaves the engine free to step. A local server
 * on its own thread holds its reply until the test raises a flag. The test steps with the reply
 * held, checks that the routine has not finished, then raises the flag and steps until it has or
 * time runs out.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/transform.h"
#include "engine/net/http_await.h"
#include "engine/net/http_client.h"

namespace engine {
namespace {

class Fetcher : public Component {
public:
    ENGINE_COMPONENT(Fetcher)
    std::string url;
    HttpResponse answer;
    bool finished = false;
    Routine Fetch() {
        std::vector<std::pair<std::string, std::string>> headers;
        headers.emplace_back("Content-Type", "application/octet-stream");
        answer = co_await Application::Http().Post(url, "ping", std::move(headers), 5);
        // Set after answer is stored, so whoever sees finished may read answer.
        finished = true;
    }
};

// A routine waits for a loopback request while the frame loop keeps going.
TEST(HttpRoutineTest, RoutineAwaitsAnswerWithoutHoldingTheFrames) {
    httplib::Server server;
    std::atomic<bool> release{false};
    server.set_keep_alive_max_count(1);  // close after the answer, so stop() does not wait
    server.Post("/slow", [&](const httplib::Request& req, httplib::Response& res) {
        // The limit lets the handler return even if the flag is never raised.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!release && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content("pong:" + req.body, "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    // The port is already bound, so its number is known; the loop below then waits until the
    // server runs before a request is made.
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    Engine engine;
    Fetcher* fetcher = GameObject::Create("fetcher")->AddComponent<Fetcher>();
    fetcher->url = "http://127.0.0.1:" + std::to_string(port) + "/slow";
    fetcher->StartRoutine(fetcher->Fetch());
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(fetcher->finished) << "the answer is held back";
    EXPECT_EQ(engine.clock.frameCount, 30u) << "frames went on meanwhile";
    release = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!fetcher->finished && std::chrono::steady_clock::now() < deadline) {
        engine.Step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(fetcher->finished);
    EXPECT_TRUE(fetcher->answer.ok);
    EXPECT_EQ(fetcher->answer.body, "pong:ping");
    // Stopping ends listen_after_bind, so join can return. Destroying an unjoined thread ends the
    // whole program; the checks above are EXPECT, so a failed one still gets here.
    server.stop();
    serving.join();
}

}  // namespace
}  // namespace engine
