/*
 * Turns typed calls from the game into named JSON properties and passes them to TrackingManager,
 * which does the writing or sending. Things that happen go out through Track as an event name with
 * its properties, user properties that are replaced go through UserSet, and amounts to be added go
 * through UserAdd. No state is kept here, so the calls do not depend on one another and need no
 * set-up in this class.
 */
#include "services/track_helper.h"

#include <string>

#include "engine/core/json.h"
#include "services/tracking_manager.h"

using VexFramework::TrackingManager;

// Floats go in as double (the widened single-precision value), which is what the plug-in expects.

void TrackHelper::Track(std::string_view eid) {
    TrackingManager::Track(eid);
}

void TrackHelper::Guide(int guide_step) {
    engine::Json props;
    props["guide_step"] = guide_step;
    // The object is not empty even for the default step, so the record keeps its second element:
    // ["guide",{"guide_step":0}].
    TrackingManager::Track("guide", props);
}

void TrackHelper::GameOver(int duration, int step, int crush, int lots_crush2, int lots_crush3,
                           int lots_crush4, int score, int refreshItem, bool is_revival, bool is_first) {
    engine::Json props;
    props["duration"] = duration;
    props["step"] = step;
    props["crush"] = crush;
    props["lots_crush2"] = lots_crush2;
    props["lots_crush3"] = lots_crush3;
    props["lots_crush4"] = lots_crush4;
    props["score"] = score;
    props["refreshItem"] = refreshItem;
    props["is_revival"] = is_revival;
    props["is_first"] = is_first;
    TrackingManager::Track("game_over", props);
}

void TrackHelper::GetCash(int cash_lv) {
    engine::Json props;
    props["cash_lv"] = cash_lv;
    TrackingManager::Track("getCash", props);
}

void TrackHelper::GetRedPacket(float red_value, std::string_view red_type) {
    engine::Json props;
    // Widening keeps the float's own rounding: 0.1f is recorded as about 0.100000001, not as 0.1.
    props["red_value"] = static_cast<double>(red_value);
    props["red_type"] = std::string(red_type);
    TrackingManager::Track("getCash", props);
}

void TrackHelper::CurrentCrush(float current_crush) {
    engine::Json props;
    props["current_cash"] = static_cast<double>(current_crush);
    TrackingManager::UserSet(props);
}

void TrackHelper::CurrentCrushLv(int current_crushLv) {
    engine::Json props;
    props["current_cashLv"] = current_crushLv;
    TrackingManager::UserSet(props);
}

void TrackHelper::TotalScore(int total_score) {
    engine::Json props;
    props["total_score"] = total_score;
    TrackingManager::UserSet(props);
}

void TrackHelper::BestScore(int top_score) {
    engine::Json props;
    props["top_score"] = top_score;
    TrackingManager::UserSet(props);
}

void TrackHelper::RewardVideoTimes(int reward_video_times) {
    engine::Json props;
    props["reward_video_times"] = reward_video_times;
    // Sent as an add, so the argument is an amount to add, not a running total: two calls with 1
    // send two records of 1.
    TrackingManager::UserAdd(props);
}

void TrackHelper::InterstitialTimes(int interstitial_times) {
    engine::Json props;
    props["interstitial_times"] = interstitial_times;
    TrackingManager::UserAdd(props);
}

void TrackHelper::SplashTimes(int splash_times) {
    engine::Json props;
    props["splash_times"] = splash_times;
    TrackingManager::UserAdd(props);
}

void TrackHelper::TotalGame(int total_game) {
    engine::Json props;
    props["total_game"] = total_game;
    TrackingManager::UserAdd(props);
}
