/*
 * Runs the video envelope from the press to the payment. Each showing takes a new number in
 * OnEnableProc, GetRedEnvelope draws the amount and hands that number to the video's callback, and
 * OnVideo pays only if the number still matches and nothing was taken yet. The static isGet is
 * cleared at each showing and set by the payment. The upload of the balance runs on the dialog
 * manager, because this dialog closes in the same step.
 */
#include "rewards/red_envelope_border.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/core/static_state.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "framework/dialog_manager.h"
#include "framework/template_parts.h"
#include "player/red_envelope_config_service.h"
#include "player/user_game_data_manager.h"
#include "rewards/ui_public_manager.h"
#include "services/dialog_buttons.h"
#include "services/ad_manager.h"
#include "services/rq_server_helper.h"
#include "services/sound_manager.h"
#include "services/track_helper.h"

bool RedEnvelopeBorder::isGet = false;

namespace {
const engine::StaticState::AtStart<RedEnvelopeBorder> reset([] { RedEnvelopeBorder::isGet = false; });

}  // namespace

void RedEnvelopeBorder::AwakeProc() {
    engine::Transform* title = VexFramework::FindPartTransform(*this, TITLE);
    txtTitle =
        engine::Ref<engine::Label>(title ? title->GetGameObject()->GetComponent<engine::Label>() : nullptr);
    engine::Transform* close = VexFramework::FindPartTransform(*this, CLOSE_BUTTON);
    btnClose = engine::Ref<engine::GameObject>(close ? close->GetGameObject() : nullptr);
    const engine::Ref<RedEnvelopeBorder> self(this);
    if (engine::Transform* get = VexFramework::FindPartTransform(*this, GET_BUTTON))
        if (auto* button = get->GetGameObject()->GetComponent<engine::Button>())
            button->AddListener([self] {
                if (RedEnvelopeBorder* dialog = self.Get()) dialog->GetRedEnvelope();
            });
    BindCloseButton(*this, CLOSE_BUTTON);
}

// Puts the state of the last showing back: the taken flag, the amount, the hidden close button and
// its timer. The old timer is stopped first, otherwise it could reveal the button early in the new
// showing.
void RedEnvelopeBorder::OnEnableProc() {
    ++_showing;
    isGet = false;
    _cashCount = 0;
    if (engine::GameObject* close = btnClose.Get()) close->SetActive(false);
    StopRoutine(_showClose);
    _showClose = StartRoutine(ShowBtnClose());
    SetCloseListener(nullptr);
    // A taken envelope closed without its animation: the next showing pops in again.
    animator = GetComponent<engine::AnimationController>();
}

void RedEnvelopeBorder::Init(bool isStart) {
    _isStart = isStart;
    if (engine::Label* title = txtTitle.Get()) title->SetText(isStart ? START_TITLE : ONLINE_TITLE);
}

engine::Routine RedEnvelopeBorder::ShowBtnClose() {
    co_await engine::Wait(CLOSE_AFTER_SECONDS);
    if (engine::GameObject* close = btnClose.Get()) close->SetActive(true);
}

// The amount is drawn here and kept in _cashCount, which OnVideo pays, so CashCount() stays 0
// until the first press. Without an AdManager nothing is drawn.
void RedEnvelopeBorder::GetRedEnvelope() {
    SoundManager::Play(SoundType::btn);
    if (isGet || IsClosing()) return;
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    _cashCount = RedEnvelopeConfigService::Instance()->GetRedValue();
    const engine::Ref<RedEnvelopeBorder> self(this);
    // Copied by value, so the callback keeps the number of the showing that asked. A video asked
    // for in showing 3 that ends in showing 4 finds 3 != 4 and pays nothing.
    const uint32_t showing = _showing;
    ads->ShowVideo(_isStart ? START_SITUATION : ONLINE_SITUATION, [self, showing] {
        if (RedEnvelopeBorder* dialog = self.Get()) dialog->OnVideo(showing);
    });
}

void RedEnvelopeBorder::OnVideo(uint32_t showing) {
    // A second report of the same video, or a video that ended after the dialog had closed.
    if (isGet || showing != _showing || !GetGameObject()->ActiveInHierarchy() || IsClosing()) {
        engine::Log::Warning(
            "red envelope: a video ended for an envelope already taken or closed; nothing paid");
        return;
    }
    // Must come before ClickClose, which then closes without the closing animation; OnEnableProc
    // fetches the animator again.
    animator = nullptr;
    SoundManager::Play(SoundType::getRed);
    // Set before ClickClose, so that a close listener reading the flag sees the envelope as taken.
    isGet = true;
    // Fen to yuan for analytics: 30 is sent as 0.3.
    TrackHelper::GetRedPacket(static_cast<float>(_cashCount) / 100.0f, "game");
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) {
        // Saturating, so the count stays at the largest value instead of overflowing.
        profile->data.videoNum = engine::SaturatingAdd(profile->data.videoNum, 1);
        profile->CountOnlineRedPack();
        profile->AddCash(_cashCount);
        profile->Save();
    }
    if (VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance())
        dialogs->StartRoutine(DelayUpload(_cashCount));
    // The effect is attached to the dialog's parent, since a child of the dialog would disappear
    // with it.
    if (UIPublicManager* effects = UIPublicManager::Instance())
        effects->ShowRedPackEffect(GetTransform()->Parent(), _cashCount);
    StopRoutine(_showClose);
    ClickClose();
}

engine::Routine RedEnvelopeBorder::DelayUpload(int32_t /*cashCount*/) {
    co_await engine::Wait(UPLOAD_AFTER_SECONDS);
    // Looked up again after the wait, because the profile may be gone by then; in that case
    // nothing is sent.
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) co_return;
    TrackHelper::CurrentCrush(static_cast<float>(profile->data.totalCash) / 100.0f);
    RqServerHelper::UploadUserData(RqServerHelper::kTotalCash, profile->data.totalCash, false);
}
