#pragma once
// The launcher scene (it only decides where the player goes) and the login scene, and the three
// scenes in their build order.

namespace game_app {

inline constexpr const char* LAUNCHER_SCENE = "Launcher";
inline constexpr const char* LOGIN_SCENE = "Login";

// Launcher, Login and Game at build positions 0, 1 and 2.
void RegisterScenes();

}  // namespace game_app
