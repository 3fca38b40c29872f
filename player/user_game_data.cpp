#include "player/user_game_data.h"

#include "framework/record_archive.h"

void UserGameData::Visit(VexFramework::RecordArchive& a) {
    a("playerId", playerId);
    a("openId", openId);
    a("isMusicOn", isMusicOn);
    a("isSoundOn", isSoundOn);
    a("bestScore", bestScore);
    a("totalScore", totalScore);
    a("operationHabit", operationHabit);
    a("courseFlags", courseFlags);
    a("tutorialStep", tutorialStep);
    a("isAgreePrivacy", isAgreePrivacy);
    a("totalCash", totalCash);
    a("totalPay", totalPay);
    a("loginDay", loginDay);
    a("continuousLoginDay", continuousLoginDay);
    a("videoNum", videoNum);
    a("gameCount", gameCount);
    a("curDay", curDay);
    a("isLogin", isLogin);
    a("withdrawRecord", withdrawRecord);
    a("onlineRedPackCount", onlineRedPackCount);
    a("refreshItemCount", refreshItemCount);
    a("refreshVideoLimit", refreshVideoLimit);
    a("onlineRedPackTimeEnd", onlineRedPackTimeEnd);
}
