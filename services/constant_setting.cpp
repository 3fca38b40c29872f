/*
 * Looks up the free key/value settings and lists the fields that a RecordArchive visits.
 */
#include "services/constant_setting.h"

#include "engine/core/log.h"

namespace VexFramework {

std::string ConstantSetting::operator[](const std::string& key) const {
    // Uses find because the map's own operator[] would insert missing keys and cannot run on a
    // const map.
    auto it = constants.find(key);
    if (it != constants.end()) return it->second;
    engine::Log::Warning("ConstantSetting: no constant '" + key + "'");
    return {};
}

// The quoted names identify the fields to the archive, independently of the C++ names.
void ConstantSetting::Visit(RecordArchive& a) {
    a("ANDROID_CLASS_PLUGIN", ANDROID_CLASS_PLUGIN);
    a("ANDROID_CLASS_ADMANAGER", ANDROID_CLASS_ADMANAGER);
    a("ANDROID_CLASS_TRACK", ANDROID_CLASS_TRACK);
    a("USER_AGREEMENT_URL", USER_AGREEMENT_URL);
    a("PRIVACY_POLICY_URL", PRIVACY_POLICY_URL);
    a("LOAD_RES_PATH", LOAD_RES_PATH);
    a("server", server);
    a("testServer", testServer);
    a("timeServer", timeServer);
    a("constants", constants);
}

}  // namespace VexFramework
