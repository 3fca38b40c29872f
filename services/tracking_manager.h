#pragma once
// The analytics transport: an event (a JSON array [name] or [name, {properties}]) or a property
// set or add (a JSON object), as compact JSON text, to the plug-in's analytics class. Off a device
// each record is written to the log ("Track:", "UserSet:", "UserAdd:") and appended, with a time
// stamp, to analytics.jsonl in the data folder.

#include <string_view>

#include "engine/core/json_fwd.h"

namespace VexFramework {

class TrackingManager {
public:
    static void Track(std::string_view eid);
    static void Track(std::string_view eid, const engine::Json& eventObj);
    static void UserSet(const engine::Json& json);
    static void UserAdd(const engine::Json& json);
};

}  // namespace VexFramework
