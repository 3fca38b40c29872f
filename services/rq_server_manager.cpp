/*
 * Turns each game server call into a JSON object paired with an answer handler, then carries it
 * through one shared routine. The request methods only choose fields and handler; Send starts
 * RequestRoutine, which encrypts, posts, waits, decrypts, parses and calls the handler. Handlers
 * pick out the fields they know, check their types and pass results to _listener, so Init has to
 * come before a request whose result matters: without a listener the result is dropped. Custom
 * data goes to PlatformManager instead. Server settings are looked up at each use, so a new
 * serverUrl applies to requests posted afterwards.
 */
#include "services/rq_server_manager.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"
#include "engine/net/http_await.h"
#include "engine/net/http_client.h"
#include "services/i_rq_server_listener.h"
#include "services/md5_digest.h"
#include "services/platform_manager.h"
#include "services/rq_codec.h"
#include "engine/core/json.h"

namespace VexFramework {
namespace {

using engine::Json;

void LogCode(const char* prefix, int32_t code) { engine::Log::Info(std::string(prefix) + std::to_string(code)); }

}  // namespace

// The range is tested before the cast, since converting an out-of-range double to int32_t is
// undefined. The cut is toward zero: 7.9 gives 7 and -3.7 gives -3, while 2147483647.5 is already
// past the maximum and gives none.
std::optional<int32_t> RqServerManager::WholeNumber(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    if (!std::isfinite(d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(std::trunc(d));
}

namespace {
// The address the app handed in belongs to its run.
const engine::StaticState::AtStart<RqServerManager> reset([] { RqServerManager::serverUrl.clear(); });
}  // namespace

// Works on a copy, so the override does not reach the shared configuration. Both keys stay the
// configured ones, so a server set through serverUrl has to use the same keys.
RqServer RqServerManager::Server() {
    RqServer server = ConstantSetting::Instance()->server;
    if (!serverUrl.empty()) server.url = serverUrl;
    return server;
}

std::string RqServerManager::VersionName() { return BLOCKPUZZLE_VERSION_NAME; }

// Digits are joined across the dots: "1.2.3" gives 123 and "1.10.0" gives 1100.
std::optional<int32_t> RqServerManager::VersionNumber(std::string_view versionName) {
    std::string digits;
    for (char c : versionName) {
        if (c == '.') continue;
        if (c < '0' || c > '9') return std::nullopt;
        digits.push_back(c);
    }
    // Nine digits at most keep the value within int32_t (999999999 is below 2147483647). The empty
    // test keeps std::stol from throwing on a name such as ".".
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    return static_cast<int32_t>(std::stol(digits));
}

// Requests use encryptKey and answers decryptKey, two separate fields, so do not count on Decrypt
// reading back what Encrypt made.
std::vector<uint8_t> RqServerManager::Encrypt(std::string_view jsonStr) { return RqCodec::Encrypt(jsonStr, Server().encryptKey); }

std::optional<std::string> RqServerManager::Decrypt(std::string_view str) { return RqCodec::Decrypt(str, Server().decryptKey); }

std::string RqServerManager::MD5Encrypt(std::string_view strText) { return Md5Digest::HexOf(strText); }

// An address that already holds a query is extended: "u?a=1" with the pair b, 2 gives "u?a=1&b=2".
// With no pairs the separator is still added, so "u" gives "u?".
std::string RqServerManager::CreateGetData(std::string_view url,
                                           const std::vector<std::pair<std::string, std::string>>& form) {
    std::string query;
    for (const auto& [key, value] : form) query += key + "=" + value + "&";
    if (!query.empty()) query.pop_back();
    return std::string(url) + (url.find('?') == std::string_view::npos ? "?" : "&") + query;
}

// Returned as JSON text because info travels as a string inside the request, not as a nested
// array.
std::string RqServerManager::DefaultPlayerDataKeys() {
    return engine::DumpJson(Json::array(
        {"openid", "totalcash", "totalpay", "loginday", "continuousloginday", "videonum", "maxlevel", "withdrawalrecord"}));
}

// --- requests ---------------------------------------------------------------------------------

void RqServerManager::RequestLogin(int32_t playerId) {
    // A name that yields no number ends the login here: nothing is posted and the listener hears
    // nothing.
    const std::optional<int32_t> version = VersionNumber(VersionName());
    if (!version) {
        engine::Log::Error("server: version name '" + VersionName() + "' is not digits and dots; no login request");
        return;
    }
    Send({{"action", "login"}, {"playerid", playerId}, {"version", *version}, {"channel", PlatformManager::GetChannel()}},
         &RqServerManager::OnLoginAnswer);
}

void RqServerManager::RequestBindWechat(int32_t playerId, std::string_view openId) {
    Send({{"action", "bindopenid"}, {"playerid", playerId}, {"openid", std::string(openId)}}, &RqServerManager::OnBindAnswer);
}

void RqServerManager::RequestPlayerData(int32_t playerId, std::string_view info) {
    Send({{"action", "getplayerdata"}, {"playerid", playerId}, {"info", info.empty() ? DefaultPlayerDataKeys() : std::string(info)}},
         &RqServerManager::OnPlayerDataAnswer);
}

void RqServerManager::RequestUploadPlayerData(int32_t playerId, std::string_view jsonData, bool isAdd) {
    // jsonData goes in as a string value, JSON text within JSON, and is not parsed or checked
    // here.
    Send({{"action", "updateplayerdata"}, {"playerid", playerId}, {"type", isAdd ? "add" : "replace"}, {"info", std::string(jsonData)}},
         &RqServerManager::OnUploadAnswer);
}

void RqServerManager::RequestUploadVideoEvent(int32_t playerId) {
    // Shares the upload's action and handler but sends event in place of type and info, so no
    // amount is given.
    Send({{"action", "updateplayerdata"}, {"playerid", playerId}, {"event", "videonum"}}, &RqServerManager::OnUploadAnswer);
}

void RqServerManager::RequestWithdrawCash(int32_t playerId, std::string_view openId, int32_t id) {
    // Naming OnWithdrawAnswer as the handler also marks this request as a withdrawal for the
    // failure path in RequestRoutine.
    Send({{"action", "withdraw"},
          {"playerid", playerId},
          {"type", "cash"},
          {"openid", std::string(openId)},
          {"packagename", PACKAGE_NAME},
          {"degree", id}},
         &RqServerManager::OnWithdrawAnswer);
}

void RqServerManager::RequestWithdrawConfig(int32_t playerId) {
    Send({{"action", "getWithdrawConfig"}, {"playerid", playerId}, {"packagename", PACKAGE_NAME}},
         &RqServerManager::OnWithdrawConfigAnswer);
}

void RqServerManager::RequestWithdrawRecord(int32_t playerId) {
    Send({{"action", "withdrawrecord"}, {"playerid", playerId}}, &RqServerManager::OnWithdrawRecordAnswer);
}

void RqServerManager::RequestCustomData() {
    const std::optional<int32_t> version = VersionNumber(VersionName());
    if (!version) {
        engine::Log::Error("server: version name '" + VersionName() + "' is not digits and dots; no custom data request");
        return;
    }
    // Two independent posts share one handler, which goes by the members it finds and so does not
    // need to know which action was answered.
    for (const char* action : {"getLate", "getAdId"})
        Send({{"action", action}, {"packagename", PACKAGE_NAME}, {"channel", PlatformManager::GetChannel()}, {"version", *version}},
             &RqServerManager::OnCustomDataAnswer);
}

void RqServerManager::Send(Json request, Handler handler) { StartRoutine(RequestRoutine(std::move(request), handler)); }

// The request is taken by value because the routine outlives the call that started it; a reference
// would dangle after the first suspension.
engine::Routine RqServerManager::RequestRoutine(Json request, Handler handler) {
    // Dumped as JSON, so the name keeps its quotes in the log lines: action:"login".
    const std::string action = engine::DumpJson(request["action"]);
    const std::vector<uint8_t> bytes = Encrypt(engine::DumpJson(request));
    // Copied by range rather than as a C string, because the encrypted bytes may include zeros.
    std::string body(bytes.begin(), bytes.end());
    std::vector<std::pair<std::string, std::string>> headers;
    headers.emplace_back(std::string("Content-Type"), std::string("application/octet-stream"));
    engine::HttpRequest post;
    post.method = "POST";
    post.url = Server().url;
    post.body = std::move(body);
    post.headers = std::move(headers);
    post.timeoutSeconds = timeoutSeconds;
    post.maxBodyBytes = RqCodec::MAX_ANSWER_BODY_BYTES;
    engine::HttpTask task = engine::Application::Http().Send(std::move(post));
    // The routine is suspended here until the request ends. What follows runs later and reads
    // _listener then, so it reports to the listener set at that time.
    const engine::HttpResponse answer = co_await std::move(task);
    // A withdrawal the server never answered must not look done: the listener hears of it.
    const auto failed = [this, handler] {
        if (handler == &RqServerManager::OnWithdrawAnswer && _listener) _listener->OnWithdrawFailed();
    };
    if (!answer.ok) {
        engine::Log::Info("action:" + action + ", errorMsg:" + answer.error);
        failed();
        co_return;
    }
    const std::optional<std::string> text = Decrypt(answer.body);
    if (!text) {
        // Not an array of byte values: nothing to unscramble, and no handler.
        engine::Log::Info("action:" + action + ", data:");
        failed();
        co_return;
    }
    engine::Log::Info("action:" + action + ", data:" + *text);
    const std::optional<Json> parsed = engine::ParseJson(*text);
    // Handlers walk members by key, which works only on a JSON object; arrays, plain values and
    // unparsable text stop here.
    if (parsed && parsed->is_object())
        (this->*handler)(*parsed);
    else
        failed();
}

// --- answers ----------------------------------------------------------------------------------

void RqServerManager::OnLoginAnswer(const Json& answer) {
    // Results are gathered first and reported after the loop, so the order of ec and playerid in
    // the answer does not matter. A missing or non-numeric id is reported as 0.
    bool success = false;
    int32_t playerId = 0;
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (it.key() == "ec") {
            const auto ec = WholeNumber(it.value());
            if (ec && *ec == 0) success = true;
            else if (ec) LogCode("登录-ec:", *ec);
        } else if (it.key() == "playerid") {
            playerId = WholeNumber(it.value()).value_or(0);
        }
    }
    if (success && _listener) _listener->OnLogin(playerId);
}

// The presence of oldplayerid is what triggers the listener; ec is only logged. An id that is not
// a number arrives as 0.
void RqServerManager::OnBindAnswer(const Json& answer) {
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (it.key() == "ec") {
            if (const auto ec = WholeNumber(it.value()); ec && *ec != 0) LogCode("绑定微信-ec:", *ec);
        } else if (it.key() == "oldplayerid") {
            if (_listener) _listener->OnBindWechat(WholeNumber(it.value()).value_or(0));
        }
    }
}

// Stricter than the loops in the other handlers: data is looked at only after a numeric ec of 0.
void RqServerManager::OnPlayerDataAnswer(const Json& answer) {
    const auto ecMember = answer.find("ec");
    if (ecMember == answer.end() || !ecMember->is_number()) return;
    const auto ec = WholeNumber(*ecMember);
    if (!ec) return;
    if (*ec != 0) {
        LogCode("获取玩家信息-ec:", *ec);
        return;
    }
    const auto data = answer.find("data");
    // The listener gets a reference into the parsed answer, which RequestRoutine owns and frees
    // when it ends, so whatever must last has to be copied.
    if (data != answer.end() && data->is_object() && _listener) _listener->OnPlayerData(*data);
}

// Nothing is passed to the listener; an ec of 0 only leaves a log line.
void RqServerManager::OnUploadAnswer(const Json& answer) {
    const auto ecMember = answer.find("ec");
    if (ecMember == answer.end()) return;
    if (const auto ec = WholeNumber(*ecMember); ec && *ec == 0) LogCode("上传玩家信息-ec:", 0);
}

void RqServerManager::OnWithdrawAnswer(const Json& answer) {
    bool success = false;
    int32_t status = 0;
    int32_t balance = 0;
    std::string orderId;
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (it.key() == "ec") {
            const auto ec = WholeNumber(it.value());
            if (ec && *ec == 0) success = true;
            else if (ec) LogCode("提现申请ec:", *ec);
        } else if (it.key() == "status") {
            status = WholeNumber(it.value()).value_or(0);
        } else if (it.key() == "totalcash" && it.value().is_number()) {
            // Multiplied in single precision, as the balance has always been read (0.57 gives 57);
            // out of range reads as none.
            const float fen = it.value().get<float>() * 100.0f;
            // The 2.0e9 bound lies below the int32_t maximum, so the cast stays defined. Single
            // precision matters because in double 0.57 * 100 falls just under 57 and would be cut
            // to 56.
            balance = std::isfinite(fen) && std::fabs(fen) < 2.0e9f ? static_cast<int32_t>(std::trunc(fen)) : 0;
        } else if (it.key() == "orderid" && it.value().is_string()) {
            orderId = it.value().get<std::string>();
        }
    }
    // Called after the loop, once status, balance and order id have all been read; members that
    // were absent go out as 0 or an empty string.
    if (success && _listener) _listener->OnWithdrawCash(status, balance, orderId);
}

