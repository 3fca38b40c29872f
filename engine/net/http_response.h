#pragma once
// What came back for one HttpRequest, filled in once its task is done.

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
    // True exactly when error is empty: the server answered with a status below 400.
    bool ok = false;
    // The HTTP status; 0 when no answer came (refused, timed out before the status line, cancelled).
    int status = 0;
    // The answer body, byte for byte; servers' error pages are kept too.
    std::string body;
    // Every response header of the final answer, in the order received, name and value trimmed.
    std::vector<std::pair<std::string, std::string>> headers;
    // Empty on success; otherwise says why: "HTTP 500", "... timed out ...", "cancelled", a transport error.
    std::string error;

    // The value of the first header with this name, compared without regard to case; nullopt if absent.
    std::optional<std::string> Header(std::string_view name) const {
        const auto sameName = [name](const std::pair<std::string, std::string>& header) {
            return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                              [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
        };
        const auto found = std::find_if(headers.begin(), headers.end(), sameName);
        if (found == headers.end()) {
            return std::nullopt;
        }
        return found->second;
    }

private:
    // Header names are ASCII; std::tolower would drag the locale in.
    static constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
};

}  // namespace engine
