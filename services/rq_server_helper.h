#pragma once
// The game's side of the game server: static shortcuts that fill in the profile's ids, and the
// listener that merges the server's answers into the profile and the withdrawal lists.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/json_fwd.h"
#include "services/i_rq_server_listener.h"

class RqServerHelper : public IRqServerListener {
public:
    static constexpr const char* kTotalScore = "maxlevel";
    static constexpr const char* kTotalCash = "totalcash";
    static constexpr const char* kVideoNum = "videonum";

    // Run once right after the first scene has loaded: the listener, then "login" and the custom data.
    static void Login();
    static void BindWechat();
    static void GetPlayerData();
    static void GetWithdrawConfig();
    static void GetWithdrawRecord();
    static void WithdrawCash(int32_t id);
    // {key: value} as compact JSON text, replacing (or with isAdd adding to) the server's value.
    static void UploadUserData(std::string_view key, int32_t value, bool isAdd = false);
    static void UploadVideoEvent();

    void OnLogin(int32_t playerId) override;
    void OnBindWechat(int32_t playerId) override;
    void OnPlayerData(const engine::Json& data) override;
    void OnWithdrawCash(int32_t status, int32_t balance, const std::string& orderId) override;
    void OnWithdrawConfig(const engine::Json& data) override;
    void OnWithdrawRecord(const engine::Json& data) override;
    // The toast, and the tier asked for is no longer marked as withdrawn.
    void OnWithdrawFailed() override;
    static constexpr const char* WITHDRAW_FAILED_TOAST = "网络异常，提现未完成，请稍后再试";
};
