#include "rewards/ui_public_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/label.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/res_manager.h"
#include "game/game_ui_manager.h"
#include "rewards/sg_hint.h"
#include "services/sound_manager.h"

namespace {
// Where a pack lands: the counter's coin, else the counter itself.
constexpr const char* CASH_COIN = "Coin";
constexpr const char* AMOUNT_PART = "letter";
constexpr engine::Vec3 AMOUNT_ON_PART{0, 0.3f, 0};  // skeleton units
}  // namespace

void UIPublicManager::ShowRedPackEffect(engine::Transform* parent, int32_t cash) {
    cashCount = cash;
    engine::GameObject* effect = VexFramework::ResManager::CreateEntity(EFFECT_TEMPLATE, parent);
    if (!effect) {
        // No envelope to show: the packs still fly, so the reward is seen arriving.
        engine::Log::Warning(std::string("UIPublicManager: no template ") + EFFECT_TEMPLATE);
        StartRoutine(FlyToCash());
        return;
    }
    engine::Transform* t = effect->GetTransform();
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale(engine::Vec3::One());
    effect->SetActive(true);
    auto* skeleton = effect->GetComponent<engine::SkeletonGraphic>();
    if (skeleton) skeleton->SetAnimation(0, ANIMATION, false);
    if (engine::Transform* amount = t->Find(AMOUNT)) {
        // The amount rides on the letter that rises out of the envelope, when the skeleton has one;
        // else it stays on top (the skeleton built its parts after it when the clone woke).
        engine::Transform* letter = skeleton ? skeleton->FindPart(AMOUNT_PART) : nullptr;
        if (letter) {
            amount->SetParent(letter, false);
            amount->SetLocalScale({1 / engine::SkeletonGraphic::CANVAS_UNITS_PER_UNIT,
                                   1 / engine::SkeletonGraphic::CANVAS_UNITS_PER_UNIT, 1});
            amount->SetLocalPosition(AMOUNT_ON_PART);
        } else {
            amount->SetAsLastSibling();
        }
        StartRoutine(
            FloatAdd(engine::Ref<engine::Label>(amount->GetGameObject()->GetComponent<engine::Label>()), 0,
                     static_cast<float>(cash) / 100.0f, COUNT_SECONDS));
    }
    StartRoutine(CloseSg(engine::Ref<engine::SkeletonGraphic>(skeleton)));
}

engine::Routine UIPublicManager::CloseSg(engine::Ref<engine::SkeletonGraphic> sgRedEnvelope) {
    const engine::Ref<UIPublicManager> self(this);
    co_await engine::WaitUntil([sgRedEnvelope] {
        const engine::SkeletonGraphic* s = sgRedEnvelope.Get();
        return !s || !s->IsPlaying();
    });
    if (engine::SkeletonGraphic* s = sgRedEnvelope.Get()) engine::Destroy(s->GetGameObject());
    UIPublicManager* manager = self.Get();
    if (!manager) co_return;
    // The flight outlives whatever this manager's routines belong with.
    if (GameUIManager* hud = GameUIManager::inst.Get())
        hud->StartRoutine(manager->FlyToCash());
    else
        manager->StartRoutine(manager->FlyToCash());
}

engine::Routine UIPublicManager::FlyToCash() {
    // This routine may run on the HUD: after each wait, reach the manager only through its Ref.
    const engine::Ref<UIPublicManager> self(this);
    if (!_redPack) {
        _redPack = engine::Ref<engine::GameObject>(VexFramework::ResManager::LoadTemplate(PACK_TEMPLATE));
        if (!_redPack) engine::Log::Warning(std::string("UIPublicManager: no template ") + PACK_TEMPLATE);
    }
    for (int i = 0; i < PACKS; ++i) {
        UIPublicManager* manager = self.Get();
        if (!manager) co_return;
        const engine::GameObject* pack = manager->_redPack.Get();
        GameUIManager* hud = GameUIManager::inst.Get();
        engine::Transform* cash = hud ? hud->cash.Get() : nullptr;
        if (pack && cash) {
            engine::Transform* coin = cash->Find(CASH_COIN);
            const engine::Vec3 to = (coin ? coin : cash)->Position();
            engine::GameObject* clone = engine::Instantiate(pack, manager->GetTransform()->Parent());
            clone->SetActive(true);
            engine::Transform* t = clone->GetTransform();
            t->SetLocalPosition({0, 0, 0});
            engine::Tweens::Scale(t, {PACK_END_SCALE, PACK_END_SCALE, 1}, PACK_FLIGHT_SECONDS);
            const engine::Ref<engine::GameObject> flying(clone);
            engine::Tweens::Move(t, {to.x, to.y, t->Position().z}, PACK_FLIGHT_SECONDS)
                .SetEase(engine::Ease::InQuad)
                .OnComplete([flying] {
                    SoundManager::Play(SoundType::redFly);
                    if (engine::GameObject* g = flying.Get()) engine::Destroy(g);
                });
        }
        co_await engine::Wait(PACK_INTERVAL_SECONDS);
    }
    UIPublicManager* manager = self.Get();
    if (!manager) co_return;
    if (SgHint* hint = SgHint::Instance()) hint->ShowAddCash(manager->cashCount);
}

engine::Routine UIPublicManager::FloatAdd(engine::Ref<engine::Label> txt, float startValue, float targetValue,
                                          float maxDuration) {
    const double span = static_cast<double>(targetValue) - startValue;
    const double maxSteps = static_cast<double>(maxDuration) / COUNT_STEP_SECONDS;
    double step = 0.01;
    if (span * 100 > maxSteps && maxSteps > 0) step = span / maxSteps;
    // Counted in steps, not by adding, so that the last step lands on the target exactly.
    const int steps = span > 0 ? static_cast<int>(std::ceil(span / step - 1e-6)) : 0;
    if (steps == 0)
        if (engine::Label* label = txt.Get()) label->SetText(Currency(targetValue));
    for (int i = 1; i <= steps; ++i) {
        engine::Label* label = txt.Get();
        if (!label) co_return;
        const double value = i == steps ? static_cast<double>(targetValue) : startValue + step * i;
        label->SetText(Currency(value));
        co_await engine::Wait(COUNT_STEP_SECONDS);
    }
}

std::string UIPublicManager::Currency(double yuan) {
    // NOTE: the game ships in Chinese only, so the device's currency is the yuan.
    const long long fen = std::llround(std::max(0.0, yuan) * 100);
    char text[48];
    std::snprintf(text, sizeof text, "¥%lld.%02lld", fen / 100, fen % 100);
    return text;
}
