#pragma once
// JSON for records, configuration and wire formats. Member order is kept: it is part of the formats.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Parses text without throwing; nullopt (and no log line: the caller knows the context) on bad input.
std::optional<Json> ParseJson(std::string_view text);

// Compact text, as sent on the wire and stored in the save file. Invalid UTF-8 is replaced, never thrown.
std::string DumpJson(const Json& value);

}  // namespace engine
