#pragma once
// The game's analytics vocabulary: one operation per event or user property, each building a
// fresh object with exactly its members and sending it once.

#include <string_view>

class TrackHelper {
public:
    static void Track(std::string_view eid);
    static void Guide(int guide_step = 0);
    static void GameOver(int duration, int step, int crush, int lots_crush2, int lots_crush3, int lots_crush4, int score,
                         int refreshItem, bool is_revival, bool is_first);
    static void GetCash(int cash_lv);
    static void GetRedPacket(float red_value, std::string_view red_type);
    static void CurrentCrush(float current_crush);
    static void CurrentCrushLv(int current_crushLv);
    static void TotalScore(int total_score);
    static void BestScore(int top_score);
    static void RewardVideoTimes(int reward_video_times);
    static void InterstitialTimes(int interstitial_times);
    static void SplashTimes(int splash_times);
    static void TotalGame(int total_game);
};
