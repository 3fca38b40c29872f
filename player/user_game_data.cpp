#include "player/user_game_data.h"

#include <cstdint>

#include "framework/record_archive.h"

// Ranges: a stored value outside keeps its default and the record is kept aside for a look.
void UserGameData::Visit(VexFramework::RecordArchive& a) {
    a("playerId", playerId, 0, INT32_MAX);
    a("openId", openId);
    a("isMusicOn", isMusicOn);
    a("isSoundOn", isSoundOn);
    a("bestScore", bestScore, 0, INT32_MAX);
    a("totalScore", totalScore, 0, INT32_MAX);
    a("operationHabit", operationHabit, 0, 1);
    a("courseFlags", courseFlags);
    a("tutorialStep", tutorialStep, -1, 1);  // -1 before the first board, 1 once passed
    a("isAgreePrivacy", isAgreePrivacy);
    a("totalCash", totalCash, 0, INT32_MAX);
    a("totalPay", totalPay, 0, INT32_MAX);
    a("loginDay", loginDay, 0, INT32_MAX);
    a("continuousLoginDay", continuousLoginDay, 0, INT32_MAX);
    a("videoNum", videoNum, 0, INT32_MAX);
    a("gameCount", gameCount, 0, INT32_MAX);
    a("curDay", curDay, -1, INT32_MAX);
    a("isLogin", isLogin);
    a("withdrawRecord", withdrawRecord);
    a("onlineRedPackCount", onlineRedPackCount, 0, INT32_MAX);
    a("refreshItemCount", refreshItemCount, 0, INT32_MAX);
    a("refreshVideoLimit", refreshVideoLimit, 0, INT32_MAX);
    a("onlineRedPackTimeEnd", onlineRedPackTimeEnd);
}