// The configuration is passed on whenever it is an object, independently of ec.
void RqServerManager::OnWithdrawConfigAnswer(const Json& answer) {
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (it.key() == "ec") {
            if (const auto ec = WholeNumber(it.value()); ec && *ec != 0) LogCode("获取红包配置-ec:", *ec);
        } else if (it.key() == "withdrawConfig" && it.value().is_object()) {
            if (_listener) _listener->OnWithdrawConfig(it.value());
        }
    }
}

// Here data has to be an array, whereas the player data answer carries an object under the same
// name.
void RqServerManager::OnWithdrawRecordAnswer(const Json& answer) {
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (it.key() == "ec") {
            if (const auto ec = WholeNumber(it.value()); ec && *ec != 0) LogCode("请求提现记录-ec:", *ec);
        } else if (it.key() == "data" && it.value().is_array()) {
            if (_listener) _listener->OnWithdrawRecord(it.value());
        }
    }
}

// Each member found overwrites its stored value, and an absent one leaves it alone. A late or
// realname that is not a number is stored as 0; adid is kept whole as JSON text.
void RqServerManager::OnCustomDataAnswer(const Json& answer) {
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        if (it.key() == "ec") {
            if (const auto ec = WholeNumber(it.value()); ec && *ec != 0) LogCode("获取自定义数据-ec:", *ec);
        } else if (it.key() == "late") {
            PlatformManager::SetCustomValue("kNativePress", WholeNumber(it.value()).value_or(0));
        } else if (it.key() == "realname") {
            PlatformManager::SetCustomValue("kRealName", WholeNumber(it.value()).value_or(0));
        } else if (it.key() == "adid") {
            PlatformManager::SetCustomValue("kAdConfig", engine::DumpJson(it.value()));
        }
    }
}

}  // namespace VexFramework
