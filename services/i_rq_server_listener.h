#pragma once
// Who hears the game server's answers, in the order the handlers call them.

#include <cstdint>
#include <string>

#include "engine/core/json_fwd.h"

class IRqServerListener {
public:
    virtual ~IRqServerListener() = default;
    virtual void OnLogin(int32_t playerId) = 0;
    virtual void OnBindWechat(int32_t playerId) = 0;
    virtual void OnPlayerData(const engine::Json& data) = 0;
    virtual void OnWithdrawCash(int32_t status, int32_t balance, const std::string& orderId) = 0;
    virtual void OnWithdrawConfig(const engine::Json& data) = 0;
    virtual void OnWithdrawRecord(const engine::Json& data) = 0;
    // A withdrawal request that got no usable answer (no server, an error status, garbage).
    virtual void OnWithdrawFailed() {}
};
