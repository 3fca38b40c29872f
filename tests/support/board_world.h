#pragma once
// A headless engine at the fixed step of 1/60 s with the real assets and templates, a camera, the
// game-flow manager and the board with its tray: what board tests and benchmarks run on.

#include <memory>
#include <string>

#include "app/game_scene.h"
#include "app/game_templates.h"
#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "framework/singleton_registry.h"
#include "game/game_data_manager.h"
#include "game/game_manager.h"
#include "puzzle/game_field.h"

namespace testsupport {

class BoardWorld {
public:
    explicit BoardWorld(const std::string& dataDir) {
        VexFramework::SingletonRegistry::ResetAll();
        engine::Resources::Init("");
        engine::AppOptions options;
        options.headless = true;
        options.fixedDt = 1.0 / 60;
        options.dataDir = dataDir;
        runtime = std::make_unique<engine::Runtime>(options);
        booted = runtime->Boot();
        if (!booted) return;
        engine::Random::InitState(7);
        GameManager::curStageId = 0;
        GameDataManager::gameProcess = GameProcess::Gameing;
        game_app::RegisterGameTemplates();
        engine::GameObject* root = engine::GameObject::Create("Game");
        engine::GameObject::Create("Main Camera", root->GetTransform())->AddComponent<engine::Camera>();
        flow = engine::GameObject::Create("GameDataManager", root->GetTransform())->AddComponent<GameDataManager>();
        field = game_app::BuildBoard(root->GetTransform());
        field->InitBoard();
        field->PadOfferList();
    }
    ~BoardWorld() {
        runtime.reset();
        VexFramework::SingletonRegistry::ResetAll();
        GameManager::curStageId = 0;
        GameDataManager::gameProcess = GameProcess::Gameing;
    }
    BoardWorld(const BoardWorld&) = delete;
    BoardWorld& operator=(const BoardWorld&) = delete;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->GetEngine().Step(1.0 / 60);
    }

    std::unique_ptr<engine::Runtime> runtime;
    bool booted = false;
    GameField* field = nullptr;
    GameDataManager* flow = nullptr;
};

}  // namespace testsupport
