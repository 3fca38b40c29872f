#pragma once
// What the game asks of the network: one HTTP request, sent through HttpClient.

#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    static constexpr float DEFAULT_TIMEOUT_SECONDS = 10.0f;

    // "GET" or "POST"; anything else fails on the next Pump.
    std::string method = "GET";
    // http:// or https:// only; anything else fails on the next Pump.
    std::string url;
    // Sent as given, in order. A name must be a plain token, a value must not hold CR or LF.
    std::vector<std::pair<std::string, std::string>> headers;
    // POST only; sent byte for byte (NULs and non-UTF-8 included).
    std::string body;
    // The whole exchange must finish within this; values that are not positive fall back to the default.
    float timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    // The client writes no log line when this request fails (its caller reports what matters).
    bool quiet = false;
};

}  // namespace engine
