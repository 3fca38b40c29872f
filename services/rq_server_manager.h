#pragma once
// The game server's client: every request is one POST of a scrambled compact JSON object naming its
// `action`; every answer a JSON array of scrambled bytes holding a JSON object. Requests run as
// routines of the manager's object; answers are handed to their request's handler, which passes
// the results to the one listener. Nothing is retried.

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json_fwd.h"
#include "engine/core/routine.h"
#include "framework/scene_singleton.h"
#include "services/constant_setting.h"

class IRqServerListener;

namespace VexFramework {

class RqServerManager : public SceneSingleton<RqServerManager> {
public:
    ENGINE_COMPONENT(RqServerManager)
    // Real seconds a request may take (tests shorten it).
    static inline float timeoutSeconds = 10;
    static constexpr const char* PACKAGE_NAME = "com.vex.blockpuzzle";

    // The server in use: the configuration's, with its address replaced by serverUrl when set.
    static RqServer Server();
    // Set by the app from --server or the environment variable BLOCKPUZZLE_SERVER.
    static inline std::string serverUrl;
    // The app's version name with the dots removed, as a number; none for a name that is not digits
    // and dots.
    static std::optional<int32_t> VersionNumber(std::string_view versionName);
    static std::string VersionName();

    void Init(std::shared_ptr<IRqServerListener> listener) { _listener = std::move(listener); }
    IRqServerListener* Listener() const { return _listener.get(); }

    static std::vector<uint8_t> Encrypt(std::string_view jsonStr);
    static std::optional<std::string> Decrypt(std::string_view str);
    static std::string MD5Encrypt(std::string_view strText);
    // url?key=value&… with the pairs in the caller's order, unescaped.
    static std::string CreateGetData(std::string_view url, const std::vector<std::pair<std::string, std::string>>& form);

    void RequestLogin(int32_t playerId);
    void RequestBindWechat(int32_t playerId, std::string_view openId);
    void RequestPlayerData(int32_t playerId, std::string_view info = "");
    void RequestUploadPlayerData(int32_t playerId, std::string_view jsonData, bool isAdd);
    void RequestUploadVideoEvent(int32_t playerId);
    void RequestWithdrawCash(int32_t playerId, std::string_view openId, int32_t id);
    void RequestWithdrawConfig(int32_t playerId);
    void RequestWithdrawRecord(int32_t playerId);
    void RequestCustomData();

    // An answer's whole number: numbers lose their fraction; anything else, or a number beyond the
    // 32-bit range, is none.
    static std::optional<int32_t> WholeNumber(const engine::Json& value);

    // The key list "getplayerdata" asks for when the caller names none.
    static std::string DefaultPlayerDataKeys();

    // The answers' handlers (public for tests that feed them answers).
    void OnLoginAnswer(const engine::Json& answer);
    void OnBindAnswer(const engine::Json& answer);
    void OnPlayerDataAnswer(const engine::Json& answer);
    void OnUploadAnswer(const engine::Json& answer);
    void OnWithdrawAnswer(const engine::Json& answer);
    void OnWithdrawConfigAnswer(const engine::Json& answer);
    void OnWithdrawRecordAnswer(const engine::Json& answer);
    void OnCustomDataAnswer(const engine::Json& answer);

private:
    using Handler = void (RqServerManager::*)(const engine::Json&);
    void Send(engine::Json request, Handler handler);
    engine::Routine RequestRoutine(engine::Json request, Handler handler);

    std::shared_ptr<IRqServerListener> _listener;
};

}  // namespace VexFramework
