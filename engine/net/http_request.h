#pragma once
// What the game asks of the network: one HTTP request, sent through HttpClient.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    static constexpr float DEFAULT_TIMEOUT_SECONDS = 10.0f;
    // Far above anything the game fetches; it only bounds what a broken or hostile server can make us hold.
    static constexpr std::size_t DEFAULT_MAX_BODY_BYTES = std::size_t{8} << 20;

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
    // The answer body may hold at most this many bytes: reading stops and the request fails as soon as it
    // grows past it (or at once when the announced length is larger). 0 means the default.
    std::size_t maxBodyBytes = DEFAULT_MAX_BODY_BYTES;
    // The client writes no log line when this request fails (its caller reports what matters).
    bool quiet = false;
};

}  // namespace engine
