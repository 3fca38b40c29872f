/*
 * Builds the toast layer on demand and hands each text to its single TipText. PopTips calls Create
 * while _tipText is empty; Create assembles the canvas, background, label and fade group, then
 * wires them together. _tipText is set last and is what both methods test to tell whether the
 * layer exists.
 */
#include "framework/game_tips.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/canvas_extensions.h"
#include "framework/res_manager.h"

namespace VexFramework {

void GameTips::PopTips(std::string text) {
    if (!_tipText) Create();
    if (TipText* tip = _tipText.Get()) tip->Show(std::move(text));
}

void GameTips::Create() {
    if (_tipText) return;
    engine::Canvas* canvas = CanvasExtensions::CreateOverlayCanvas("TipCanvas", GetTransform(), SORTING_ORDER);
    engine::RectTransform* root = canvas->Rect();
    _canvas = canvas;

    engine::RectTransform* tips = engine::RectTransform::Create("Tips", root);
    tips->SetLocalPosition({0, 0, 0});
    tips->SetLocalScale(engine::Vec3::One());
    tips->SetLocalRotation(0);
    auto* image = tips->GetGameObject()->AddComponent<engine::Image>();
    ResManager* registry = ResManager::Instance();
    // A missing registry gives a null sprite as well, so both cases end in the plain box below.
    image->sprite = registry ? registry->LoadSprite(BACKGROUND_SPRITE) : nullptr;
    if (image->sprite) {
        image->SetNativeSize();
    } else {
        // Still readable without the art: a dark translucent pill-sized box.
        engine::Log::Warning(std::string("GameTips: no sprite '") + BACKGROUND_SPRITE + "'");
        image->color = engine::Color{0, 0, 0, 0.6f};
        tips->SetSizeDelta({560, 90});
    }

    engine::RectTransform* labelRect = engine::RectTransform::Create("Label", tips);
    labelRect->Fill();
    auto* label = labelRect->GetGameObject()->AddComponent<engine::Label>();
    // Our one CJK font stands in for the built-in font; the label is never clipped, so long lines
    // overflow both ways.
    label->fontSize = FONT_SIZE;
    label->alignment = engine::TextAlign::Center;
    label->color = engine::Color::White();

    // The group sits on the label's parent, next to the background image, so one alpha covers
    // both.
    auto* group = tips->GetGameObject()->AddComponent<engine::OpacityGroup>();
    auto* tip = tips->GetGameObject()->AddComponent<TipText>();
    // The toast gets its parts here, before PopTips makes the first Show call on it.
    tip->tipText = label;
    tip->group = group;
    _tipText = tip;
}

}  // namespace VexFramework
