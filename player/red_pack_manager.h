#pragma once
// The withdrawal tiers and the withdrawal history from the game server (in memory only, refilled
// with every answer), and the answers the screens need: which tier is current, whether a tier can
// be withdrawn and why not.
//
// A tier's index in `configs` is its slot in the profile's withdrawRecord. Tiers past the 17th
// have no slot: they always count as not withdrawn (UserGameData explains why). Every index
// taken here may be anything; out of the list it reads as "no tier".

#include <cstdint>
#include <string>
#include <vector>

#include "framework/scene_singleton.h"
#include "player/withdraw_config.h"
#include "player/withdraw_record_data.h"

class RedPackManager : public VexFramework::SceneSingleton<RedPackManager> {
public:
    ENGINE_COMPONENT(RedPackManager)

    // Level (tier index + 1) of the last withdrawal asked for; the analytics of its answer read it.
    static inline int32_t curGetLv = 0;

    std::vector<WithdrawConfig> configs;  // in the server's order
    std::vector<WithdrawRecordData> recordDatas;
    // The records have arrived since the last request.
    bool RecordInits = false;
    int32_t realVideoNum = 0;

    void OnAwake() override { RecordInits = false; }

    // Index of that very object in `configs` (a copy is not found); 0 when it is not there.
    int32_t GetWithDrawId(const WithdrawConfig* config) const;
    // videoNumLimit of the tier at `index`; 0 outside the list.
    int32_t GetWithdrawConfigVideoLimit(int32_t index) const;
    // The first tier not withdrawn; nullptr when there is none. Points into `configs`, so it is
    // good until the next tier list arrives.
    const WithdrawConfig* GetCurConfig() const;
    // Index of GetCurConfig(); 0 when there is none.
    int32_t GetCurConfigId() const;
    // The tier's video requirement is met.
    bool GetCurRedPackStatus(const WithdrawConfig& config) const;
    // The tier's login-day and score requirements are met.
    bool CheckExtraLimit(const WithdrawConfig& config) const;
    // Some tier not yet withdrawn meets all its requirements.
    bool CheckGetCash() const;
    // The first unmet requirement of the tier, for the toast; empty when all are met.
    std::string GetLimitString(const WithdrawConfig& config) const;
};
