#include "services/tracking_manager.h"

#include <ctime>
#include <fstream>
#include <string>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "services/android_helper.h"
#include "services/constant_setting.h"
#include "engine/core/json.h"

namespace VexFramework {

namespace {

// Local wall-clock time, to the second: enough to line records up with the debug log.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Off a device every record also goes to analytics.jsonl, so a desktop run can be checked after the
// fact. Records are rare, so the file is opened for each one.
void AppendToFile(const char* kind, const engine::Json& record) {
    const std::string& dir = engine::Application::DataPath();
    if (dir.empty()) return;  // no runtime, no data folder: the log line is all there is
    const std::string path = dir + "/analytics.jsonl";
    std::ofstream file(path, std::ios::app);
    if (file) {
        engine::Json line;
        line["time"] = TimeStamp();
        line["kind"] = kind;
        line["record"] = record;
        file << engine::DumpJson(line) << '\n';
        file.flush();
    }
    if (file) return;
    // One complaint per folder: a full disk would otherwise repeat it for every record.
    static std::string failedPath;
    if (failedPath == path) return;
    failedPath = path;
    engine::Log::Warning("analytics: cannot write " + path);
}

void Send(const char* method, const char* logPrefix, const engine::Json& record) {
    const std::string text = engine::DumpJson(record);
    if (engine::Application::IsMobilePlatform()) {
        AndroidHelper::CallAndroidStatic(ConstantSetting::Instance()->ANDROID_CLASS_TRACK, method, {text});
        return;
    }
    engine::Log::Info(logPrefix + text);
    AppendToFile(method, record);
}

}  // namespace

void TrackingManager::Track(std::string_view eid) {
    Send("track", "Track:", engine::Json::array({std::string(eid)}));
}

void TrackingManager::Track(std::string_view eid, const engine::Json& eventObj) {
    // An empty or missing property object is left out: the event is then [name] alone.
    if (!eventObj.is_object() || eventObj.empty()) {
        Track(eid);
        return;
    }
    engine::Json record = engine::Json::array();
    record.push_back(std::string(eid));
    record.push_back(eventObj);
    Send("track", "Track:", record);
}

void TrackingManager::UserSet(const engine::Json& json) {
    Send("userSet", "UserSet:", json);
}

void TrackingManager::UserAdd(const engine::Json& json) {
    Send("userAdd", "UserAdd:", json);
}

}  // namespace VexFramework
