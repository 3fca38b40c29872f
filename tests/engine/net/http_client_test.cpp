// HttpClient against a real HTTP server on 127.0.0.1 that the tests start themselves.

#include "engine/net/http_client.h"

#include "engine/core/background_library.h"
#include "engine/core/log.h"
#include "tests/support/refusing_port.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

using namespace std::chrono_literals;
using Headers = std::vector<std::pair<std::string, std::string>>;

// Handlers that hold their answer wait on a gate the test opens (or the server's stop), so only the
// time-out case depends on the clock. The fallback just keeps a broken client from hanging the run.
constexpr auto HOLD_FALLBACK = 5s;
// Shorter than the 10 s default time-out, so a request that ends only by timing out is still
// unfinished when pumping stops and fails the IsDone check.
constexpr auto PUMP_DEADLINE = 5s;

// An HTTP server on its own thread, up from the constructor's return to the destructor. Handlers
// run on httplib's threads while the test runs on its own, so whatever both touch is guarded by
// _mutex. A /hold handler reports its arrival, then sleeps on _changed until the test releases its
// id or the server stops, which lets a test decide when and in which order answers come.
class LoopbackServer {
public:
    // A copy of the parts the tests compare, because httplib's request object does not outlive its
    // handler.
    struct Received {
        std::string method;
        std::string body;
        httplib::Headers headers;
    };

    LoopbackServer() {
        // Short keep-alive so stop() never waits on an idle connection for long; no Nagle, or every
        // answer on a reused connection sits out the client's delayed ACK.
        _server.set_keep_alive_timeout(1);
        _server.set_tcp_nodelay(true);

        _server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            {
                // Recorded before the answer is set, so once a client has its response, Echoed()
                // is sure to hold the request.
                std::lock_guard lock(_mutex);
                _received.push_back({request.method, request.body, request.headers});
            }
            response.set_content("echo:" + request.body, "application/octet-stream");
        });
        _server.Get("/headers", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Date", "Tue, 01 Jul 2025 12:00:00 GMT");
            response.set_header("X-Padded", "   padded value \t ");
            response.set_header("X-Multi", "one");
            // httplib keeps response headers in a multimap, so the second set_header adds a line
            // with the same name instead of replacing the first.
            response.set_header("X-Multi", "two");
            response.set_content("ok", "text/plain");
        });
        _server.Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            response.set_content("status body", "text/plain");
        });
        _server.Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/status/200");
        });
        _server.Get(R"(/hold/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::string id = request.matches[1];
            std::unique_lock lock(_mutex);
            // Arrival is noted under the same lock the wait uses. wait_for gives the lock up while
            // it sleeps, so several holds can be pending at once and Arrived() still gets through.
            // The predicate is tested before sleeping, so an id released early is answered
            // straight away.
            _arrived.insert(id);
            _changed.wait_for(lock, HOLD_FALLBACK, [&] { return _stopping || _released.contains(id); });
            response.set_content("held:" + id, "text/plain");
        });

        // A server gone wrong: an answer that never ends, sent in chunks so no length warns the client.
        _server.Get("/endless", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [this](size_t, httplib::DataSink& sink) {
                                                      static const std::string chunk(64 * 1024, 'x');
                                                      // Returning false ends the stream. Without this
                                                      // check a handler could go on writing while the
                                                      // destructor waits for the server thread.
                                                      if (Stopping()) return false;
                                                      return sink.write(chunk.data(), chunk.size());
                                                  });
        });
        _server.Get(R"(/sized/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            // set_content sends a Content-Length, so here the client can learn the size before any
            // of the body, unlike with /endless.
            response.set_content(std::string(std::stoul(request.matches[1]), 'y'),
                                 "application/octet-stream");
        });

        // The system picks a free port, so parallel test runs do not collide. Binding happens
        // before the thread starts, so _port is final by the time anyone else reads it. On failure
        // no thread is started and IsUp() stays false.
        _port = _server.bind_to_any_port("127.0.0.1");
        if (_port <= 0) {
            return;
        }
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() before the loop runs would be lost and join() would hang.
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        // The wait is bounded: if the loop does not come up in time, IsUp() is false and the
        // fixture's SetUp fails the test instead of hanging.
        while (!_server.is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
        }
    }

    // The order matters: first wake the held handlers, then stop the server, then join. Stopping
    // first would leave the join waiting for handlers that sit out their 5 s fallback. After the
    // join no server thread is left to use the members being destroyed.
    ~LoopbackServer() {
        {
            // Setting the flag under the lock keeps a handler from testing its predicate, missing
            // the notification and then going to sleep.
            std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _changed.notify_all();
        // Not joinable when binding failed, as no thread was started then.
        if (_thread.joinable()) {
            _server.stop();
            _thread.join();
        }
    }

    // The handlers and the thread capture this, so a copy would leave them pointing at the wrong
    // object. Deleting the copy operations also rules out moving.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool IsUp() const { return _port > 0 && _server.is_running(); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    bool Arrived(const std::string& id) {
        std::lock_guard lock(_mutex);
        return _arrived.contains(id);
    }
    void Release(const std::string& id) {
        {
            std::lock_guard lock(_mutex);
            _released.insert(id);
        }
        // Wakes all waiters because each waits for its own id; notify_one could wake a handler
        // whose id is still held. The lock is already released, so a woken handler does not run
        // straight into it.
        _changed.notify_all();
    }
    bool Stopping() {
        std::lock_guard lock(_mutex);
        return _stopping;
    }
    // Returns a copy, so the test can look through it without the lock while handlers go on
    // recording.
    std::vector<Received> Echoed() {
        std::lock_guard lock(_mutex);
        return _received;
    }

