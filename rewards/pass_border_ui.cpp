/*
 * Runs the score dialog: it counts the finished score up, shows the best score and the progress
 * towards the current withdrawal tier, and restarts the game. AwakeProc finds the parts and wires
 * the buttons once; OnEnableProc fills everything in at each opening. It stores the tier in
 * withdrawConfig, hasWithdrawConfig and id, which RefreshRedPackStatus then reads. While the
 * dialog is open it borrows the HUD's cash counter, and the close listener hands it back. A
 * floating copy of the score fades in a routine that runs on the HUD.
 */
#include "rewards/pass_border_ui.h"

#include <cmath>
#include <cstdio>

#include "engine/animation/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/skeleton_graphic.h"
#include "engine/ui/slider.h"
#include "framework/dialog_manager.h"
#include "framework/game_tips.h"
#include "framework/template_parts.h"
#include "game/game_manager.h"
#include "game/game_ui_manager.h"
#include "player/red_pack_manager.h"
#include "player/user_game_data_manager.h"
#include "puzzle/game_save_data_manager.h"
#include "services/sound_manager.h"

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// Both numbers count from the start of the tier, and the result holds the bar's share and its
// caption. For a need of 20, k is 6: 3 videos give 3 / 6 * 50 = 25, so "25.0%" and a bar of 0.25;
// 13 videos give 50 + 7 / 14 * 50 = 75, so "75.0%" and 0.75.
PassBorderUI::Progress PassBorderUI::TierProgress(float have, float need) {
    if (have >= need) return {true, 1, "100%"};
    // Two segments: the first 30 % of the videos fill half the bar, the rest the other half.
    const auto k = static_cast<float>(static_cast<int>(need * 0.3f));
    // The order of the cases matters: a need of 1 to 3 makes k 0, and as zero or less is taken
    // first, have / k is never reached with that k.
    float p = 0;
    if (have <= 0)
        p = 0;
    else if (have <= k)
        p = have / k * 50;
    else
        p = 50 + (have - k) / (need - k) * 50;
    if (p <= 0) return {false, 0, "0%"};
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", static_cast<double>(p));
    return {false, p / 100, text};
}

// Turns fen into yuan without trailing zeros: 1200 gives "12", 1230 gives "12.3", 1205 gives
// "12.05" and -50 gives "-0.5".
std::string PassBorderUI::Yuan(int32_t fen) {
    const bool negative = fen < 0;
    // Widened before the sign is turned, because the lowest int32_t has no positive counterpart in
    // 32 bits.
    const int64_t magnitude = negative ? -static_cast<int64_t>(fen) : fen;
    std::string text = std::to_string(magnitude / 100);
    if (const int64_t cents = magnitude % 100; cents != 0) {
        text += '.';
        text += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) text += static_cast<char>('0' + cents % 10);
    }
    return negative ? "-" + text : text;
}

void PassBorderUI::AwakeProc() {
    txtScore = VexFramework::FindPart<engine::RichTextLabel>(*this, SCORE);
    txtTopScore = VexFramework::FindPart<engine::Label>(*this, TOP_SCORE);
    redEnvelope = VexFramework::FindPart<engine::Slider>(*this, TIER_BAR);
    redSliderPercent = VexFramework::FindPart<engine::Label>(*this, TIER_PERCENT);
    redSliderFull = VexFramework::FindPartObject(*this, TIER_FULL);
    btnRedEnvelope = VexFramework::FindPartObject(*this, GET_CASH);
    btnRedEnvelopeGray = VexFramework::FindPartObject(*this, GET_CASH_GRAY);
    txtRedPackCash = VexFramework::FindPart<engine::Label>(*this, TIER_CASH);
    curScorePar = VexFramework::FindPart<engine::ParticleSystem>(*this, SCORE_BURST);
    newRecordAnim = VexFramework::FindPart<engine::SkeletonGraphic>(*this, NEW_RECORD);
    btnRestart = VexFramework::FindPart<engine::Button>(*this, RESTART);
    // The listeners hold a handle instead of `this`, so a click that arrives after the dialog is
    // destroyed finds nothing and does nothing.
    const engine::Ref<PassBorderUI> self(this);
    if (engine::Button* restart = btnRestart.Get())
        restart->AddListener([self] {
            if (PassBorderUI* dialog = self.Get()) dialog->Restart();
        });
    if (engine::GameObject* get = btnRedEnvelope.Get())
        if (auto* button = get->GetComponent<engine::Button>())
            button->AddListener([self] {
                if (PassBorderUI* dialog = self.Get()) dialog->AddRedPackCash();
            });
}

