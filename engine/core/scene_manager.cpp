/*
 * Keeps the scenes in the order added and turns load requests into one pending index, where the
 * last valid request wins. ApplyPendingLoad then tears down the active scene, builds the pending
 * one and reports it, holding the old scene's art across the gap when that scene hands it over.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void SceneManager::AddScene(std::string name, Builder build, Handover handover) {
    _scenes.push_back({std::move(name), std::move(build), handover});
}

int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < _scenes.size(); ++i)
        if (_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= SceneCount()) {
        Log::Error("LoadScene: no scene at build position " + std::to_string(buildIndex));
        return;
    }
    _pending = buildIndex;
}

void SceneManager::LoadScene(std::string_view name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("LoadScene: no scene named '" + std::string(name) + "'");
        return;
    }
    _pending = index;
}

void SceneManager::LoadSceneNow(int buildIndex) {
    LoadScene(buildIndex);
    ApplyPendingLoad();
}

void SceneManager::ApplyPendingLoad() {
    if (_pending < 0) return;
    const int index = _pending;
    // Cleared before any callback runs, so a load requested by the new scene's builder stays
    // pending for the next call.
    _pending = -1;
    std::shared_ptr<void> handedOver;
    if (_active >= 0 && _scenes[_active].handover == Handover::Art && _artHold) handedOver = _artHold();
    Engine* engine = Engine::Current();
    if (engine) {
        engine->world.UnloadScene();
        // UnloadScene only queues the old roots; the flush destroys them before the builder runs.
        engine->world.FlushDestroys(engine->clock.gameTime);
    }
    _active = index;
    _scenes[index].build();
    handedOver.reset();  // what the new scene did not take up goes now
    if (_onLoaded) _onLoaded(index);
}

const std::string& SceneManager::ActiveSceneName() const {
    static const std::string none;
    return _active >= 0 ? _scenes[_active].name : none;
}

}  // namespace engine
