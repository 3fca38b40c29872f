#pragma once
// The templates of the withdrawal screen, its records and its rules.

namespace game_app {

void RegisterWithdrawalTemplates();

}  // namespace game_app
