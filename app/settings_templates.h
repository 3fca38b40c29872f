#pragma once
// The dialog templates of the settings: "SettingBorderUI" and "HabitChoose".

namespace game_app {

void RegisterSettingsTemplates();

}  // namespace game_app
