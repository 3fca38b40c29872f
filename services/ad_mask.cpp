/*
 * Covers the game with one overlay canvas, built when first needed and afterwards only switched on
 * and off. Show and ShowEmpty share it and differ in the group's alpha and in whether the clock
 * stops; Hide ends both forms.
 */
#include "services/ad_mask.h"

#include "engine/app/application.h"
#include "engine/core/static_state.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/canvas_extensions.h"

bool AdMask::isMasking = false;

namespace {
// A run that ends with the mask up would otherwise leave the next one ignoring drags.
const engine::StaticState::AtStart<AdMask> reset([] { AdMask::isMasking = false; });
}  // namespace

const char* AdMask::TipText() {
    switch (engine::Application::Language()) {
        case engine::SystemLanguage::ChineseSimplified:
        case engine::SystemLanguage::ChineseTraditional: return "广告加载中...";
        default: return "Ad is loading...";
    }
}

void AdMask::CreateMask() {
    // Both show methods call this every time, so an existing canvas must end it here or overlays
    // would pile up.
    if (_maskCanvas) return;
    engine::Canvas* canvas = VexFramework::CanvasExtensions::CreateOverlayCanvas("Canvas", GetTransform(), SORTING_ORDER);
    engine::RectTransform* root = canvas->Rect();
    engine::GameObject* canvasObject = canvas->GetGameObject();
    _maskCanvas = canvas;

    engine::RectTransform* mask = engine::RectTransform::Create("Mask", root);
    mask->Fill();
    mask->SetPivot({0.5f, 0.5f});
    mask->SetLocalPosition({0, 0, 0});
    mask->SetLocalScale(engine::Vec3::One());
    auto* image = mask->GetGameObject()->AddComponent<engine::Image>();
    image->color = engine::Color{0, 0, 0, MASK_ALPHA};
    // The group scales panel and tip together: alpha 1 shows the panel at its own MASK_ALPHA,
    // alpha 0 hides both without deactivating them.
    auto* group = mask->GetGameObject()->AddComponent<engine::OpacityGroup>();
    group->alpha = 1;
    _canvasGroup = group;

    engine::RectTransform* tip = engine::RectTransform::Create("Tip", mask);
    tip->SetLocalPosition({0, 0, 0});
    tip->SetSizeDelta({600, 80});
    auto* label = tip->GetGameObject()->AddComponent<engine::Label>();
    label->fontSize = TIP_FONT_SIZE;
    label->alignment = engine::TextAlign::Center;
    label->color = engine::Color::White();
    label->raycastTarget = false;
    label->SetText(TipText());
    // Starts inactive, so building the mask alone covers nothing; the show methods switch it on.
    canvasObject->SetActive(false);
}

void AdMask::Show() {
    CreateMask();
    if (engine::OpacityGroup* group = _canvasGroup.Get()) group->alpha = 1;
    if (engine::Canvas* canvas = _maskCanvas.Get()) canvas->GetGameObject()->SetActive(true);
    // A second Show while the clock is held must not save the stopped scale over the real one, or
    // Hide would leave the game frozen.
    if (!_clockHeld) {
        _timeScale = engine::Time::TimeScale();
        _clockHeld = true;
    }
    engine::Time::SetTimeScale(0);
    isMasking = true;
}

// Called while the dark form is up, this makes it invisible but leaves the clock stopped until
// Hide.
void AdMask::ShowEmpty() {
    CreateMask();
    if (engine::OpacityGroup* group = _canvasGroup.Get()) group->alpha = 0;
    if (engine::Canvas* canvas = _maskCanvas.Get()) canvas->GetGameObject()->SetActive(true);
    isMasking = true;
}

void AdMask::Hide() {
    isMasking = false;
    engine::Time::SetTimeScale(_timeScale);
    // Lets the next Show save the scale afresh.
    _clockHeld = false;
    if (engine::Canvas* canvas = _maskCanvas.Get()) canvas->GetGameObject()->SetActive(false);
}

// An active canvas alone is not enough, since the empty form has one too; the group's alpha tells
// them apart. False before the mask is first built.
bool AdMask::IsDark() const {
    const engine::Canvas* canvas = _maskCanvas.Get();
    const engine::OpacityGroup* group = _canvasGroup.Get();
    return canvas && group && canvas->GetGameObject()->ActiveInHierarchy() && group->alpha > 0;
}
