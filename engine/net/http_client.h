#pragma once
// The engine's HTTP client: requests run on libcurl's multi interface and advance only in Pump,
// which the engine calls once per frame on the main thread. No call here blocks on the network or throws.

#include "engine/net/http_request.h"
#include "engine/net/http_task.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpClient {
public:
    HttpClient();
    // Every request still in flight completes with error "cancelled"; their tasks stay valid.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    HttpClient(HttpClient&&) = delete;
    HttpClient& operator=(HttpClient&&) = delete;

    // Starts the request; the task is never done before the next Pump. A request that cannot start
    // (bad URL, unknown method, bad header) completes with an error on the next Pump (after the first
    // start-up frames, the Pump after libcurl has loaded).
    HttpTask Send(HttpRequest request);
    // A POST of body as raw bytes with these headers (set Content-Type here).
    HttpTask Post(std::string url, std::string body,
                  std::vector<std::pair<std::string, std::string>> headers = {},
                  float timeoutSeconds = HttpRequest::DEFAULT_TIMEOUT_SECONDS);
    // A GET with no extra headers.
    HttpTask Get(std::string url, float timeoutSeconds = HttpRequest::DEFAULT_TIMEOUT_SECONDS);

    // True when the URL's host is an address (127.0.0.1, [::1]) or "localhost", so reaching it
    // needs no name lookup; false for any other host and for a URL that does not parse.
    static bool HostNeedsNoLookup(const std::string& url);

    // Waits for libcurl if it has not loaded yet, so that what follows starts at once.
    void WaitForLibrary();

    // Moves every transfer along as far as it can without waiting and completes the finished ones.
    void Pump();
    // Requests sent and not yet completed (ones that failed to start count until the next Pump).
    int InFlight() const;

private:
    friend class HttpTask;
    struct Transfer;

    // Drops the transfer behind this state (if any) and completes it as cancelled.
    void Abort(HttpTask::State& state);
    void Finish(Transfer& transfer, HttpResponse response);

    // Makes the multi handle once libcurl has loaded (see CurlApi); until then requests wait.
    void Connect();

    bool _connected = false;
    void* _multi = nullptr;  // CURLM*, kept out of this header so curl.h stays private to the library
    std::vector<std::unique_ptr<Transfer>> _transfers;
};

}  // namespace engine
