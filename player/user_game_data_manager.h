#pragma once
// Owns the player's profile and the rules derived from it: the daily online envelope allowance and
// its cool-down, the daily refresh-video allowance and the withdrawal marks.

#include <cstdint>

#include "framework/data_singleton.h"
#include "player/user_game_data.h"

class UserGameDataManager : public VexFramework::DataSingleton<UserGameDataManager, UserGameData> {
public:
    ENGINE_COMPONENT(UserGameDataManager)

    UserGameData Default() override { return UserGameData(); }
    // Pads the tutorial flags to one per tutorial and brings withdrawRecord to its 17 slots.
    void OnAwake() override;

    // Online envelopes taken today: restarts at 0 on the first read of each day; writes store the
    // value only.
    int32_t OnlineRedPackCount();
    void SetOnlineRedPackCount(int32_t value) { data.onlineRedPackCount.value = value; }
    // Today's online envelopes are used up (dailyMax).
    bool OnlineMax();
    // Whole seconds of cool-down left, 0 ... redPacCoolDown (also when the clock went backwards).
    int32_t OnlineLeftTime();
    // An online envelope can be taken now.
    bool OnlineValid();
    // One more envelope today (online and start-of-game envelopes share the daily count).
    void CountOnlineRedPack();
    // The cool-down of redPacCoolDown seconds from now.
    void StartOnlineCoolDown();
    // Adds a reward to the balance; a negative amount is refused (logged), a huge one saturates.
    void AddCash(int32_t fen);

    // Refreshes by video still allowed today: restarts at refreshLimitDefault every day; writes are
    // clamped to 0 ... refreshLimitMax.
    int32_t RefreshVideoLimit();
    void SetRefreshVideoLimit(int32_t value);
    // Today's values as a read would give them, leaving the record as it is (for the harness).
    int32_t PeekRefreshVideoLimit() const;
    int32_t PeekOnlineRedPackCount() const;
    int32_t RefreshItemCount() const { return data.refreshItemCount; }
    void SetRefreshItemCount(int32_t value) { data.refreshItemCount = value; }

    // The tier at `index` is marked withdrawn; false for any index without a slot.
    bool GetWithdrawRecord(int32_t index) const;
    // Marks the tier withdrawn; false (nothing changes) for an index without a slot.
    bool MarkWithdrawn(int32_t index);
    // Takes the mark back (a withdrawal that never got its answer).
    bool UnmarkWithdrawn(int32_t index);
};
