#pragma once
// Harness state of the launch: the entry mode, the login scene, the settings and habit dialogs, and
// whether music and sound effects are muted.

namespace game_app {

void RegisterLaunchHarness();

}  // namespace game_app
