/*
 * While enabled, keeps an entry in the update manager that calls RefreshHint, which turns the
 * badge on or off by whether a withdrawal can be taken. ShowAddCash works apart from that tick and
 * acts only when called.
 */
#include "rewards/sg_hint.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/label.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/update_manager.h"
#include "player/red_pack_manager.h"

namespace {
constexpr const char* OPERATION = "RefreshHint";
}

void SgHint::OnEnable() {
    // The callback holds a Ref instead of a bare this, so a tick after the component is gone finds
    // null and does nothing.
    const engine::Ref<SgHint> self(this);
    if (VexFramework::UpdateManager* ticks = VexFramework::UpdateManager::Instance())
        ticks->AddEvent({engine::Ref<engine::Object>(this), OPERATION, [self] {
                             if (SgHint* hint = self.Get()) hint->RefreshHint();
                         }});
}

void SgHint::OnDisable() {
    if (VexFramework::UpdateManager* ticks = VexFramework::UpdateManager::Instance())
        ticks->RemoveEvent({engine::Ref<engine::Object>(this), OPERATION, nullptr});
}

void SgHint::RefreshHint() {
    engine::SkeletonGraphic* hint = sgGetCashHint.Get();
    if (!hint) return;
    const RedPackManager* redPacks = RedPackManager::Instance();
    const bool shown = redPacks && redPacks->CheckGetCash();
    hint->GetGameObject()->SetActive(shown);
    if (shown) hint->SetAnimation(0, ANIMATION, true);
}

void SgHint::ShowAddCash(int32_t cash) {
    engine::Label* text = txtAddCash.Get();
    if (!text) return;
    text->GetGameObject()->SetActive(true);
    text->SetText(AddCashText(cash));
    // Ends the fade of an earlier amount, which would otherwise keep lowering the opacity set back
    // to 1 below.
    engine::Tweens::Kill(text);
    text->SetOpacity(1);
    engine::Tweens::Fade(text, 0, ADD_CASH_FADE_SECONDS).SetEase(engine::Ease::InOutCirc).SetTarget(text);
}

std::string SgHint::AddCashText(int32_t cash) {
    // Negative amounts show as "+0.00"; 1205 splits into 12 and 05, giving "+12.05".
    const int64_t fen = cash < 0 ? 0 : cash;
    char text[32];
    std::snprintf(text, sizeof text, "+%lld.%02lld", static_cast<long long>(fen / 100),
                  static_cast<long long>(fen % 100));
    return text;
}
