#pragma once
// Whether a player may withdraw a tier, decided on the server's own records only: the request
// names the tier and nothing else, so no amount or counter of the client's enters here.

#include <cstdint>

#include "tools/game_server/withdraw_tiers.h"

// The `status` of a withdraw answer; the game shows a message per refusal.
enum class WithdrawStatus : int32_t {
    Paid = 0,
    TierTaken = -1,   // this player has withdrawn the tier already
    LoginDays = -2,   // too few login days
    Videos = -3,      // too few videos watched
    Score = -4,       // accumulated score too low
    Balance = -5,     // balance below the tier's amount
    TierBudget = -6,  // the tier's budget for all players is spent
};

// What the server knows of the player and the tier when the request comes.
struct WithdrawFacts {
    int64_t totalCash = 0;
    int64_t loginDay = 0;
    int64_t videoNum = 0;
    int64_t maxLevel = 0;
    bool tierTaken = false;
    int64_t tierPaidOut = 0;  // by every player together
};

class WithdrawCheck {
public:
    // The first refusal in the order of WithdrawStatus, or Paid.
    static WithdrawStatus Check(const WithdrawTier& tier, const WithdrawFacts& facts);
};
