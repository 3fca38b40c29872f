#pragma once
// The harness's view of the withdrawal screens: `state` gains "withdrawal" with the number of
// tiers known, the screen's balance and rows (tier, amount, progress texts, the button shown) and
// the records' rows.

namespace game_app {

void RegisterWithdrawalHarness();

}  // namespace game_app
