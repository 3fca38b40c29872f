#pragma once
// The game scene: camera and background, the board with its squares, the three tray slots, the
// heads-up display and the game's managers.

namespace engine {
class Transform;
}
class GameField;

namespace game_app {

inline constexpr const char* GAME_SCENE = "Game";
// The backgrounds the game and the login scene open on (the launcher shows the one that follows it).
inline constexpr const char* GAME_BACKGROUND = "sprites/background.svg";
inline constexpr const char* LOGIN_BACKGROUND = "sprites/login_background.svg";

// The game scene, with the templates of its HUD, dialogs and board, at the next build position.
void RegisterGameScene();

// The main camera (adapted to the screen) and a background sprite under `root` filling any view.
void BuildCamera(engine::Transform* root, const char* background);

// The board, its squares' parent and the three tray slots under `root`, with the board component
// wired to them and to the templates (registered by RegisterGameTemplates).
GameField* BuildBoard(engine::Transform* root);

}  // namespace game_app
