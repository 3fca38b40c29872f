/*
 * Builds the game scene in code and registers its builder with the engine's scene list. The camera
 * comes first, because the HUD asks for the main camera and falls back to an overlay without one;
 * the board, the HUD and the managers follow under the same root. The board component takes its
 * square and piece from the template library, so the templates are registered ahead of the scene.
 * The launcher and login scenes use the same camera builder.
 */
#include "app/game_scene.h"

#include <string>

#include "app/game_hud.h"
#include "app/game_templates.h"
#include "app/settings_templates.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "framework/adaptation_camera_2d.h"
#include "framework/sprite_adapter.h"
#include "framework/template_library.h"
#include "game/course_manager.h"
#include "game/game_data_manager.h"
#include "game/game_manager.h"
#include "puzzle/block_group.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"
#include "rewards/reward_dialogs.h"
#include "rewards/ui_public_manager.h"

namespace game_app {
namespace {
using namespace engine;

// The board's centre, high enough that the drag clamp reaches row 0; the tray under it.
constexpr Vec3 BOARD_CENTRE{0, 0.35f, 0};
constexpr float TRAY_Y = -4.25f;  // the lowest block of a tall piece stays clear of the banner
// Puts the slots at x = -2.3, 0 and 2.3. A piece's collider is 2.2 wide, so neighbouring pieces
// keep 0.1 between their touch areas.
constexpr float SLOT_SPACING = 2.3f;

// Returns the child that the squares go under, not the panel itself; it sits at the panel's
// origin, so positions in it count from the board's centre.
Transform* BuildBoardPanel(Transform* root) {
    GameObject* board = GameObject::Create("Board", root);
    board->GetTransform()->SetLocalPosition(BOARD_CENTRE);
    auto* panel = board->AddComponent<SpriteRenderer>();
    panel->sprite = Sprite::Load("sprites/board_panel.svg");
    // One below the cells' order of -2, so the panel stays behind them.
    panel->sortingOrder = -3;
    return GameObject::Create("BoardField", board->GetTransform())->GetTransform();
}

}  // namespace

void BuildCamera(Transform* root, const char* background) {
    GameObject* camera = GameObject::Create("Main Camera", root);
    camera->AddComponent<Camera>();
    camera->AddComponent<VexFramework::AdaptationCamera2D>();
    GameObject* backdrop = GameObject::Create("Background", root);
    auto* backgroundSprite = backdrop->AddComponent<SpriteRenderer>();
    backgroundSprite->sprite = Sprite::Load(background);
    backgroundSprite->sortingOrder = -100;
    // The background fills the view on any screen shape, once the camera has adapted.
    camera->SetActive(false);
    // Added while the camera object is off, so the member list is filled before the adapter first
    // becomes active.
    camera->AddComponent<VexFramework::SpriteAdapter>()->Members.push_back(
        {backgroundSprite, VexFramework::EFillModel::Full});
    camera->SetActive(true);
}

GameField* BuildBoard(Transform* root) {
    Transform* boardField = BuildBoardPanel(root);

    GameObject* tray = GameObject::Create("Tray", root);
    tray->GetTransform()->SetLocalPosition({0, TRAY_Y, 0});
    GameObject* fieldObject = GameObject::Create("GameField", root);
    fieldObject->SetActive(false);  // wired before it wakes
    auto* field = fieldObject->AddComponent<GameField>();
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = GameObject::Create("TouchField" + std::to_string(i), tray->GetTransform());
        slot->GetTransform()->SetLocalPosition({(i - 1) * SLOT_SPACING, 0, 0});
        // Filled from left to right: index 0 is the slot at x = -2.3.
        field->touchFields.emplace_back(slot->GetTransform());
    }
    field->boardField = boardField;
    // A name the library does not return leaves the field as it was, and the build goes on.
    if (GameObject* t = VexFramework::TemplateLibrary::Get("Square")) field->squareTemplate = t->GetComponent<Square>();
    if (GameObject* t = VexFramework::TemplateLibrary::Get("Block Group"))
        field->blockGroupTemplate = t->GetComponent<BlockGroup>();
    fieldObject->SetActive(true);
    return field;
}

namespace {

void BuildScene() {
    GameObject* scene = GameObject::Create("Game");
    Transform* root = scene->GetTransform();
    BuildCamera(root, GAME_BACKGROUND);
    BuildBoard(root);
    BuildGameHud();
    GameObject::Create("GameDataManager", root)->AddComponent<GameDataManager>();
    GameObject::Create("CourseManager", root)->AddComponent<CourseManager>();
    GameObject::Create("GameManager", root)->AddComponent<GameManager>();
    GameObject::Create("UIPublicManager", root)->AddComponent<UIPublicManager>();
}

}  // namespace

// Needs a current engine. The moment of this call matters too: it fixes the scene's index, which
// RegisterScenes compares with SceneIndex::Game.
void RegisterGameScene() {
    RegisterGameTemplates();
    RegisterSettingsTemplates();
    RewardDialogs::Register();
    Engine::Current()->scenes.AddScene(GAME_SCENE, BuildScene);
}

}  // namespace game_app
