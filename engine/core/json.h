#pragma once
// JSON for records, configuration and wire formats. Member order is kept: it is part of the formats.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace engine {

using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects ParseJson accepts. Our deepest real document nests 7 levels;
// the reader and the value's destructor both recurse per level, so a text nested 100,000 deep would
// overflow the stack long before it reaches any size limit.
inline constexpr std::size_t MAX_JSON_DEPTH = 128;

// Parses text without throwing; nullopt (and no log line: the caller knows the context) on bad input,
// also when it nests deeper than MAX_JSON_DEPTH.
std::optional<Json> ParseJson(std::string_view text);

// True when no array or object of the text is nested deeper than maxDepth. One pass without recursion
// that skips strings (with their escapes); it does not check the rest of the syntax.
bool JsonDepthWithin(std::string_view text, std::size_t maxDepth = MAX_JSON_DEPTH);

// Compact text, as sent on the wire and stored in the save file. Invalid UTF-8 is replaced, never thrown.
std::string DumpJson(const Json& value);

}  // namespace engine
