#pragma once
// The templates of the reward dialogs (revival offer, game over), built in code: a dimmed screen
// that takes every touch and a card that pops in, with the parts each dialog finds by name.

namespace game_app {

void RegisterRewardDialogTemplates();

}  // namespace game_app
