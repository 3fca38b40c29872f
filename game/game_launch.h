#pragma once
// The launcher scene's component: once, when it first starts, it lets the layouts fit the screen and
// sends the player on: to the login scene without a stored WeChat login, else into the game.

#include "engine/core/component.h"
#include "game/scene_index.h"

class GameLaunch : public engine::Component {
public:
    ENGINE_COMPONENT(GameLaunch)

    void Start() override;
    // Where the player goes from here, by the stored login (an empty one is none).
    static SceneIndex NextScene();
    void LoadScene();
};
