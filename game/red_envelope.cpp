/*
 * Keeps the envelope button in step with the profile and carries out a press. OnUpdate reads the
 * profile anew each time, so the button holds no state of its own. A press goes through the daily
 * limit, the cool-down and the build check before the dialog opens; the dialog's close callback
 * leads to FinishGet, which starts the cool-down.
 */
#include "game/red_envelope.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/game_tips.h"
#include "game/i_game_dialogs.h"
#include "player/user_game_data_manager.h"
#include "services/platform_manager.h"

namespace {

void Toast(const char* text) {
    if (VexFramework::GameTips* tips = VexFramework::GameTips::Instance()) tips->PopTips(text);
}

}  // namespace

void RedEnvelope::OnUpdate() {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    const bool valid = profile->OnlineValid();
    if (engine::SkeletonGraphic* hint = sgHint.Get()) {
        // Read before SetActive overwrites it: the looping animation is started only on the step
        // from hidden to shown. Started on every update, it would keep jumping back to its first
        // frame.
        const bool wasShown = hint->GetGameObject()->ActiveSelf();
        hint->GetGameObject()->SetActive(valid);
        if (valid && !wasShown) hint->SetAnimation(0, ANIMATION, true);
    }
    if (engine::GameObject* idle = effIdle.Get()) idle->SetActive(valid);
    if (engine::Image* face = btnRedEnvelope.Get())
        face->material = valid ? engine::Material::Normal : engine::Material::Grey;
    if (engine::Label* seconds = countDown.Get()) {
        const int32_t left = profile->OnlineLeftTime();
        seconds->GetGameObject()->SetActive(left > 0);
        if (left > 0) seconds->SetText(std::to_string(left));
    }
}

void RedEnvelope::GetRedEnvelope() {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    // The daily limit is tested before the cool-down, so a player with nothing left today is not
    // told to wait for it.
    if (profile->OnlineMax()) return Toast(DAILY_MAX_TOAST);
    if (!profile->OnlineValid()) return Toast(COOL_DOWN_TOAST);
    if (!VexFramework::PlatformManager::IsRedPackVersion()) return;
    IGameDialogs* dialogs = IGameDialogs::Get();
    if (!dialogs) return;
    const engine::Ref<RedEnvelope> self(this);
    dialogs->ShowOnlineEnvelope([self] {
        if (RedEnvelope* button = self.Get()) button->FinishGet();
    });
}

void RedEnvelope::FinishGet() {
    const IGameDialogs* dialogs = IGameDialogs::Get();
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!dialogs || !profile || !dialogs->IsEnvelopeTaken()) return;
    profile->StartOnlineCoolDown();
    profile->Save();
    // Redraws at once, so the button does not look takeable until the next update.
    OnUpdate();
}
