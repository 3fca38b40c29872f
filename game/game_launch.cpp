/*
 * Starts the app by raising the resize event first and then loading the scene that the stored
 * login calls for.
 */
#include "game/game_launch.h"

#include "engine/core/log.h"
#include "framework/adaptation_manager.h"
#include "player/user_game_data_manager.h"

void GameLaunch::Start() {
    if (VexFramework::AdaptationManager* adaptation = VexFramework::AdaptationManager::Instance())
        adaptation->onScreenResize.Raise();
    LoadScene();
}

SceneIndex GameLaunch::NextScene() {
    // A missing profile manager counts as not logged in, so the player goes to the login scene.
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    return profile && !profile->data.openId.empty() ? SceneIndex::Game : SceneIndex::Login;
}

void GameLaunch::LoadScene() {
    const SceneIndex next = NextScene();
    engine::Log::Info(next == SceneIndex::Game ? "launch: logged in, to the game" : "launch: to the login scene");
    ::LoadScene(next);
}
