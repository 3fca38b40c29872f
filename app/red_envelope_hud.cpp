#include "app/red_envelope_hud.h"

#include "app/ui_parts.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/skeleton_graphic.h"
#include "game/game_ui_manager.h"
#include "game/red_envelope.h"
#include "rewards/sg_hint.h"

namespace game_app {
namespace {
using namespace engine;
using namespace game_app::ui;

// Under the top bar's left end, where the settings button sits above it.
constexpr Vec2 BUTTON_AT{-290, 470};
constexpr float BUTTON_SIZE = 96;

void BuildCashHints(GameUIManager* hud) {
    Transform* info = hud->topInfo.Get();
    Transform* cash = hud->cash.Get();
    if (!info || !cash) return;
    auto* hints = hud->GetGameObject()->AddComponent<SgHint>();

    SkeletonGraphic* tag = AddSkeleton("GetCashHint", info, {-40, -52}, "skeletons/hud_cash_hint.json");
    AddCaption(tag, "tag", "可提现", {1.0f, 0.32f}, 0.22f);
    tag->GetGameObject()->SetActive(false);
    hints->sgGetCashHint = tag;

    // On the counter, so it rides along when the counter is lifted over the game-over dialog.
    Label* added = AddText(Node("AddCash", cash, {40, -54}, {160, 44}), "", 34, GOLD);
    added->SetOpacity(0);
    hints->txtAddCash = added;
    hints->RefreshHint();
}

}  // namespace

void BuildRedEnvelopeButton(GameUIManager* hud, Transform* hudRoot) {
    if (!hud || !hudRoot) return;
    // Active while it is built: the skeletons build their parts at once, so captions can ride on them.
    RectTransform* root = Node("RedEnvelope", hudRoot, BUTTON_AT, {BUTTON_SIZE, BUTTON_SIZE});

    SkeletonGraphic* idle = AddSkeleton("EffIdle", root, {}, "skeletons/hud_red_envelope_idle.json");
    idle->startAnimation = RedEnvelope::ANIMATION;
    idle->startLoop = true;

    RectTransform* face = Node("Face", root, {}, {BUTTON_SIZE, BUTTON_SIZE});
    Image* image = AddImage(face, "sprites/hud_red_envelope.svg", true);
    const Ref<GameUIManager> self(hud);
    face->GetGameObject()->AddComponent<Button>()->AddListener([self] {
        if (GameUIManager* target = self.Get()) target->RedEnvelope();
    });

    SkeletonGraphic* hint = AddSkeleton("SgHint", root, {36, 42}, "skeletons/hud_red_envelope_hint.json");
    AddCaption(hint, "tag", "领取", {0.66f, 0.3f}, 0.2f);
    if (Transform* caption = hint->FindPart("tag"))
        if (Transform* text = caption->Find("Text"))
            if (auto* label = text->GetGameObject()->GetComponent<Label>()) {
                label->color = ENVELOPE_INK;
                label->shadow = false;
            }

    RectTransform* seconds = Node("CountDown", root, {0, -34}, {84, 34});
    AddImage(seconds, "sprites/hud_countdown_pill.svg");
    Label* count = AddText(seconds, "", 24);
    seconds->GetGameObject()->SetActive(false);

    AddText(Node("Caption", root, {0, -66}, {140, 30}), "在线红包", 22, CAPTION);

    // On the HUD's own object, where the HUD's click handler finds it.
    auto* button = hud->GetGameObject()->AddComponent<RedEnvelope>();
    button->sgHint = hint;
    button->btnRedEnvelope = image;
    button->effIdle = idle->GetGameObject();
    button->countDown = count;
    button->OnUpdate();  // its first refresh ran before it was wired

    BuildCashHints(hud);
}

}  // namespace game_app