private:
    httplib::Server _server;
    int _port = -1;
    std::thread _thread;

    // Guards _arrived, _released, _stopping and _received. Ids are not removed from the two sets,
    // so a test needs a different id for each hold.
    std::mutex _mutex;
    std::condition_variable _changed;
    std::set<std::string> _arrived;
    std::set<std::string> _released;
    bool _stopping = false;
    std::vector<Received> _received;
};

using testsupport::RefusingPort;

// Runs "frames" (Pump, then a 1 ms nap) until done() holds or the deadline passes; returns the frames run.
template <typename Done>
int PumpUntil(HttpClient& client, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + PUMP_DEADLINE;
    int frames = 0;
    // done() is tested first, so a condition that already holds costs no Pump. The loop also ends
    // at the deadline, and the frame count does not tell the two apart, so callers must check the
    // condition again.
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        client.Pump();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    return frames;
}

// May return with the task unfinished when the deadline passes, which is why tests assert IsDone()
// before they read the response.
int PumpUntilDone(HttpClient& client, const HttpTask& task) {
    return PumpUntil(client, [&] { return task.IsDone(); });
}

// Gives every test its own server and client, so recorded requests, held ids and in-flight counts
// start from nothing.
class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // server that is down.
        ASSERT_TRUE(server.IsUp());
        // libcurl loads in the background. Waiting here keeps that load out of the tests' timing;
        // the test about early requests makes a client of its own.
        client.WaitForLibrary();
    }

    // Declared in this order so the client (and its kept-alive connections) goes before the server stops.
    LoopbackServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, PostSendsRawBodyAndHeadersExactlyAndReturnsTheAnswer) {
    // NUL, bytes that are not UTF-8, and enough length that curl would ask for 100 Continue.
    std::string body("\x00\xff\xfe\x80 save \x00 blob\xc3", 15);
    // Runs through all 256 byte values, 11 full cycles and part of a twelfth, so a conversion that
    // mangles any single value shows up.
    for (int i = 0; i < 3000; ++i) {
        body.push_back(static_cast<char>(i % 256));
    }
    const Headers headers = {{"Content-Type", "application/octet-stream"}, {"X-Player", "p-42"}};

    HttpTask task = client.Post(server.Url("/echo"), body, headers);
    PumpUntilDone(client, task);

    ASSERT_TRUE(task.IsDone());
    const HttpResponse& response = task.Response();
    EXPECT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.error, "");
    EXPECT_EQ(response.body, "echo:" + body);

    const auto echoed = server.Echoed();
    // Exactly one entry also shows that the request was not sent twice.
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0].method, "POST");
    EXPECT_EQ(echoed[0].body, body);
    // Turns an absent header into a readable marker instead of dereferencing end(), so absence can
    // be compared like any value.
    const auto header = [&](const std::string& name) {
        const auto found = echoed[0].headers.find(name);
        return found == echoed[0].headers.end() ? std::string("<missing>") : found->second;
    };
    EXPECT_EQ(header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(header("X-Player"), "p-42");
    // With Expect: 100-continue curl holds the body back until the server agrees or a wait runs
    // out, which would delay the post.
    EXPECT_EQ(header("Expect"), "<missing>");
}

