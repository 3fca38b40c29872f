/*
 * Turns the enum into the position the engine loads by.
 */
#include "game/scene_index.h"

#include "engine/core/engine.h"

void LoadScene(SceneIndex index) {
    if (engine::Engine* e = engine::Engine::Current()) e->scenes.LoadScene(static_cast<int>(index));
}
