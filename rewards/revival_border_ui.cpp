/*
 * Runs the timed offer to revive after a loss and settles how the game goes on. OnEnableProc
 * starts the countdown and the timer for the give-up button, and Init installs the close listener.
 * The offer ends by timeout, by GiveUp or by a finished video, and each way closes the dialog. The
 * listener then reads isRevival to choose between playing on and ending the game, so that flag
 * must have its final value before the dialog closes.
 */
#include "rewards/revival_border_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/game_session.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/dialog_manager.h"
#include "framework/template_parts.h"
#include "game/game_data_manager.h"
#include "game/game_ui_manager.h"
#include "player/red_envelope_config_service.h"
#include "player/user_game_data_manager.h"
#include "puzzle/block_type_ctrl_service.h"
#include "puzzle/game_field.h"
#include "puzzle/game_save_data_manager.h"
#include "rewards/ui_public_manager.h"
#include "services/ad_manager.h"
#include "services/platform_manager.h"
#include "services/rq_server_helper.h"
#include "services/sound_manager.h"

namespace {

// The balance goes to the server a second later, from an object that outlives the dialog (it
// closes at once after a revival, and its routines stop with it).
engine::Routine UploadCashLater() {
    co_await engine::Wait(RevivalBorderUI::UPLOAD_AFTER_SECONDS);
    // The balance is read after the wait, so the upload carries whatever it has become by then.
    if (UserGameDataManager* profile = UserGameDataManager::Instance())
        RqServerHelper::UploadUserData(RqServerHelper::kTotalCash, profile->data.totalCash, false);
}

}  // namespace

void RevivalBorderUI::AwakeProc() {
    btnVideoRevial = VexFramework::FindPart<engine::Button>(*this, REVIVE_BUTTON);
    imgCountDown = VexFramework::FindPart<engine::Image>(*this, COUNT_RING);
    txtCountDown = VexFramework::FindPart<engine::Label>(*this, COUNT_TEXT);
    btnClose = VexFramework::FindPartObject(*this, GIVE_UP_BUTTON);
    tips = VexFramework::FindPartObject(*this, TIPS);
    const engine::Ref<RevivalBorderUI> self(this);
    if (engine::Button* revive = btnVideoRevial.Get())
        revive->AddListener([self] {
            if (RevivalBorderUI* dialog = self.Get()) dialog->Revival();
        });
    // The give-up control is kept as a game object because it is shown and hidden as a whole; its
    // button is needed only here, for the listener.
    if (engine::GameObject* giveUp = btnClose.Get())
        if (auto* button = giveUp->GetComponent<engine::Button>())
            button->AddListener([self] {
                if (RevivalBorderUI* dialog = self.Get()) dialog->GiveUp();
            });
}

void RevivalBorderUI::OnEnableProc() {
    StopRoutine(_revivalCor);
    // Set before the routine starts, since RevivalForTime counts down from this value and divides
    // by it.
    revivalTime = OFFER_SECONDS;
    _revivalCor = StartRoutine(RevivalForTime());
    // A revival from an earlier showing would otherwise make the close listener skip the end of
    // the game.
    isRevival = false;
    if (engine::GameObject* giveUp = btnClose.Get()) giveUp->SetActive(false);
    // A timer left from an earlier showing could bring the give-up button up too soon.
    StopRoutine(_showClose);
    _showClose = StartRoutine(ShowBtnClose());
    Init();
    if (engine::GameObject* hint = tips.Get()) hint->SetActive(VexFramework::PlatformManager::IsRedPackVersion());
}

void RevivalBorderUI::Init() {
    const engine::Ref<RevivalBorderUI> self(this);
    // The process state is put back in both cases. isRevival is read when the dialog closes, not
    // when the listener is installed; if the dialog is already gone, the game is treated as not
    // revived.
    SetCloseListener([self] {
        GameSession::process = GameProcess::Gameing;
        RevivalBorderUI* dialog = self.Get();
        if (dialog && dialog->isRevival) return;
        if (GameDataManager* flow = GameDataManager::inst.Get()) flow->CheckOver(false, true);
    });
}