TEST_F(HttpClientTest, GetReturnsAllResponseHeadersTrimmedInOrderAndFindsThemIgnoringCase) {
    HttpTask task = client.Get(server.Url("/headers"));
    PumpUntilDone(client, task);

    ASSERT_TRUE(task.IsDone());
    const HttpResponse& response = task.Response();
    ASSERT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.body, "ok");

    for (const char* name : {"Date", "date", "DATE"}) {
        EXPECT_EQ(response.Header(name), "Tue, 01 Jul 2025 12:00:00 GMT") << name;
    }
    EXPECT_EQ(response.Header("x-padded"), "padded value");
    EXPECT_EQ(response.Header("Content-Length"), "2");
    // Absent must be nullopt and not an empty string, or it could not be told from a header sent
    // with an empty value.
    EXPECT_EQ(response.Header("X-Missing"), std::nullopt);

    std::vector<std::string> multi;
    // Walks the raw list because Header() yields one value per name, while a repeated header must
    // keep both values in the order received.
    for (const auto& [name, value] : response.headers) {
        EXPECT_FALSE(name.empty());
        EXPECT_FALSE(name.starts_with("HTTP/")) << "the status line is not a header";
        if (name == "X-Multi") {
            multi.push_back(value);
        }
    }
    EXPECT_EQ(multi, (std::vector<std::string>{"one", "two"}));
}

TEST_F(HttpClientTest, StatusDecidesOkAndRedirectsAreNotFollowed) {
    struct Case {
        const char* path;
        int status;
        const char* error;
    };
    // A redirect counts as ok with its own 302. Had it been followed to /status/200, the status
    // would read 200.
    const Case cases[] = {
        {"/status/200", 200, ""},
        {"/redirect", 302, ""},
        {"/status/404", 404, "HTTP 404"},
        {"/status/500", 500, "HTTP 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpTask task = client.Get(server.Url(c.path));
        PumpUntilDone(client, task);
        ASSERT_TRUE(task.IsDone());
        EXPECT_EQ(task.Response().status, c.status);
        EXPECT_EQ(task.Response().error, c.error);
        // ok and error must agree: an empty error goes with ok, any text with failure.
        EXPECT_EQ(task.Response().ok, std::string(c.error).empty());
    }
    // The server's own error page is kept: the game may show or log it.
    HttpTask failed = client.Get(server.Url("/status/500"));
    PumpUntilDone(client, failed);
    EXPECT_EQ(failed.Response().body, "status body");
}

TEST_F(HttpClientTest, RequestThatOutlivesItsTimeOutFailsAsTimedOut) {
    // The id is never released and the handler's fallback is 5 s, so only the 0.3 s time-out can
    // end this request in time. Status stays 0 because no status line has arrived.
    HttpTask task = client.Get(server.Url("/hold/never"), 0.3f);
    PumpUntilDone(client, task);

    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Response().ok);
    EXPECT_EQ(task.Response().status, 0);
    EXPECT_NE(task.Response().error.find("timed out"), std::string::npos) << task.Response().error;
    EXPECT_EQ(client.InFlight(), 0);
}

// A server streaming an endless body once drove the game to gigabytes within the request's time-out.
// Reading stops at the request's limit; the failure comes long before the 10 s time-out.
TEST_F(HttpClientTest, AnAnswerPastItsBodyLimitFailsAsSoonAsItPassesIt) {
    constexpr size_t MIB = size_t{1} << 20;
    struct Case {
        const char* path;
        size_t limit;
        bool ok;
    };
    // The limit is inclusive: 2097152 bytes is exactly 2 * MIB and passes, while 1048577 is one
    // byte over MIB and fails. The sized answers announce their length and the endless one does
    // not, so both ways of noticing are covered.
    const Case cases[] = {
        {"/endless", MIB, false},          {"/endless", 0, false},  // the default limit
        {"/sized/2097152", MIB, false},                             // announced by its length
        {"/sized/2097152", 2 * MIB, true}, {"/sized/1048577", MIB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
        HttpRequest request;
        request.url = server.Url(c.path);
        request.maxBodyBytes = c.limit;
        HttpTask task = client.Send(request);
        PumpUntilDone(client, task);
        ASSERT_TRUE(task.IsDone()) << "failed within the guard, not at the time-out";
        EXPECT_EQ(task.Response().ok, c.ok) << task.Response().error;
        if (c.ok) {
            // Only one case is ok, so its size can be fixed here.
            EXPECT_EQ(task.Response().body.size(), 2 * MIB);
        } else {
            EXPECT_NE(task.Response().error.find("larger than"), std::string::npos) << task.Response().error;
            EXPECT_TRUE(task.Response().body.empty()) << "nothing of an over-long body is handed on";
        }
        EXPECT_EQ(client.InFlight(), 0);
    }
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutStatusAndKeepsTheQueryOutOfTheLog) {
    RefusingPort refusing;
    ASSERT_GT(refusing.Port(), 0);
    // Must exist before the request is sent, so that it sees each line the request logs.
    LogCapture log;

    HttpTask task = client.Get("http://127.0.0.1:" + std::to_string(refusing.Port()) + "/scores?token=SECRET");
    PumpUntilDone(client, task);

    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Response().ok);
    EXPECT_EQ(task.Response().status, 0);
    EXPECT_FALSE(task.Response().error.empty());
    // A refusal has to be reported as such; calling it a time-out would hide that the connection
    // failed at once.
    EXPECT_EQ(task.Response().error.find("timed out"), std::string::npos) << task.Response().error;
    // The path stays in the log so the failing request can be recognised; only what follows the
    // question mark is left out.
    EXPECT_TRUE(log.Contains("/scores"));
    EXPECT_FALSE(log.Contains("SECRET"));
}

