#pragma once
// The JSON type by name only, for headers that pass it by reference: the whole library stays out of
// their includers (engine/core/json.h has the reader and writer).

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
