/*
 * Compares a player's recorded facts with a tier's limits, stopping at the first one not met.
 */
#include "tools/game_server/withdraw_check.h"

WithdrawStatus WithdrawCheck::Check(const WithdrawTier& tier, const WithdrawFacts& facts) {
    if (facts.tierTaken) return WithdrawStatus::TierTaken;
    if (facts.loginDay < tier.loginDayLimit) return WithdrawStatus::LoginDays;
    if (facts.videoNum < tier.videoNumLimit) return WithdrawStatus::Videos;
    if (facts.maxLevel < tier.levelLimit) return WithdrawStatus::Score;
    if (facts.totalCash < tier.cash) return WithdrawStatus::Balance;
    // Reaching the budget exactly still pays: 900 + 100 passes 1000. No budget means no cap.
    if (tier.budget && facts.tierPaidOut + tier.cash > *tier.budget) return WithdrawStatus::TierBudget;
    return WithdrawStatus::Paid;
}