TEST_F(HttpClientTest, RequestsInFlightTogetherCompleteIndependentlyInAnyOrder) {
    const std::vector<std::string> ids = {"a", "b", "c"};
    std::vector<HttpTask> tasks;
    for (const auto& id : ids) {
        tasks.push_back(client.Get(server.Url("/hold/" + id)));
    }
    // All three handlers holding at once proves the requests overlap. A client that sent them one
    // by one would not get b out before a was answered.
    PumpUntil(client, [&] { return server.Arrived("a") && server.Arrived("b") && server.Arrived("c"); });
    ASSERT_TRUE(server.Arrived("a") && server.Arrived("b") && server.Arrived("c"));
    EXPECT_EQ(client.InFlight(), 3);

    // Answered back to front: each completes alone, with its own body.
    for (int released = 2; released >= 0; --released) {
        server.Release(ids[released]);
        PumpUntilDone(client, tasks[released]);
        ASSERT_TRUE(tasks[released].IsDone());
        EXPECT_EQ(tasks[released].Response().body, "held:" + ids[released]);
        for (int waiting = 0; waiting < released; ++waiting) {
            EXPECT_FALSE(tasks[waiting].IsDone()) << ids[waiting];
        }
        // With released == 2, c is answered and a and b remain, so 2 are in flight; then 1, then
        // 0.
        EXPECT_EQ(client.InFlight(), released);
    }
}

TEST_F(HttpClientTest, PumpKeepsReturningWhileTheServerHoldsTheAnswer) {
    HttpTask task = client.Get(server.Url("/hold/slow"));
    PumpUntil(client, [&] { return server.Arrived("slow"); });
    ASSERT_TRUE(server.Arrived("slow"));

    // The answer stays held until the test releases it, so these frames can only run if each Pump returns
    // without it. A Pump that waited would sit until the handler's fallback answered, finishing the task early.
    constexpr int HELD_FRAMES = 50;
    int frames = 0;
    // Stops early if the task finishes, so a frame count below 50 shows that the answer came in
    // without a release. Fifty naps of 1 ms stay far below the 5 s fallback.
    while (frames < HELD_FRAMES && !task.IsDone()) {
        client.Pump();
        ++frames;
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(frames, HELD_FRAMES);
    EXPECT_FALSE(task.IsDone());
    EXPECT_EQ(client.InFlight(), 1);

    server.Release("slow");
    PumpUntilDone(client, task);
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Response().ok) << task.Response().error;
    EXPECT_EQ(task.Response().body, "held:slow");
}