// Each pass draws the time left after its step and then waits. From 5 seconds, step 1 gives 4.95,
// a ring of 0.99 and the text "5"; step 21 gives 3.95 and "4"; step 100 reaches 0 and closes the
// dialog.
engine::Routine RevivalBorderUI::RevivalForTime() {
    // Counted in steps, not by subtracting, so that the last step lands on 0 exactly.
    for (int step = 1;; ++step) {
        const double t = revivalTime - STEP_SECONDS * step;
        // The small tolerance absorbs rounding, so a remainder just above zero still counts as the
        // end.
        if (t <= 1e-6) {
            if (engine::Label* count = txtCountDown.Get()) count->SetText("0");
            if (engine::Image* ring = imgCountDown.Get()) ring->fillAmount = 0;
            isRevival = false;
            Close();
            co_return;
        }
        if (engine::Image* ring = imgCountDown.Get()) ring->fillAmount = static_cast<float>(t / revivalTime);
        if (engine::Label* count = txtCountDown.Get()) count->SetText(std::to_string(static_cast<int>(t) + 1));
        co_await engine::Wait(STEP_SECONDS);
    }
}

engine::Routine RevivalBorderUI::ShowBtnClose() {
    co_await engine::Wait(GIVE_UP_AFTER_SECONDS);
    if (engine::GameObject* giveUp = btnClose.Get()) giveUp->SetActive(true);
}

// The countdown keeps running while the video is requested and shown, so the reward is left to
// OnRevivalVideo, which checks that the offer is still open.
void RevivalBorderUI::Revival() {
    SoundManager::Play(SoundType::btn);
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    const engine::Ref<RevivalBorderUI> self(this);
    ads->ShowVideo(SITUATION, [self] {
        if (RevivalBorderUI* dialog = self.Get()) dialog->OnRevivalVideo();
    });
}

// Books the reward first and closes last. The checks at the top let it through once per showing,
// because isRevival stays true from the first reward until the next OnEnableProc.
void RevivalBorderUI::OnRevivalVideo() {
    // The dialog may already have closed (the offer ran out while the video played on a device
    // whose clock kept going): the reward belongs to an offer that is still open.
    if (isRevival || !GetGameObject()->ActiveInHierarchy() || IsClosing()) {
        engine::Log::Warning("revival: the video ended after the offer had closed; no revival");
        return;
    }
    UserGameDataManager* profile = UserGameDataManager::Instance();
    GameSaveDataManager* save = GameSaveDataManager::Instance();
    const int32_t amount = RedEnvelopeConfigService::Instance()->GetRedValue();
    if (profile) {
        // Integer division drops the odd unit, so 31 adds 15; the effect further down shows the
        // same half. Additions that would overflow stop at the type's limit.
        profile->data.totalCash = engine::SaturatingAdd(profile->data.totalCash, amount / 2);
        profile->data.videoNum = engine::SaturatingAdd(profile->data.videoNum, 1);
        profile->Save();
    }
    if (VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance())
        dialogs->StartRoutine(UploadCashLater());
    if (save) save->data.isLoseOnce = true;
    if (GameField* field = GameField::inst.Get()) field->RefreshBlock(true);
    if (GameUIManager* hud = GameUIManager::inst.Get()) hud->CloseRefreshHint();
    if (VexFramework::PlatformManager::IsRedPackVersion())
        if (UIPublicManager* effects = UIPublicManager::Instance())
            effects->ShowRedPackEffect(GetTransform()->Parent(), amount / 2);
    // Must be set before ClickClose, because the close listener ends the game when it finds this
    // false.
    isRevival = true;
    if (save)
        save->data.difficultScore =
            LoweredDifficulty(save->data.difficultScore, BlockTypeCtrlService::Instance()->BlockTypeConfig.Score);
    // A countdown left running could reach its last step during the closing, set isRevival back to
    // false and close the dialog a second time.
    StopRoutine(_revivalCor);
    ClickClose();
}

// isRevival is still false here, so closing leads the listener to end the game. The countdown is
// stopped first so that it does not close the dialog as well.
void RevivalBorderUI::GiveUp() {
    SoundManager::Play(SoundType::btn);
    StopRoutine(_revivalCor);
    SoundManager::Play(SoundType::btn_negative);
    ClickClose();
}

int32_t RevivalBorderUI::LoweredDifficulty(int32_t difficultScore, int32_t cycle) {
    const int32_t lowered = std::max(difficultScore - DIFFICULTY_DROP, 0);
    // A cycle of no length would divide by zero; the drop alone is then the whole change.
    if (cycle <= 0) {
        engine::Log::Warning("revival: the difficulty cycle is not positive; only the drop applies");
        return lowered;
    }
    return engine::SaturatingAdd(lowered, (difficultScore / cycle) * cycle);
}