void PassBorderUI::OnEnableProc() {
    const GameSaveDataManager* save = GameSaveDataManager::Instance();
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    // The record in memory still has the finished game's score here, since WriteOffFinishedGame
    // empties only the stored one.
    const int32_t score = save ? save->data.curScore : 0;
    if (engine::RichTextLabel* label = txtScore.Get()) label->SetText("0");
    // A count-up left from an earlier opening would otherwise write to the same label as the new
    // one.
    StopRoutine(_countUp);
    _countUp = StartRoutine(GameUIManager::NumAdd(txtScore, 0, score, COUNT_UP_SECONDS));
    SoundManager::Play(SoundType::score_add);
    StartRoutine(ShowScoreAnim());
    if (engine::Label* best = txtTopScore.Get()) best->SetText(std::to_string(profile ? profile->data.bestScore : 0));
    const GameUIManager* hud = GameUIManager::inst.Get();
    if (engine::SkeletonGraphic* record = newRecordAnim.Get()) {
        const bool shown = hud && hud->isShowTopScoreAnim;
        record->GetGameObject()->SetActive(shown);
        if (shown) record->SetAnimation(0, "animation", true);
        // The skeleton builds its parts when it first wakes, after the caption: keep the caption on top.
        if (engine::Transform* caption = GetTransform()->Find(NEW_RECORD_TEXT)) caption->SetAsLastSibling();
    }

    // The tier display starts from empty, because RefreshRedPackStatus leaves the bar alone when
    // there is no tier.
    if (engine::Slider* bar = redEnvelope.Get()) bar->SetValue(0);
    SetShown(redSliderFull, false);
    SetShown(btnRedEnvelope, true);
    SetShown(btnRedEnvelopeGray, false);
    const RedPackManager* redPacks = RedPackManager::Instance();
    const WithdrawConfig* current = redPacks ? redPacks->GetCurConfig() : nullptr;
    hasWithdrawConfig = current != nullptr;
    // The tier is copied, so later refreshes do not depend on the manager's pointer; without a
    // tier the copy is a default one and hasWithdrawConfig is false.
    withdrawConfig = current ? *current : WithdrawConfig{};
    id = redPacks ? redPacks->GetWithDrawId(current) : 0;
    isGet = false;
    // Needs the tier, id and isGet set above.
    RefreshRedPackStatus();
    ShowGetCashButton();
}

void PassBorderUI::RefreshRedPackStatus() {
    const RedPackManager* redPacks = RedPackManager::Instance();
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    if (hasWithdrawConfig && redPacks && profile) {
        // The previous tier's limit is taken off both numbers, so each tier's bar starts at zero.
        // With a previous limit of 10, a limit of 30 and a videoNum of 23, TierProgress gets 13 of
        // 20.
        const int32_t prev = redPacks->GetWithdrawConfigVideoLimit(id - 1);
        if (engine::Label* cash = txtRedPackCash.Get()) cash->SetText(Yuan(withdrawConfig.cash) + "元");
        const Progress progress = TierProgress(static_cast<float>(profile->data.videoNum - prev),
                                               static_cast<float>(withdrawConfig.videoNumLimit - prev));
        SetShown(redSliderFull, progress.full);
        // A full tier shows the full marker instead, and the slider keeps its last value.
        if (!progress.full)
            if (engine::Slider* bar = redEnvelope.Get()) bar->SetValue(progress.bar);
        if (engine::Label* percent = redSliderPercent.Get()) percent->SetText(progress.text);
    }
    // Exactly one of the two buttons shows, depending on isGet.
    SetShown(btnRedEnvelope, !isGet);
    SetShown(btnRedEnvelopeGray, isGet);
}

