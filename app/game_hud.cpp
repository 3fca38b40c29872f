#include "app/game_hud.h"

#include <array>
#include <string>

#include "engine/animation/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/adaptation_canvas.h"
#include "framework/camera_scaled_canvas.h"
#include "app/red_envelope_hud.h"
#include "app/ui_parts.h"
#include "game/game_ui_manager.h"

namespace {
using namespace engine;
using namespace game_app::ui;

// Canvas units are design pixels: 100 to a world unit, (0, 0) at the camera's centre, where the
// main camera looks at the world's origin. Everything around the board is placed from the centre
// so it keeps to the board on taller screens; only the top bar follows the screen's top edge.
constexpr int SORTING_ORDER = 30;  // over the board and the pieces, under the dialogs' camera
// The best score's parent sits left of the number it holds, so the new-best marker, which settles
// 0.7 units left of that parent, clears even a five-digit best.
constexpr Vec2 TOP_SCORE_AT{-40, 540};
constexpr float TOP_SCORE_SHIFT = 40;
constexpr Vec2 CUR_SCORE_AT{0, 445};
constexpr Vec2 TIPS_AT{0, 120};
constexpr Vec2 START_AT{0, 35};  // the board's centre
// Top right beside the scores: the bottom of the screen belongs to the tray and the banner under it,
// and a button there covered the lower blocks of a tall piece in the last slot.
constexpr Vec2 REFRESH_AT{290, 462};
constexpr float REFRESH_SIZE = 100;
constexpr Vec2 CASH_SIZE{184, 60};
constexpr Vec2 WITHDRAW_SIZE{104, 60};
constexpr float TOP_INFO_WIDTH = CASH_SIZE.x + 8 + WITHDRAW_SIZE.x;
constexpr float TOP_BAR_WIDTH = 688;

struct TipLook {
    const char* name;
    const char* skeleton;
    const char* text;
};
// In GameShowTipsType order from Eliminate2: the child index is the value minus 2.
constexpr std::array<TipLook, 5> TIPS{{
    {"Eliminate2", "skeletons/hud_tip_good.json", "不错!"},
    {"Eliminate3", "skeletons/hud_tip_great.json", "太棒了!"},
    {"EliminateMany", "skeletons/hud_tip_perfect.json", "完美!"},
    {"Revival", "skeletons/hud_tip_revival.json", "继续加油!"},
    {"Over", "skeletons/hud_tip_over.json", "无处可放"},
}};

// The settings button at the top left.
void BuildSettings(GameUIManager* hud, RectTransform* bar) {
    RectTransform* button = RectTransform::Create("SettingButton", bar);
    button->Place({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 80});
    auto* face = button->GetGameObject()->AddComponent<Image>();
    face->sprite = Sprite::Load("sprites/hud_settings.svg");
    const Ref<GameUIManager> self(hud);
    button->GetGameObject()->AddComponent<Button>()->AddListener([self] {
        if (GameUIManager* target = self.Get()) target->OnSetting();
    });
}

// The balance at the top right: a coin and the yuan with two decimals on a dark pill, and the
// withdrawal button beside it.
void BuildCash(GameUIManager* hud, RectTransform* bar) {
    RectTransform* info = RectTransform::Create("TopInfo", bar);
    info->Place({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {TOP_INFO_WIDTH, CASH_SIZE.y});
    hud->topInfo = info;
    RectTransform* withdraw = Node("GetCash", info, {TOP_INFO_WIDTH / 2 - WITHDRAW_SIZE.x / 2, 0}, WITHDRAW_SIZE);
    withdraw->GetGameObject()->AddComponent<Image>()->sprite = Sprite::Load("sprites/hud_withdraw_button.svg");
    AddText(Node("Label", withdraw, {0, 3}, {96, 40}), "提现", 28);
    const Ref<GameUIManager> self(hud);
    withdraw->GetGameObject()->AddComponent<Button>()->AddListener([self] {
        if (GameUIManager* target = self.Get()) target->GetCash();
    });
    hud->getCashButton = withdraw;
    RectTransform* cash = Node("Cash", info, {-TOP_INFO_WIDTH / 2 + CASH_SIZE.x / 2, 0}, CASH_SIZE);
    AddImage(cash, "sprites/hud_cash_pill.svg");
    AddImage(Node("Coin", cash, {-CASH_SIZE.x / 2 + 32, 0}, {44, 44}), "sprites/hud_coin.svg");
    auto* label = AddText(Node("Text", cash, {20, 1}, {130, 46}), "0.00", 32);
    label->alignment = TextAlign::Center;
    hud->cash = cash;
    hud->txtCash = label;
}

void BuildScores(GameUIManager* hud, Transform* root) {
    // The best score's parent is where the new-best marker settles.
    RectTransform* best = Node("TopScore", root, TOP_SCORE_AT, {260, 110});
    AddImage(Node("Crown", best, {TOP_SCORE_SHIFT, 34}, {60, 45}), "sprites/hud_crown.svg");
    auto* topScore = AddText<RichTextLabel>(Node("Score", best, {TOP_SCORE_SHIFT, -12}, {260, 50}), "0", 36);
    topScore->SetGradientPreset("gold");
    hud->topScore = topScore;

    // At its settled place: a resumed game that had beaten the best shows it there at once.
    const Vec2 home{GameUIManager::TOP_NEW_OFFSET.x * 100, GameUIManager::TOP_NEW_OFFSET.y * 100};
    SkeletonGraphic* marker = AddSkeleton("TopNew", best, home, "skeletons/hud_new_best.json");
    AddCaption(marker, "badge", "新纪录", {0.76f, 0.3f}, 0.2f);
    marker->GetGameObject()->SetActive(false);
    hud->refreshTopNew = marker;

    auto* curScore = AddText<RichTextLabel>(Node("CurScore", root, CUR_SCORE_AT, {520, 120}), "0", 96);
    curScore->SetGradientPreset("white");
    hud->curScore = curScore;

    // The burst's template: a clone of it plays on the first new best of a game.
    RectTransform* burst = Node("RefreshTopAnimTemplate", root, {}, {0, 0});
    burst->GetGameObject()->SetActive(false);
    burst->GetGameObject()->AddComponent<SkeletonGraphic>("skeletons/hud_new_best_burst.json");
    hud->refreshTopAnimTemplate = burst->GetGameObject();
}

void BuildBoardEffects(GameUIManager* hud, Transform* root) {
    RectTransform* tips = Node("EliminateTips", root, TIPS_AT, {0, 0});
    for (const TipLook& look : TIPS) {
        SkeletonGraphic* tip = AddSkeleton(look.name, tips, {}, look.skeleton);
        AddCaption(tip, "banner", look.text, {4.2f, 0.9f}, 0.62f);
        tip->GetGameObject()->SetActive(false);
    }
    hud->eliminateTrans = tips;

    SkeletonGraphic* start = AddSkeleton("StartAnim", root, START_AT, "skeletons/hud_start.json");
    AddCaption(start, "banner", "开始挑战", {4.2f, 0.9f}, 0.62f);
    start->GetGameObject()->SetActive(false);
    hud->startAnim = start;

    RectTransform* popup = Node("CrushScore", root, {}, {360, 100});
    auto* crushScore = AddText<RichTextLabel>(popup, "+0", 64);
    crushScore->SetGradientPreset("gold");
    popup->GetGameObject()->SetActive(false);
    hud->crushScore = crushScore;
    hud->crushScoreColor = {"blue", "green", "orange", "pink", "purple"};
}

void BuildRefreshButton(GameUIManager* hud, Transform* root) {
    RectTransform* button = Node("RefreshButton", root, REFRESH_AT, {REFRESH_SIZE, REFRESH_SIZE});
    auto* face = button->GetGameObject()->AddComponent<Image>();
    face->sprite = Sprite::Load("sprites/hud_refresh_button.svg");
    const Ref<GameUIManager> self(hud);
    button->GetGameObject()->AddComponent<Button>()->AddListener([self] {
        if (GameUIManager* target = self.Get()) target->RefreshBlock();
    });
    hud->refreshButton = button;

    // Under the icon, so the arrows stay readable while it pulses.
    SkeletonGraphic* hint = AddSkeleton("RefreshHint", button, {}, "skeletons/hud_refresh_hint.json");
    hint->GetGameObject()->SetActive(false);
    hud->refreshHint = hint;

    AddImage(Node("Icon", button, {0, 2}, {64, 64}), "sprites/hud_refresh.svg");

    SkeletonGraphic* limit =
        AddSkeleton("RefreshLimit", button, {-40, 40}, "skeletons/hud_refresh_limit.json");
    limit->GetGameObject()->SetActive(false);
    hud->refreshLimitAnim = limit;

    RectTransform* count = Node("Count", button, {40, 40}, {46, 46});
    AddImage(count, "sprites/hud_badge.svg");
    hud->rotateItem = AddText<RichTextLabel>(count, "0", 28);

    RectTransform* add = Node("Add", button, {40, 40}, {46, 46});
    AddImage(add, "sprites/hud_plus.svg");
    add->GetGameObject()->SetActive(false);
    hud->refreshImgAdd = add;

    RectTransform* sparks = Node("RefreshPar", button, {}, {0, 0});
    sparks->GetGameObject()->SetActive(false);
    auto* particles = sparks->GetGameObject()->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->sortingOrder = SORTING_ORDER + 1;
    particles->emissionCount = 18;
    particles->lifetime = 0.6f;
    particles->startSpeedMin = 1.2f;
    particles->startSpeedMax = 3.2f;
    particles->gravity = 3;
    particles->startSize = 0.16f;
    particles->endSize = 0.04f;
    particles->startColor = Color::Hex(0xFFD36A);
    particles->endColor = Color::Hex(0xFFFFFF, 0);
    particles->sprite = Sprite::Load("sprites/sparkle.svg");
    hud->refreshPar = particles;

    // The refill's flying icon starts from here, over the board.
    RectTransform* icon = Node("RefreshIcon", root, {0, -170}, {96, 96});
    AddImage(Node("Face", icon, {}, {96, 96}), "sprites/hud_refresh_button.svg");
    AddImage(Node("Arrows", icon, {0, 2}, {56, 56}), "sprites/hud_refresh.svg");
    icon->GetGameObject()->SetActive(false);
    hud->refreshIcon = icon;
}

}  // namespace

GameUIManager* BuildGameHud() {
    Camera* camera = Camera::Main();
    Canvas* canvas = Canvas::Create(
        "Hud", camera ? CanvasRenderMode::ScreenSpaceCamera : CanvasRenderMode::ScreenSpaceOverlay, camera);
    canvas->sortingOrder = SORTING_ORDER;
    GameObject* object = canvas->GetGameObject();
    // 100 canvas units to a world unit in every window shape: the HUD stays around the board.
    if (camera)
        object->AddComponent<VexFramework::CameraScaledCanvas>();
    else
        object->AddComponent<VexFramework::AdaptationCanvas>();
    Transform* root = canvas->GetTransform();

    // Room for the settings button (left) and the cash balance (right), under the screen's top edge.
    RectTransform* bar = RectTransform::Create("TopBar", root);
    // As wide as the portrait layout, so a wide window keeps it over the board.
    bar->Place({0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -16}, {TOP_BAR_WIDTH, 96});

    auto* hud = object->AddComponent<GameUIManager>();
    BuildSettings(hud, bar);
    BuildCash(hud, bar);
    BuildScores(hud, root);
    BuildBoardEffects(hud, root);
    BuildRefreshButton(hud, root);
    game_app::BuildRedEnvelopeButton(hud, root);
    return hud;
}