TEST_F(HttpClientTest, RequestsThatCannotStartFailOnTheNextPumpAndSendNothing) {
    struct Case {
        const char* what;
        HttpRequest request;
    };
    const std::string echo = server.Url("/echo");
    // The inner braces fill method, URL, headers, body and time-out in that order. The line break
    // case would smuggle a second header, X-Injected, into the request if the value were passed on
    // as it is.
    const Case cases[] = {
        {"empty URL", {"GET", "", {}, "", 1.0f}},
        {"not a URL", {"GET", "not a url", {}, "", 1.0f}},
        {"unclosed IPv6 host", {"GET", "http://[::1/echo", {}, "", 1.0f}},
        {"ftp scheme", {"GET", "ftp://127.0.0.1/echo", {}, "", 1.0f}},
        {"file scheme", {"GET", "file:///etc/hostname", {}, "", 1.0f}},
        {"unknown method", {"PUT", echo, {}, "x", 1.0f}},
        {"header value with a line break", {"POST", echo, {{"X-Note", "a\r\nX-Injected: 1"}}, "x", 1.0f}},
        {"header name with a space", {"POST", echo, {{"X Note", "a"}}, "x", 1.0f}},
        {"empty header name", {"POST", echo, {{"", "a"}}, "x", 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HttpTask task = client.Send(c.request);
        EXPECT_FALSE(task.IsDone()) << "completes only in Pump, like any other request";
        EXPECT_EQ(client.InFlight(), 1);
        // A single Pump without a nap must do: these requests are turned down locally, with no
        // network to wait for.
        client.Pump();
        ASSERT_TRUE(task.IsDone());
        EXPECT_FALSE(task.Response().ok);
        EXPECT_EQ(task.Response().status, 0);
        EXPECT_FALSE(task.Response().error.empty());
        EXPECT_EQ(client.InFlight(), 0);
    }
    // The three bad-header cases are POSTs to the live /echo, so any of them that got out would
    // have been recorded.
    EXPECT_TRUE(server.Echoed().empty());
}

TEST_F(HttpClientTest, RequestsSentBeforeLibcurlHasLoadedStartWhenItHas) {
    // The hold is a static switch and not tied to one client, so it must be lifted again before
    // the test ends.
    BackgroundLibrary::HoldBackForTests(true);
    HttpClient early;
    HttpTask task = early.Post(server.Url("/echo"), "early");
    for (int i = 0; i < 5; ++i) early.Pump();
    // Kept in a local so the hold is lifted before any check runs.
    const bool sentWhileHeld = !server.Echoed().empty();
    BackgroundLibrary::HoldBackForTests(false);
    EXPECT_FALSE(sentWhileHeld);
    // Lifting the hold does not finish the task by itself; no Pump has run since, and tasks
    // complete there.
    EXPECT_FALSE(task.IsDone());
    EXPECT_EQ(early.InFlight(), 1);
    PumpUntilDone(early, task);
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.Response().ok) << task.Response().error;
}

TEST_F(HttpClientTest, CancelCompletesTheTaskAtOnceAndTheLateAnswerIsIgnored) {
    HttpTask task = client.Get(server.Url("/hold/cancel"));
    PumpUntil(client, [&] { return server.Arrived("cancel"); });
    ASSERT_TRUE(server.Arrived("cancel"));

    // Copies of a task share one state: cancelling the copy must finish the original, and at once,
    // with no Pump in between.
    HttpTask copy = task;
    copy.Cancel();
    ASSERT_TRUE(task.IsDone());
    EXPECT_FALSE(task.Response().ok);
    EXPECT_EQ(task.Response().error, "cancelled");
    EXPECT_EQ(client.InFlight(), 0);

    // Lets the answer out after the cancel. The 20 frames give it time to arrive and, if the
    // client still listened, to overwrite the result.
    server.Release("cancel");
    for (int frame = 0; frame < 20; ++frame) {
        client.Pump();
        std::this_thread::sleep_for(1ms);
    }
    // Cancelling a finished task again must change nothing.
    task.Cancel();
    EXPECT_EQ(task.Response().error, "cancelled");
    EXPECT_EQ(task.Response().body, "");

    // The client is still fine for the next request.
    HttpTask next = client.Get(server.Url("/status/200"));
    PumpUntilDone(client, next);
    EXPECT_TRUE(next.Response().ok) << next.Response().error;
}

TEST_F(HttpClientTest, DestroyingTheClientCancelsWhatIsStillInFlight) {
    // Declared outside the block so that it outlives the client, whose destructor has to complete
    // it.
    HttpTask task;
    {
        HttpClient shortLived;
        task = shortLived.Get(server.Url("/hold/orphan"));
        PumpUntil(shortLived, [&] { return server.Arrived("orphan"); });
        ASSERT_TRUE(server.Arrived("orphan"));
        EXPECT_FALSE(task.IsDone());
    }
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Response().error, "cancelled");
    EXPECT_EQ(task.Response().status, 0);
    task.Cancel();  // must not reach the destroyed client
    EXPECT_EQ(task.Response().error, "cancelled");
}

TEST(HttpClientHost, OnlyAddressesAndLocalhostNeedNoNameLookup) {
    struct Case {
        const char* url;
        bool noLookup;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/time", true},
        {"https://10.1.2.3/", true},
        {"http://[::1]:9000/x?y=1", true},
        {"http://LOCALHOST/", true},
        {"https://www.baidu.com", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"http://999.1.1.1/", false},
        {"", false},
        {"not a url", false},
        {"ftp://", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HttpClient::HostNeedsNoLookup(c.url), c.noLookup);
    }
    EXPECT_FALSE(HttpClient::HostNeedsNoLookup(std::string("http://127.0.0.1\0.evil/", 23)));
}

}  // namespace
}  // namespace engine
