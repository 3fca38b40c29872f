#include "app/demo_director.h"

#include <cmath>
#include <string>

#include "engine/app/harness.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"

namespace demo {
namespace {
using namespace engine;

const char* const BLOCK_SPRITES[] = {"sprites/block_blue.svg", "sprites/block_green.svg", "sprites/block_orange.svg",
                                     "sprites/block_pink.svg", "sprites/block_purple.svg"};
constexpr Vec3 BOARD_CENTRE{0, 0.35f, 0};

SpriteRenderer* AddSprite(GameObject* object, const char* path, int order) {
    auto* r = object->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Load(path);
    r->sortingOrder = order;
    return r;
}

TextLabel* AddLabel(const char* name, Transform* parent, Vec3 at, float size, Color color, std::string text) {
    GameObject* object = GameObject::Create(name, parent);
    object->GetTransform()->SetLocalPosition(at);
    auto* label = object->AddComponent<TextLabel>();
    label->fontSize = size;
    label->color = color;
    label->sortingOrder = 10;
    label->SetText(std::move(text));
    return label;
}

void CollectLabels(Transform* t, const std::string& prefix, Json& out) {
    GameObject* g = t->GetGameObject();
    if (!g->ActiveInHierarchy()) return;
    const std::string path = prefix.empty() ? g->Name() : prefix + "/" + g->Name();
    if (auto* label = g->GetComponent<TextLabel>(); label && label->IsActiveAndEnabled()) out[path] = label->Text();
    for (Transform* child : t->Children()) CollectLabels(child, path, out);
}

}  // namespace

void DemoDirector::Awake() {
    GameObject* camera = GameObject::Create("Main Camera", GetTransform());
    camera->AddComponent<Camera>();
    AddSprite(GameObject::Create("Background", GetTransform()), "sprites/background.svg", -100);

    std::string title = "方块拼图";
    if (auto config = Resources::LoadConfig("DemoSettings"); config && (*config)["title"].is_string())
        title = (*config)["title"].get<std::string>();
    AddLabel("Title", GetTransform(), {0, 5.3f, 0}, 0.8f, Color::White(), title);
    _counter = AddLabel("Counter", GetTransform(), {0, 4.3f, 0}, 0.42f, Color::Hex(0xB9BEE8), "点一点棋盘");
    _clock = AddLabel("Clock", GetTransform(), {0, -6.0f, 0}, 0.34f, Color::Hex(0xB9BEE8), "0 秒");
    BuildBoard();
    BuildTray();
}

void DemoDirector::Start() { StartRoutine(CountSeconds()); }

Routine DemoDirector::CountSeconds() {
    for (;;) {
        co_await Wait(1.0);
        ++_seconds;
        if (_clock) _clock->SetText(std::to_string(_seconds) + " 秒");
    }
}

void DemoDirector::BuildBoard() {
    GameObject* board = GameObject::Create("Board", GetTransform());
    board->GetTransform()->SetLocalPosition(BOARD_CENTRE);
    _board = board->GetTransform();
    AddSprite(board, "sprites/board_panel.svg", 0);
    for (int row = 0; row < SIZE; ++row)
        for (int col = 0; col < SIZE; ++col) {
            GameObject* cell = GameObject::Create("Cell" + std::to_string(row * SIZE + col), board->GetTransform());
            cell->GetTransform()->SetLocalPosition({col * SPACING - 2.96f, 2.96f - row * SPACING, 0});
            AddSprite(cell, "sprites/cell_empty.svg", 1);
        }
}

void DemoDirector::BuildTray() {
    GameObject* tray = GameObject::Create("Tray", GetTransform());
    tray->GetTransform()->SetLocalPosition({0, -4.55f, 0});
    for (int i = 0; i < 5; ++i) {
        GameObject* piece = GameObject::Create("Piece" + std::to_string(i), tray->GetTransform());
        piece->GetTransform()->SetLocalPosition({(i - 2) * 1.3f, 0, 0});
        AddSprite(piece, BLOCK_SPRITES[i], 5);
        // Each piece bobs on its own beat, so the tray never moves in lockstep.
        Tweens::MoveLocal(piece->GetTransform(), {(i - 2) * 1.3f, 0.25f, 0}, 0.9f)
            .SetEase(Ease::InOutSine)
            .SetDelay(i * 0.15f)
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void DemoDirector::Update() {
    if (!Input::PointerDown()) return;
    Camera* camera = Camera::Main();
    if (camera) FillAt(camera->ScreenToWorldPoint(Input::PointerPosition()));
}

void DemoDirector::FillAt(Vec3 world) {
    if (!_board) return;
    const Vec3 local = _board->InverseTransformPoint(world);
    const int col = static_cast<int>(std::lround((local.x + 2.96f) / SPACING));
    const int row = static_cast<int>(std::lround((2.96f - local.y) / SPACING));
    if (row < 0 || row >= SIZE || col < 0 || col >= SIZE) return;
    if (std::fabs(local.x - (col * SPACING - 2.96f)) > SPACING / 2 ||
        std::fabs(local.y - (2.96f - row * SPACING)) > SPACING / 2)
        return;
    const int id = row * SIZE + col;
    if (_occupied[id]) return;
    _occupied[id] = true;
    _filled.push_back(id);
    GameObject* block = GameObject::Create("Block" + std::to_string(id), _board.Get());
    block->GetTransform()->SetLocalPosition({col * SPACING - 2.96f, 2.96f - row * SPACING, 0});
    block->GetTransform()->SetLocalScale({0, 0, 1});
    AddSprite(block, BLOCK_SPRITES[_nextColor], 3);
    _nextColor = (_nextColor + 1) % 5;
    Tweens::Scale(block->GetTransform(), {1, 1, 1}, 0.5f).SetEase(Ease::OutBack);
    if (_counter) _counter->SetText("已放 " + std::to_string(_filled.size()) + " 块");
}

void RegisterDemoScene() {
    Engine::Current()->scenes.AddScene("Demo", [] { GameObject::Create("Demo")->AddComponent<DemoDirector>(); });
    Harness::AddStateProvider([](Json& state) {
        Json labels = Json::object();
        for (Transform* root : Engine::Current()->world.Roots(ObjectScope::Scene)) CollectLabels(root, "", labels);
        state["labels"] = std::move(labels);
        if (auto* director = Engine::Current()->world.FindObjectOfType<DemoDirector>()) {
            state["demo"] = {{"filled", director->Filled()}, {"seconds", director->SecondsShown()}};
        }
    });
}

}  // namespace demo
