#pragma once
// The build's constants (configuration asset "ConstantSetting"): the plug-in class names, two page
// addresses, the game server and its keys, the time source, and free key/value settings.

#include <cstdint>
#include <map>
#include <string>

#include "framework/config_singleton.h"
#include "framework/record_archive.h"

namespace VexFramework {

// One game server: the full address of its single request endpoint and the two scrambling keys.
struct RqServer {
    std::string url;
    int32_t encryptKey = 0;
    int32_t decryptKey = 0;

    void Visit(RecordArchive& a) {
        a("url", url);
        a("encryptKey", encryptKey);
        a("decryptKey", decryptKey);
    }
};

class ConstantSetting : public ConfigSingleton<ConstantSetting> {
public:
    std::string ANDROID_CLASS_PLUGIN = "com.vex.plugin.VexPlugin";
    std::string ANDROID_CLASS_ADMANAGER = "com.vex.plugin.ad.AdManager";
    std::string ANDROID_CLASS_TRACK = "com.vex.plugin.track.ThinkingAnalytics";
    std::string USER_AGREEMENT_URL = "https://www.vexgames.cn/agreement/user.html";
    std::string PRIVACY_POLICY_URL = "https://www.vexgames.cn/agreement/privacy.html";
    std::string LOAD_RES_PATH = "MainProject/Res/Load";
    RqServer server;
    RqServer testServer;
    // Any HTTPS address whose answers carry a Date header (the network clock).
    std::string timeServer = "https://www.baidu.com";
    std::map<std::string, std::string> constants;

    // constants[key]; asking for a key that is not there is a fault of the caller (logged; empty).
    std::string operator[](const std::string& key) const;

    void Visit(RecordArchive& a) override;
};

}  // namespace VexFramework
