#pragma once
// Owns the player's profile and the rules derived from it: the daily refresh-video allowance (and,
// with the rewards, the online envelope allowance and its cool-down).

#include "framework/data_singleton.h"
#include "rewards/user_game_data.h"

class UserGameDataManager : public VexFramework::DataSingleton<UserGameDataManager, UserGameData> {
public:
    ENGINE_COMPONENT(UserGameDataManager)

    UserGameData Default() override { return UserGameData(); }
    // Pads the tutorial flags to one per tutorial.
    void OnAwake() override;

    // Refreshes by video still allowed today: restarts at refreshLimitDefault every day; writes are
    // clamped to 0 ... refreshLimitMax.
    int32_t RefreshVideoLimit();
    void SetRefreshVideoLimit(int32_t value);
    int32_t RefreshItemCount() const { return data.refreshItemCount; }
    void SetRefreshItemCount(int32_t value) { data.refreshItemCount = value; }
};
