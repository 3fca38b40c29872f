#pragma once
// The headless engine with the real templates, a camera, the game-flow manager and the board with
// its tray: what board tests and benchmarks run on.

#include <string>

#include "app/game_scene.h"
#include "app/game_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "game/game_data_manager.h"
#include "game/game_manager.h"
#include "puzzle/game_field.h"
#include "tests/support/headless_runtime.h"

namespace testsupport {

class BoardWorld : public HeadlessRuntime {
public:
    explicit BoardWorld(const std::string& dataDir) : HeadlessRuntime(dataDir) {
        if (!booted) return;
        engine::Random::InitState(7);
        game_app::RegisterGameTemplates();
        engine::GameObject* root = engine::GameObject::Create("Game");
        engine::GameObject::Create("Main Camera", root->GetTransform())->AddComponent<engine::Camera>();
        flow = engine::GameObject::Create("GameDataManager", root->GetTransform())->AddComponent<GameDataManager>();
        field = game_app::BuildBoard(root->GetTransform());
        field->InitBoard();
        field->PadOfferList();
    }
    // The runtime's end resets the game's session with the rest of the process-wide state.
    ~BoardWorld() { runtime.reset(); }

    GameField* field = nullptr;
    GameDataManager* flow = nullptr;
};

}  // namespace testsupport