// Moves the HUD's own cash counter into the dialog's parent, at the same place on screen, and
// registers its way back. The checks all come before the move, so when something is absent the
// counter stays on the HUD and no listener is set.
void PassBorderUI::ShowGetCashButton() {
    GameUIManager* hud = GameUIManager::inst.Get();
    engine::Transform* cash = hud ? hud->cash.Get() : nullptr;
    VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance();
    engine::Camera* main = engine::Camera::Main();
    engine::Transform* parent = GetTransform()->Parent();
    if (!cash || !dialogs || !main || !parent) return;
    // Must be read before the change of parent, as it is the place under the HUD that the counter
    // returns to.
    originTransformPos = cash->LocalPosition();
    // Where the counter is on screen, as a point of the dialogs' plane.
    const engine::Vec3 screen = main->WorldToScreenPoint(cash->Position());
    const engine::Camera* dialogCamera = dialogs->uiCamera.Get();
    const engine::Canvas* canvas = dialogs->dialogCanvas.Get();
    if (!dialogCamera || !canvas) return;
    engine::Vec3 onPlane = canvas->ScreenToWorld(screen.XY());
    // Takes the depth of the dialog's parent, so the counter lies in the same plane as the dialog.
    onPlane.z = parent->Position().z;
    cash->SetParent(parent, false);
    // Set after the change of parent, which keeps the local position and so moves the counter in
    // the world.
    cash->SetPosition(onPlane);
    cash->SetLocalScale(engine::Vec3::One());
    cash->SetAsLastSibling();
    const engine::Ref<engine::Transform> counter(cash);
    const engine::Vec3 home = originTransformPos;
    // The listener captures a handle and a copy of the home position, so it reads nothing from the
    // dialog; if the counter or the HUD is gone by then, it does nothing.
    SetCloseListener([counter, home] {
        engine::Transform* c = counter.Get();
        GameUIManager* ui = GameUIManager::inst.Get();
        engine::Transform* topInfo = ui ? ui->topInfo.Get() : nullptr;
        if (!c || !topInfo) return;
        c->SetParent(topInfo, false);
        c->SetLocalPosition(home);
        c->SetLocalScale(engine::Vec3::One());
        c->SetAsLastSibling();
    });
}

engine::Routine PassBorderUI::ShowScoreAnim() {
    co_await engine::Wait(FLOAT_AFTER_SECONDS);
    if (engine::ParticleSystem* burst = curScorePar.Get()) {
        burst->GetGameObject()->SetActive(true);
        burst->Play();
    }
    engine::RichTextLabel* score = txtScore.Get();
    if (!score) co_return;
    // The copy is a child of the score label, so the zero local position below lays it exactly
    // over the original.
    engine::GameObject* copy = engine::Instantiate(score->GetGameObject(), score->GetTransform());
    copy->SetName("ScoreAnim");
    auto* text = copy->GetComponent<engine::RichTextLabel>();
    const GameSaveDataManager* save = GameSaveDataManager::Instance();
    // The copied label may have been caught in the middle of the count-up, so the final score is
    // written into it.
    text->SetText(std::to_string(save ? save->data.curScore : 0));
    copy->GetTransform()->SetLocalScale(engine::Vec3::One());
    copy->GetTransform()->SetLocalPosition({0, 0, 0});
    // Kept so that OnDisableProc can find the copy.
    ScoreAnim = text;
    // The fade runs on the HUD, so it finishes even if this dialog closes first.
    if (GameUIManager* hud = GameUIManager::inst.Get()) hud->StartRoutine(SetTextAlphaDown(ScoreAnim));
    engine::Transform* t = copy->GetTransform();
    // Grows the copy to 1.7 in 0.3 s, then more slowly to 2 in another 0.7 s. The second tween
    // looks the copy up again, as it may have been destroyed in between.
    engine::Tweens::Scale(t, {1.7f, 1.7f, 1}, 0.3f).OnComplete([t = engine::Ref<engine::Transform>(t)] {
        if (engine::Transform* target = t.Get()) engine::Tweens::Scale(target, {2, 2, 1}, 0.7f);
    });
}

// Lowers the opacity by FADE_STEP at each wait and destroys the label when one more step would
// bring it to zero or below. The handle is looked up anew on every pass, so the routine ends by
// itself if the label is destroyed elsewhere.
engine::Routine PassBorderUI::SetTextAlphaDown(engine::Ref<engine::RichTextLabel> text) {
    for (;;) {
        engine::RichTextLabel* label = text.Get();
        if (!label) co_return;
        if (label->Opacity() <= FADE_STEP) {
            engine::Destroy(label->GetGameObject());
            co_return;
        }
        label->SetOpacity(label->Opacity() - FADE_STEP);
        co_await engine::Wait(FADE_STEP_SECONDS);
    }
}

void PassBorderUI::OnDisableProc() {
    // Once the copy is destroyed, the fade on the HUD finds its handle empty at the next step and
    // ends.
    if (engine::RichTextLabel* copy = ScoreAnim.Get()) engine::Destroy(copy->GetGameObject());
    ScoreAnim = nullptr;
}

void PassBorderUI::Restart() {
    SoundManager::Play(SoundType::btn);
    if (GameManager* game = GameManager::inst.Get()) game->Restart();
    // Hidden again so that the next opening starts without the burst; ShowScoreAnim turns it on
    // after its wait.
    if (engine::ParticleSystem* burst = curScorePar.Get()) burst->GetGameObject()->SetActive(false);
    ClickClose();
}

void PassBorderUI::AddRedPackCash() {
    if (isGet) {
        if (VexFramework::GameTips* tips = VexFramework::GameTips::Instance()) tips->PopTips(TAKEN_TOAST);
        return;
    }
    SoundManager::Play(SoundType::btn);
}
