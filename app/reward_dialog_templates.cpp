/*
 * Builds the reward dialogs, the opening-envelope effect and the flying pack in code, and
 * registers their builders by name. A dialog builder first puts a dimmed screen and a card on the
 * root it is given, either the plain frame or the envelope one, then hangs the parts on the card,
 * and adds the dialog's own component last, so that the named nodes exist when it arrives.
 * Positions count from the parent's centre with y upwards, and later siblings are drawn over
 * earlier ones. Node names tie these builders to the components that look them up, so a name has
 * to change on both sides.
 */
#include "app/reward_dialog_templates.h"

#include "app/ui_parts.h"
#include "engine/animation/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/slider.h"
#include "framework/dialog_manager.h"
#include "framework/dialog_pop_animation.h"
#include "framework/template_library.h"
#include "rewards/pass_border_ui.h"
#include "rewards/red_envelope_border.h"
#include "rewards/red_envelope_border_for_first.h"
#include "rewards/revival_border_ui.h"
#include "rewards/ui_public_manager.h"

namespace game_app {
namespace {
using namespace engine;
using namespace game_app::ui;

// The size also places the envelope's close button: {600 / 2 - 44, 800 / 2 - 44} is {256, 356}, so
// its 64-unit square ends 12 units inside the card's top and right edges.
constexpr Vec2 ENVELOPE_CARD{600, 800};
// Over the HUD (30) and the board; the flying packs and their trails.
constexpr int PACK_SORTING_ORDER = 40;

// The dimmed screen (it takes the touches meant for the game) and the card above it.
RectTransform* BuildFrame(GameObject& root, const char* cardSprite, Vec2 cardSize, const char* title) {
    AddDimmedScreen(root);
    RectTransform* card = Node("Card", root.GetTransform(), {0, 20}, cardSize);
    AddImage(card, cardSprite, true);
    // The title keeps 58 units from the card's top edge whatever the height: y is 302 on a
    // 720-unit card and 362 on an 840-unit one.
    AddText(Node("Title", card, {0, cardSize.y / 2 - 58}, {500, 70}), title, 46);
    VexFramework::DialogPopAnimation::Install(root, card);
    return card;
}

// A large pill button with a centred label; `video` puts the rewarded video's badge at its left.
RectTransform* BuildPrimaryButton(const char* name, RectTransform* card, Vec2 at, const char* text, bool video) {
    RectTransform* button = Node(name, card, at, {380, 110});
    AddImage(button, "sprites/dialog_button_green.svg", true);
    button->GetGameObject()->AddComponent<Button>();
    // Beside a badge the label moves 26 units to the right. The badge covers x -156 to -100, so a
    // centred text wider than about 250 units would run into it.
    AddText(Node("Label", button, {video ? 26.f : 0.f, 4}, {300, 60}), text, 40);
    if (video) AddImage(Node("Video", button, {-128, 3}, {56, 56}), "sprites/dialog_video_badge.svg");
    return button;
}

RectTransform* BuildTextButton(const char* name, RectTransform* card, Vec2 at, const char* text) {
    RectTransform* button = Node(name, card, at, {300, 64});
    // No sprite and no opacity: the image serves only as the touch area, 300 x 64, so that more
    // than the letters can be pressed.
    AddImage(button, nullptr, true)->color = Color{0, 0, 0, 0};
    button->GetGameObject()->AddComponent<Button>();
    AddText(Node("Label", button, {0, 0}, {300, 50}), text, 30, CAPTION);
    return button;
}

void BuildRevival(GameObject& root) {
    RectTransform* card = BuildFrame(root, "sprites/dialog_card_revival.svg", {600, 720}, "复活机会");
    AddText(Node("Subtitle", card, {0, 222}, {540, 40}), "看一段视频，换一组新方块继续挑战", 28, CAPTION);

    RectTransform* ring = Node("Ring", card, {0, 40}, {240, 240});
    AddImage(ring, "sprites/dialog_ring_track.svg");
    Image* fill = AddImage(Node("Fill", ring, {0, 0}, {240, 240}), "sprites/dialog_ring.svg");
    // A filled image can be drawn in part, so the ring can run down while the track under it stays
    // whole.
    fill->type = ImageType::Filled;
    AddText(Node("Count", ring, {0, 4}, {200, 130}), "5", 110);
    AddText(Node("Unit", ring, {0, -62}, {120, 30}), "秒", 24, CAPTION);

    AddText(Node("Tips", card, {0, -128}, {540, 40}), "复活还能领一份现金红包", 28, GOLD);
    BuildPrimaryButton("Revive", card, {0, -218}, "看视频复活", true);
    BuildTextButton("GiveUp", card, {0, -312}, "不了，谢谢");
    root.AddComponent<RevivalBorderUI>();
}

// The withdrawal panel of the game-over card. It covers y -201 to -51 of the card, between the
// best-score line, which ends at -2, and the restart button, which starts at -241; a much taller
// panel needs those two moved.
void BuildTier(RectTransform* card) {
    RectTransform* tier = Node("Tier", card, {0, -126}, {520, 150});
    AddImage(tier, nullptr)->color = Color{0.08f, 0.09f, 0.2f, 0.55f};
    AddText(Node("Caption", tier, {-120, 42}, {260, 36}), "提现进度", 26, CAPTION);
    Label* cash = AddText(Node("Cash", tier, {150, 42}, {200, 40}), "", 32, GOLD);
    cash->alignment = TextAlign::Right;

    RectTransform* bar = Node("Bar", tier, {-70, -22}, {320, 28});
    AddImage(bar, "sprites/dialog_bar_track.svg");
    RectTransform* fillRect = RectTransform::Create("Fill", bar);
    // Anchored to the bar's left edge over its full height, with no width and the pivot on that
    // edge: the bar starts empty, and a wider fill grows to the right only.
    fillRect->Place({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    AddImage(fillRect, "sprites/dialog_bar_fill.svg");
    bar->GetGameObject()->AddComponent<Slider>();
    // The complete bar as an image of its own, hidden at first. As a later child than the fill it
    // covers it when shown, and the percent text, created after the whole bar, stays readable over
    // either.
    RectTransform* full = Node("Full", bar, {0, 0}, {320, 28});
    AddImage(full, "sprites/dialog_bar_fill.svg");
    full->GetGameObject()->SetActive(false);
    AddText(Node("Percent", tier, {-70, -22}, {200, 30}), "0%", 22);

    RectTransform* get = Node("Get", tier, {180, -22}, {150, 70});
    AddImage(get, "sprites/dialog_button_red.svg", true);
    get->GetGameObject()->AddComponent<Button>();
    AddText(Node("Label", get, {0, 3}, {140, 40}), "提现", 30);
    // The claimed state takes exactly the place of the red button. It has no Button component, so
    // a press does nothing, but its image still takes the touch.
    RectTransform* gray = Node("GetGray", tier, {180, -22}, {150, 70});
    AddImage(gray, "sprites/dialog_button_gray.svg", true);
    AddText(Node("Label", gray, {0, 3}, {140, 40}), "已领取", 28, CAPTION);
    gray->GetGameObject()->SetActive(false);
}

void BuildPass(GameObject& root) {
    RectTransform* card = BuildFrame(root, "sprites/dialog_card_pass.svg", {600, 840}, "游戏结束");
    AddText(Node("Caption", card, {0, 272}, {400, 40}), "本局得分", 28, CAPTION);
    auto* score = AddText<RichTextLabel>(Node("Score", card, {0, 182}, {520, 130}), "0", 112);
    score->SetGradientPreset("gold");

    RectTransform* burst = Node("ScoreBurst", card, {0, 182}, {0, 0});
    burst->GetGameObject()->SetLayer(VexFramework::DialogManager::DIALOG_LAYER);
    // Switched off before the particle system is added, so nothing can play while its settings are
    // still being made. With playOnAwake off too, showing the node is not enough: the burst has to
    // be played.
    burst->GetGameObject()->SetActive(false);
    auto* particles = burst->GetGameObject()->AddComponent<ParticleSystem>();
    particles->playOnAwake = false;
    particles->sortingOrder = 7;  // over the dialog canvas
    particles->emissionCount = 26;
    particles->lifetime = 0.8f;
    // At 1.5 to 3.6 units a second for 0.8 s a spark travels about 1.2 to 2.9 units, gravity
    // aside, shrinking to a quarter of its size and fading out on the way.
    particles->startSpeedMin = 1.5f;
    particles->startSpeedMax = 3.6f;
    particles->gravity = 2;
    particles->startSize = 0.2f;
    particles->endSize = 0.05f;
    particles->startColor = GOLD;
    particles->endColor = Color::Hex(0xFFFFFF, 0);
    particles->sprite = Sprite::Load("sprites/sparkle.svg");

    SkeletonGraphic* record = AddSkeleton("NewRecord", card, {0, 98}, "skeletons/pass_new_record.json");
    // The text hangs from the skeleton's own node and not from one of its animated parts: it is
    // hidden with the tag but does not follow a part's movement.
    AddText(Node("Text", record->GetTransform(), {0, 4}, {160, 44}), "新纪录", 30);
    record->GetGameObject()->SetActive(false);

    RectTransform* best = Node("Best", card, {0, 26}, {400, 56});
    AddImage(Node("Crown", best, {-120, 4}, {56, 42}), "sprites/hud_crown.svg");
    AddText(Node("Caption", best, {-50, 0}, {90, 40}), "最高分", 28, CAPTION);
    Label* top = AddText(Node("Score", best, {100, 0}, {160, 50}), "0", 40, GOLD);
    top->alignment = TextAlign::Left;

    BuildTier(card);
    BuildPrimaryButton("Restart", card, {0, -296}, "再来一局", false);
    root.AddComponent<PassBorderUI>();
}

// The envelope card: the red envelope itself, its flap carrying the title, a gold seal where
// the flap closes, and one gold button.
RectTransform* BuildEnvelopeFrame(GameObject& root, const char* title) {
    AddDimmedScreen(root);
    RectTransform* card = Node("Card", root.GetTransform(), {0, 20}, ENVELOPE_CARD);
    AddImage(card, "sprites/red_envelope_card.svg", true);
    AddText(Node("Title", card, {0, 300}, {500, 70}), title, 50, GOLD);
    RectTransform* seal = Node("Seal", card, {0, 10}, {150, 150});
    AddImage(seal, "sprites/red_envelope_seal.svg");
    AddText(Node("Mark", seal, {0, 2}, {120, 100}), "¥", 76, ENVELOPE_INK)->shadow = false;
    VexFramework::DialogPopAnimation::Install(root, card);
    return card;
}

RectTransform* BuildGoldButton(RectTransform* card, const char* text, bool video) {
    RectTransform* button = Node("Get", card, {0, -270}, {380, 110});
    AddImage(button, "sprites/red_envelope_button.svg", true);
    button->GetGameObject()->AddComponent<Button>();
    Label* label = AddText(Node("Label", button, {video ? 26.f : 0.f, 6}, {300, 60}), text, 42, ENVELOPE_INK);
    label->shadow = false;
    if (video) AddImage(Node("Video", button, {-124, 5}, {56, 56}), "sprites/red_envelope_video_badge.svg");
    return button;
}

void BuildRedEnvelopeBorder(GameObject& root) {
    RectTransform* card = BuildEnvelopeFrame(root, RedEnvelopeBorder::ONLINE_TITLE);
    AddText(Node("Caption", card, {0, 200}, {520, 44}), "恭喜获得一个现金红包", 32, CREAM);
    AddText(Node("Hint", card, {0, -120}, {520, 44}), "看完视频，红包直接存入余额", 28, CREAM);
    BuildGoldButton(card, "看视频领取", true);
    RectTransform* close =
        Node("Close", card, {ENVELOPE_CARD.x / 2 - 44, ENVELOPE_CARD.y / 2 - 44}, {64, 64});
    AddImage(close, "sprites/dialog_close.svg", true);
    close->GetGameObject()->AddComponent<Button>();
    // Built but hidden: until it is switched on, the gold button is the only one on the card.
    close->GetGameObject()->SetActive(false);
    root.AddComponent<RedEnvelopeBorder>();
}

void BuildRedEnvelopeBorderForFirst(GameObject& root) {
    RectTransform* card = BuildEnvelopeFrame(root, "新手红包");
    AddText(Node("Caption", card, {0, 200}, {520, 44}), "欢迎来玩，送你一个新手红包", 32, CREAM);
    auto* amount = AddText<RichTextLabel>(Node("Amount", card, {-20, -140}, {360, 120}), "2.00", 104);
    amount->SetGradientPreset("gold");
    // The unit has a fixed place and does not follow the number's width, so a longer amount needs
    // it moved.
    AddText(Node("Unit", card, {120, -150}, {80, 60}), "元", 44, GOLD);
    BuildGoldButton(card, "开心收下", false);
    root.AddComponent<RedEnvelopeBorderForFirst>();
}

// The opening envelope of the reward effect; its first child is the counting amount, which the
// effect puts on the letter once the skeleton has built it.
void BuildRedEnvelopeEffect(GameObject& root) {
    auto* rootRect = dynamic_cast<RectTransform*>(root.GetTransform());
    // A point without size at the parent's centre, around which the skeleton and the amount are
    // laid out. A root that is no RectTransform is left where it is.
    if (rootRect) rootRect->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 0});
    auto* amount =
        AddText<RichTextLabel>(Node(UIPublicManager::AMOUNT, root.GetTransform(), {}, {240, 90}), "", 64);
    amount->SetGradientPreset("gold");
    // Added after the amount, so that whatever nodes the skeleton makes come behind it and the
    // amount stays the first child.
    root.AddComponent<SkeletonGraphic>("skeletons/red_envelope_open.json");
}

// A small pack flying to the balance, in the world, with a short gold trail.
void BuildRedPack(GameObject& root) {
    auto* face = root.AddComponent<SpriteRenderer>();
    face->sprite = Sprite::Load("sprites/red_pack.svg");
    face->sortingOrder = PACK_SORTING_ORDER;
    GameObject* trail = GameObject::Create("Trail", root.GetTransform());
    auto* particles = trail->AddComponent<ParticleSystem>();
    particles->sortingOrder = PACK_SORTING_ORDER - 1;
    particles->loop = true;
    particles->duration = ParticleSystem::MIN_LOOP_DURATION;
    // One particle per loop, with the shortest loop there is, makes a steady stream. At no more
    // than 0.2 units a second for 0.26 s a particle drifts about 0.05 units, so the trail comes
    // from the pack's own movement.
    particles->emissionCount = 1;
    particles->lifetime = 0.26f;
    particles->startSpeedMin = 0;
    particles->startSpeedMax = 0.2f;
    particles->startSize = 0.42f;
    particles->endSize = 0.04f;
    particles->startColor = Color::Hex(0xFFE08A, 0.9f);
    particles->endColor = Color::Hex(0xFFD36A, 0);
}

}  // namespace

void RegisterRewardDialogTemplates() {
    VexFramework::TemplateLibrary::Register("RedEnvelopeBorder", BuildRedEnvelopeBorder, true);
    VexFramework::TemplateLibrary::Register("RedEnvelopeBorderForFirst", BuildRedEnvelopeBorderForFirst,
                                            true);
    VexFramework::TemplateLibrary::Register(UIPublicManager::EFFECT_TEMPLATE, BuildRedEnvelopeEffect, true);
    // The pack goes without the last argument: it is drawn in the world by a sprite renderer,
    // while the other templates lay out UI parts under their root.
    VexFramework::TemplateLibrary::Register(UIPublicManager::PACK_TEMPLATE, BuildRedPack);
    VexFramework::TemplateLibrary::Register("RevivalBorderUI", BuildRevival, true);
    VexFramework::TemplateLibrary::Register("PassBorderUI", BuildPass, true);
}

}  // namespace game_app
