#pragma once
// The player's profile, stored whole under "UserGameData": identity, settings, tutorial progress,
// scores, the cash balance in fen and the counters that gate rewards and withdrawals.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/data_base.h"
#include "framework/date_time.h"
#include "framework/time_value.h"

class UserGameData : public VexFramework::DataBase {
public:
    // withdrawRecord keeps one mark (1 = withdrawn) per tier index 0 ... 16 and is always stored
    // with exactly this many entries (the manager pads or cuts a stored list on load). A tier the
    // server lists at index 17 or later has no slot: it always counts as not withdrawn and can
    // never be marked, so the server, which keeps its own count, has the last word on it.
    static constexpr int WITHDRAW_TIERS = 17;

    int32_t playerId = 0;
    std::string openId;
    bool isMusicOn = true;
    bool isSoundOn = true;
    int32_t bestScore = 0;
    int32_t totalScore = 0;
    int32_t operationHabit = 0;  // 0 offset drag (the piece floats above the finger), 1 regular drag
    std::vector<int32_t> courseFlags;
    int32_t tutorialStep = -1;
    bool isAgreePrivacy = false;
    int32_t totalCash = 0;  // fen
    int32_t totalPay = 0;
    int32_t loginDay = 0;
    int32_t continuousLoginDay = 0;
    int32_t videoNum = 0;
    int32_t gameCount = 0;
    int32_t curDay = -1;
    bool isLogin = false;
    std::vector<int32_t> withdrawRecord = std::vector<int32_t>(WITHDRAW_TIERS, 0);
    VexFramework::TimeValue<int32_t> onlineRedPackCount;
    int32_t refreshItemCount = 3;
    VexFramework::TimeValue<int32_t> refreshVideoLimit;
    VexFramework::DateTime onlineRedPackTimeEnd = VexFramework::DateTime::MinValue();

    void Visit(VexFramework::RecordArchive& a) override;
};
