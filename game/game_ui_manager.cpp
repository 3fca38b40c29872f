/*
 * Keeps the score, cash and item displays of a running game up to date and handles the refresh,
 * settings and withdrawal buttons. Inits resets the display for a game; after that callers push
 * changes through SetCurScore, ShowCrushScore and SetShowTips, while Update polls the cash balance
 * and runs the refill timer. The lasting numbers live in UserGameDataManager and
 * GameSaveDataManager, so the widgets only show copies of them. Effects run over many frames as
 * routines and tweens, which is why handles are kept to stop them and objects are reached through
 * engine::Ref after a wait.
 */
#include "game/game_ui_manager.h"

#include <algorithm>
#include <cstdio>
#include <array>
#include <string_view>
#include <utility>

#include "common/game_session.h"
#include "engine/animation/particle_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "services/rq_server_helper.h"
#include "services/platform_manager.h"
#include "player/red_envelope_config_service.h"
#include "game/game_data_manager.h"
#include "game/i_game_dialogs.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/core/saturating.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/skeleton_graphic.h"
#include "framework/game_tips.h"
#include "framework/pool_manager.h"
#include "game/course_manager.h"
#include "game/game_manager.h"
#include "game/red_envelope.h"
#include "game/setting_border_ui.h"
#include "framework/dialog_manager.h"
#include "puzzle/game_save_data_manager.h"
#include "services/ad_manager.h"
#include "services/sound_manager.h"
#include "puzzle/game_field.h"
#include "puzzle/square.h"
#include "player/user_game_data_manager.h"

namespace {
using engine::Vec3;

constexpr const char* ANIMATION = "animation";
// Divided by NUM_ADD_STEP this gives 12 steps. Both scores use it, so they finish together when a
// placement moves both.
constexpr float COUNT_UP_SECONDS = 0.6f;

// Gradients for the block colours the engine has no preset of: light top, the block's own colour below.
constexpr std::array<std::pair<std::string_view, engine::GradientPreset>, 3> BLOCK_GRADIENTS{{
    {"orange", {engine::Color::Hex(0xFFE2AE), engine::Color::Hex(0xFF9F1C)}},
    {"pink", {engine::Color::Hex(0xFFC2D3), engine::Color::Hex(0xFF5C8A)}},
    {"purple", {engine::Color::Hex(0xDDBFF7), engine::Color::Hex(0x9D4EDD)}},
}};

void SetShown(engine::Component* component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}

}  // namespace

// Registers the HUD twice: as inst for callers that need the whole class, and as IBoardHud::inst
// for those that need only the interface.
void GameUIManager::Awake() {
    inst = this;
    IBoardHud::inst = this;
}

void GameUIManager::Start() { ApplyCashBuild(); }

// The envelope button has no scene reference and is found by name below this transform, so
// renaming it in the scene would silently leave it out of the switch.
void GameUIManager::ApplyCashBuild() {
    const bool cashBuild = VexFramework::PlatformManager::IsRedPackVersion();
    if (engine::Transform* info = topInfo.Get()) info->GetGameObject()->SetActive(cashBuild);
    if (engine::Transform* envelope = GetTransform()->Find(RED_ENVELOPE_BUTTON))
        envelope->GetGameObject()->SetActive(cashBuild);
}

void GameUIManager::Update() {
    if (engine::Input::BackPressed()) VexFramework::PlatformManager::OnBackPressed();
    // A refill of the video allowance every refreshLimitInterval seconds of play.
    const RedEnvelopeConfig& config = RedEnvelopeConfigService::Instance()->redEnvelopeConfig;
    // With an interval of 60 and a maximum of 5, an allowance of 3 becomes 4 after a minute, while
    // one of 5 stays at 5 and the timer starts over. An interval of zero or less turns refills
    // off.
    _refreshTime += engine::Time::DeltaTime();
    if (config.refreshLimitInterval > 0 && _refreshTime >= static_cast<float>(config.refreshLimitInterval)) {
        if (UserGameDataManager* profile = UserGameDataManager::Instance())
            profile->SetRefreshVideoLimit(std::min(profile->RefreshVideoLimit() + 1, config.refreshLimitMax));
        _refreshTime = 0;
        RefreshItem();
    }
    // VideoRefill changes the balance without touching the label; this poll picks the change up.
    RefreshCash();
}

void GameUIManager::RefreshCash() {
    const UserGameDataManager* profile = UserGameDataManager::Instance();
    engine::Label* label = txtCash.Get();
    // _shownCash starts at -1, so a balance of 0 is still written the first time. While the label
    // is missing, _shownCash is left alone and the text follows once the label is there.
    if (!profile || !label || profile->data.totalCash == _shownCash) return;
    _shownCash = profile->data.totalCash;
    // The balance is in hundredths: 1234 gives "12.34" and 5 gives "0.05". A negative balance is
    // shown as 0.00.
    const int64_t fen = _shownCash < 0 ? 0 : _shownCash;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(fen / 100), static_cast<long long>(fen % 100));
    label->SetText(text);
}

void GameUIManager::RedEnvelope() {
    SoundManager::Play(SoundType::btn);
    // The leading :: is needed to name the component class; inside this class plain RedEnvelope
    // means the method.
    if (::RedEnvelope* button = GetComponent<::RedEnvelope>()) button->GetRedEnvelope();
}

// Both scores are written directly, without a count-up, so a resumed game shows its saved score at
// once. A missing profile or save reads as 0.
void GameUIManager::Inits() {
    // Count-ups and the marker's flight of the previous game must not write over the new one.
    for (engine::RoutineHandle* running : {&_curCount, &_topCount, &_topNewRoutine})
        if (*running) StopRoutine(*running);

    UserGameDataManager* profile = UserGameDataManager::Instance();
    GameSaveDataManager* save = GameSaveDataManager::Instance();
    if (engine::RichTextLabel* best = topScore.Get())
        best->SetText(std::to_string(profile ? profile->data.bestScore : 0));
    if (engine::RichTextLabel* current = curScore.Get())
        current->SetText(std::to_string(save ? save->data.curScore : 0));

    // True when this game had already passed the best score: the marker then goes straight to its
    // place, without burst or flight.
    isShowTopScoreAnim = save && save->data.isShowTopScoreAnim;
    if (engine::SkeletonGraphic* marker = refreshTopNew.Get()) {
        // MoveTopNew ends as soon as it has started the move, so stopping its routine does not
        // stop a marker already in flight; the tween has to be killed as well.
        engine::Tweens::Kill(marker->GetTransform());
        marker->GetGameObject()->SetActive(isShowTopScoreAnim);
        if (isShowTopScoreAnim) SettleTopNew();
    }
    PlayStartAnim();
    RefreshItem();
}

// Takes the new total and the points just added, which give the count its start: score 130 with
// addScore 30 runs from 100 to 130. The scripted mode, with its negative curStageId, leaves the
// scores alone.
void GameUIManager::SetCurScore(int score, int addScore) {
    if (GameManager::curStageId < 0) return;
    if (engine::RichTextLabel* current = curScore.Get()) {
        engine::Transform* t = current->GetTransform();
        // The next score can arrive within the pulse's 0.2 s, and two sequences would then pull at
        // the same scale. SetTarget below ties the sequence to the transform so that this call
        // reaches it.
        engine::Tweens::Kill(t);
        engine::Tweens::NewSequence()
            .Append(engine::Tweens::Scale(t, {1.5f, 1.5f, 1}, 0.1f).SetEase(engine::Ease::Linear))
            .Append(engine::Tweens::Scale(t, Vec3::One(), 0.1f).SetEase(engine::Ease::Linear))
            .SetUpdate(true)
            .SetTarget(t);
    }
    StartCount(_curCount, curScore, score - addScore, score);

    // The profile's best is raised after this call, so this compares with the best before the drop.
    UserGameDataManager* profile = UserGameDataManager::Instance();
    const int best = profile ? profile->data.bestScore : 0;
    // A tie is no new best: at 500 against a best of 500 the best label stays as it is.
    if (best >= score) return;
    StartCount(_topCount, topScore, score - addScore, score);

    // The burst plays once per game, and not when the stored best is 0, as there was nothing to
    // beat.
    if (!isShowTopScoreAnim && best != 0) {
        SoundManager::Play(SoundType::refreshTopScore);
        if (!refreshTopAnim)
            if (const engine::GameObject* source = refreshTopAnimTemplate.Get()) {
                // Made at the first burst and then kept, so its completion listener is added just
                // once and later bursts replay the same object.
                engine::GameObject* clone = engine::Instantiate(source, GetTransform());
                clone->GetTransform()->SetLocalPosition(TOP_ANIM_POSITION);
                clone->GetTransform()->SetLocalScale(Vec3::One());
                if (auto* burst = clone->GetComponent<engine::SkeletonGraphic>()) {
                    engine::Ref<GameUIManager> self(this);
                    engine::Ref<engine::SkeletonGraphic> burstRef(burst);
                    // The end of the burst starts the marker. The handle goes to _topNewRoutine so
                    // that Inits can stop it, and Refs are captured because either object may be
                    // gone by then.
                    burst->OnComplete([self, burstRef](const std::string&) {
                        SetShown(burstRef.Get(), false);
                        if (GameUIManager* hud = self.Get())
                            hud->_topNewRoutine = hud->StartRoutine(hud->MoveTopNew());
                    });
                    refreshTopAnim = burst;
                }
            }
        if (engine::SkeletonGraphic* burst = refreshTopAnim.Get()) {
            burst->GetGameObject()->SetActive(true);
            burst->SetAnimation(0, ANIMATION, false);
        }
    }
    // Set even when no burst was played, so a game that began with a best of 0 stays quiet at its
    // later scores too. Inits reads the copy in the save data back.
    isShowTopScoreAnim = true;
    if (GameSaveDataManager* save = GameSaveDataManager::Instance()) save->data.isShowTopScoreAnim = true;
}

// Shows the marker where the burst was, gives its "start" animation time to play, then sends it to
// the best score. It is moved under the HUD first because SettleTopNew may have left it below the
// best score's parent, and TOP_ANIM_POSITION is a local position in the HUD.
engine::Routine GameUIManager::MoveTopNew() {
    const engine::Ref<engine::SkeletonGraphic> marker = refreshTopNew;
    if (!marker) co_return;
    engine::Transform* t = marker->GetTransform();
    engine::Tweens::Kill(t);
    t->SetParent(GetTransform(), false);
    t->SetLocalPosition(TOP_ANIM_POSITION);
    marker->GetGameObject()->SetActive(true);
    marker->SetAnimation(0, "start", false);
    co_await engine::Wait(TOP_NEW_START_SECONDS);

    engine::Transform* home = TopScoreHome();
    if (!marker || !home) co_return;
    const engine::Ref<GameUIManager> self(this);
    // The offset is in world units but the tween needs HUD space, so the target is converted to
    // the world, shifted, and converted back. The end point is fixed here; SettleTopNew works it
    // out again on arrival.
    engine::Tweens::Move(marker->GetTransform(), WorldToHud(HudToWorld(home->Position()) + TOP_NEW_OFFSET),
                         TOP_NEW_MOVE_SECONDS)
        .OnComplete([self] {
            if (GameUIManager* hud = self.Get()) hud->SettleTopNew();
        });
}

engine::Transform* GameUIManager::TopScoreHome() const {
    const engine::RichTextLabel* best = topScore.Get();
    return best ? best->GetTransform()->Parent() : nullptr;
}

// Serves both the end of the flight and Inits, so it sets parent, position and animation whatever
// state the marker was in. As a child of the best score's parent, the marker moves along with it.
void GameUIManager::SettleTopNew() {
    engine::SkeletonGraphic* marker = refreshTopNew.Get();
    engine::Transform* home = TopScoreHome();
    if (!marker || !home) return;
    engine::Transform* t = marker->GetTransform();
    t->SetParent(home, true);
    t->SetPosition(WorldToHud(HudToWorld(home->Position()) + TOP_NEW_OFFSET));
    marker->SetAnimation(0, ANIMATION, true);
}

// The handle is passed by reference and each label has its own, so the two scores can count side
// by side while a new count stops only its predecessor on the same label.
void GameUIManager::StartCount(engine::RoutineHandle& running,
                               const engine::Ref<engine::RichTextLabel>& label, int from, int to) {
    if (!label) return;
    // A newer count takes over the label; two at once would make it flicker between them.
    if (running) StopRoutine(running);
    running = StartRoutine(NumAdd(label, from, to, COUNT_UP_SECONDS));
}

// The increment is never below 1, so short distances finish early: 100 to 130 rises by 2.5 in 12
// steps, showing 102, 105, 107 and so on, while 100 to 104 takes four steps of 1. A target at or
// below the start leaves the label untouched.
engine::Routine GameUIManager::NumAdd(engine::Ref<engine::RichTextLabel> txt, int startValue, int targetValue,
                                      float maxDuration) {
    const double steps = maxDuration / NUM_ADD_STEP;
    const double span = static_cast<double>(targetValue) - startValue;
    double increment = 1;
    if (steps <= 0)
        increment = span;  // no time to count in: straight to the target
    else if (steps < span)
        increment = span / steps;
    // 0.6 s in float is a hair over 12 steps: that hair must neither cost a thirteenth step nor
    // show 249 for the third of 83.33 steps.
    const double hair = increment * 1e-4;
    double value = startValue;
    while (value < targetValue) {
        const double next = value + increment;
        // Lands on the target itself once the next step would reach it, which also ends the loop.
        value = next >= targetValue - hair ? targetValue : next;
        engine::RichTextLabel* label = txt.Get();
        if (!label) co_return;
        label->SetText(std::to_string(static_cast<int>(value + hair)));
        co_await engine::Wait(NUM_ADD_STEP);
    }
}

void GameUIManager::ShowCrushScore(BlockColorType color) {
    const GameField* field = GameField::inst.Get();
    if (!field) return;
    const int num = field->_blockCrushes.score;
    bool show = false;
    int marked = 0;
    // Squares with a positive preNormalCrushCount are counted. One with isColCrush settles the
    // question at once; otherwise 1 to 4 counted squares suppress the pop-up, while 0 or at least
    // 5 let it through.
    for (const auto& ref : field->_squares) {
        const Square* square = ref.Get();
        if (!square || square->preNormalCrushCount <= 0) continue;
        if (square->isColCrush) {
            show = true;
            break;
        }
        ++marked;
    }
    // A short row-only clear goes without a pop-up; a column, a plain drop or a big clear shows it.
    if (show || marked == 0 || marked >= 5) ShowCrushScore(num, color);
}

void GameUIManager::ShowCrushScore(int num, BlockColorType color) {
    engine::RichTextLabel* source = crushScore.Get();
    if (!source) return;
    // Every drop shows one: a pop-up that has played out waits in the pool for the next instead of being
    // made and destroyed again.
    VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance();
    engine::GameObject* object =
        pool ? pool->CreateObject(source->GetGameObject(), GetTransform())
             : engine::Instantiate(source->GetGameObject(), GetTransform());
    engine::RichTextLabel* label = object ? object->GetComponent<engine::RichTextLabel>() : nullptr;
    if (!label) return;
    engine::Transform* t = label->GetTransform();
    t->SetParent(GetTransform(), false);  // a pooled one comes back from under the pool
    // A reused label still has the colours of its last showing and the 0.01 scale its sequence
    // ended on. ApplyGradient changes nothing for an unknown preset, so the template's gradient is
    // put back first.
    label->gradient = source->gradient;
    label->useGradient = source->useGradient;
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale(Vec3::One());
    label->GetGameObject()->SetActive(true);
    const GameField* field = GameField::inst.Get();
    // Above the dropped piece, or above the origin without a field. Only x is clamped: a drop at x
    // 3.5 puts the number at 2.6.
    Vec3 at = (field ? field->putPos : Vec3{}) + Vec3{0, CRUSH_SCORE_RISE, 0};
    // NOTE: a piece dropped at the board's side would put half the number off the screen.
    at.x = std::clamp(at.x, -CRUSH_SCORE_MAX_X, CRUSH_SCORE_MAX_X);
    t->SetPosition(WorldToHud(at));
    label->SetText("+" + std::to_string(num));
    // The check guards the array index; a colour that fails it keeps the template's gradient.
    if (IsValidColor(color)) ApplyGradient(*label, crushScoreColor[static_cast<size_t>(color)]);

    const engine::Ref<engine::GameObject> popup(label->GetGameObject());
    // Pulses for 0.5 s, rises one world unit in 1 s while Join shrinks it to 0.75 alongside, then
    // vanishes in 0.3 s: 1.8 s in all. Only the closing callback gives the object back, so it is
    // not reused while the sequence still moves it.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(t, {1.5f, 1.5f, 1}, 0.2f))
        .Append(engine::Tweens::Scale(t, Vec3::One(), 0.3f))
        .Append(engine::Tweens::Move(t, WorldToHud(at + Vec3{0, 1, 0}), 1))
        .Join(engine::Tweens::Scale(t, {0.75f, 0.75f, 1}, 1))
        .Append(engine::Tweens::Scale(t, {0.01f, 0.01f, 1}, 0.3f))
        .AppendCallback([popup] {
            if (VexFramework::PoolManager* pool = VexFramework::PoolManager::Instance())
                pool->RecycleLater(popup.Get());
            else
                engine::Destroy(popup.Get());
        })
        .SetTarget(t);
}

// An engine preset wins over an entry of the same name in BLOCK_GRADIENTS. With neither, the label
// keeps the gradient it has.
void GameUIManager::ApplyGradient(engine::RichTextLabel& label, const std::string& preset) {
    engine::GradientPreset gradient;
    bool found = engine::RichTextLabel::FindPreset(preset, gradient);
    for (const auto& [name, own] : BLOCK_GRADIENTS)
        if (!found && name == preset) {
            gradient = own;
            found = true;
        }
    if (!found) {
        engine::Log::Warning("hud: no gradient '" + preset + "' for the score pop-up");
        return;
    }
    label.gradient = gradient;
    label.useGradient = true;
}

void GameUIManager::SetShowTips(GameShowTipsType tipsType) {
    // The old timer has to go first, or it would hide the new tip before its own two seconds are
    // up.
    if (_tipsRoutine) StopRoutine(_tipsRoutine);
    engine::Transform* tips = eliminateTrans.Get();
    if (!tips) return;
    for (engine::Transform* child : tips->Children()) {
        if (auto* tip = child->GetGameObject()->GetComponent<engine::SkeletonGraphic>()) {
            // Back to the first frame, so the next showing starts clean.
            tip->SetAnimation(0, ANIMATION, false);
            tip->ClearTrack(0);
        }
        child->GetGameObject()->SetActive(false);
    }
    // Type 2 belongs to child 0, type 3 to child 1 and so on. Values below 2 or past the last
    // child only clear what was showing.
    const int index = static_cast<int>(tipsType) - 2;
    if (index < 0 || index >= tips->ChildCount()) return;
    engine::GameObject* tip = tips->GetChild(index)->GetGameObject();
    tip->SetActive(true);
    if (auto* animation = tip->GetComponent<engine::SkeletonGraphic>())
        animation->SetAnimation(0, ANIMATION, false);
    _tipsRoutine = StartRoutine(CloseTipsLater());
}

void GameUIManager::TryShowBanner() {
    // One retry at a time: a banner closed again while one waits needs no second.
    if (_bannerRetry.IsRunning()) return;
    _bannerRetry = StartRoutine(ShowBannerLater());
}

engine::Routine GameUIManager::ShowBannerLater() {
    co_await engine::Wait(BANNER_RETRY_SECONDS);
    // The manager is looked up only now, so no pointer is held across the long wait.
    if (AdManager* ads = AdManager::Instance()) ads->ShowBanner(false);
}

engine::Routine GameUIManager::CloseTipsLater() {
    co_await engine::Wait(TIPS_SHOW_SECONDS);
    if (engine::Transform* tips = eliminateTrans.Get())
        for (engine::Transform* child : tips->Children()) child->GetGameObject()->SetActive(false);
}

// Has three looks: items left show their count, none left show the get-more mark, and none left
// with no videos either add the looping limit animation. That animation is hidden first so that it
// does not outlast a refill.
void GameUIManager::RefreshItem() {
    SetShown(refreshLimitAnim.Get(), false);
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    const int count = profile->RefreshItemCount();
    // The get-more mark takes the place of the count.
    SetShown(refreshImgAdd.Get(), count == 0);
    SetShown(rotateItem.Get(), count != 0);
    if (count != 0) {
        if (engine::RichTextLabel* label = rotateItem.Get()) label->SetText(std::to_string(count));
    } else if (profile->RefreshVideoLimit() == 0) {
        PlayAnimation(refreshLimitAnim.Get(), true);
    }
}

void GameUIManager::RefreshBlock() {
    // Once the game has ended (or while its revival is offered) the tray stays as it is; so does
    // the tutorial's, whose pieces fill its boards' gaps.
    if (!GameSession::IsGameing()) return;
    if (CourseManager* course = CourseManager::Instance(); course && course->IsOnCourse(CourseType::FirstPut)) return;
    SoundManager::Play(SoundType::btn);
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    // Without items the press leads to a video or, with the allowance used up too, to a toast, and
    // the tray stays as it is. The video only grants items; it takes another press to spend one.
    if (profile->RefreshItemCount() <= 0) {
        if (profile->RefreshVideoLimit() <= 0) {
            if (VexFramework::GameTips* tips = VexFramework::GameTips::Instance())
                tips->PopTips(NO_REFILL_TOAST);
            return;
        }
        const engine::Ref<GameUIManager> self(this);
        if (AdManager* ads = AdManager::Instance())
            ads->ShowVideo(REFRESH_SITUATION, [self] {
                if (GameUIManager* hud = self.Get()) hud->VideoRefill();
            });
        return;
    }
    CloseRefreshHint();
    if (GameSaveDataManager* save = GameSaveDataManager::Instance())
        save->data.refreshItem = engine::SaturatingAdd(save->data.refreshItem, 1);
    // The count is above 0 here, so it cannot go negative. The item is taken and saved before the
    // tray changes.
    profile->SetRefreshItemCount(profile->RefreshItemCount() - 1);
    profile->Save();  // an item spent is not handed back by a crash
    if (GameField* field = GameField::inst.Get()) field->RefreshBlock(false);
    RefreshItem();
    if (engine::ParticleSystem* particles = refreshPar.Get()) {
        particles->GetGameObject()->SetActive(true);
        particles->Play();
    }
}

// From 0 items and 3 videos the player goes to 2 items and 2 videos. The sums stop at their limit
// instead of overflowing, the allowance stops at 0, and a negative envelope amount counts as 0.
void GameUIManager::VideoRefill() {
    SoundManager::Play(SoundType::common_getItem);
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    profile->SetRefreshItemCount(engine::SaturatingAdd(profile->RefreshItemCount(), ITEMS_PER_VIDEO));
    profile->data.videoNum = engine::SaturatingAdd(profile->data.videoNum, 1);
    profile->SetRefreshVideoLimit(std::max(profile->RefreshVideoLimit() - 1, 0));
    const int32_t amount = std::max(RedEnvelopeConfigService::Instance()->GetRedValue(), 0);
    profile->data.totalCash = engine::SaturatingAdd(profile->data.totalCash, amount);
    profile->Save();  // what a watched video paid survives a crash
    StartRoutine(DelayUpload());
    // Only the effect depends on the build; the amount has been credited above either way.
    if (VexFramework::PlatformManager::IsRedPackVersion())
        if (IGameDialogs* dialogs = IGameDialogs::Get()) dialogs->ShowRedPackEffect(GetTransform()->Parent(), amount);
    RefreshItem();
    FlyRefillIcon();
}

engine::Routine GameUIManager::DelayUpload() {
    co_await engine::Wait(UPLOAD_AFTER_SECONDS);
    // The balance is read after the wait, so whatever was credited in the meantime is uploaded
    // too.
    if (UserGameDataManager* profile = UserGameDataManager::Instance())
        RqServerHelper::UploadUserData(RqServerHelper::kTotalCash, profile->data.totalCash, false);
}

void GameUIManager::FlyRefillIcon() {
    engine::Transform* icon = refreshIcon.Get();
    engine::Transform* button = refreshButton.Get();
    if (!icon || !button) return;
    engine::GameObject* copy = engine::Instantiate(icon->GetGameObject(), GetTransform());
    copy->SetActive(true);
    engine::Transform* t = copy->GetTransform();
    t->SetLocalPosition(REFILL_ICON_START);
    t->SetLocalScale(engine::Vec3::One());
    const engine::Ref<engine::Transform> target(button);
    const engine::Ref<engine::GameObject> flying(copy);
    // The icon swells and settles in place for 1.4 s and flies only in the last 0.8 s, where Join
    // runs the move with the final scale. The button's position is read now, so the flight does
    // not follow a button that moves later.
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Scale(t, {1.3f, 1.3f, 1}, 0.2f))
        .Append(engine::Tweens::Scale(t, engine::Vec3::One(), 0.4f))
        .Append(engine::Tweens::Scale(t, {1.01f, 1.01f, 1}, 0.8f))
        .Append(engine::Tweens::Scale(t, {0.8f, 0.8f, 1}, 0.8f))
        .Join(engine::Tweens::Move(t, button->Position(), 0.8f))
        .OnComplete([flying] { engine::Destroy(flying.Get()); });
}

void GameUIManager::OnSetting() {
    if (VexFramework::DialogManager* dialogs = VexFramework::DialogManager::Instance())
        dialogs->ShowDialog<SettingBorderUI>();
    SoundManager::Play(SoundType::btn);
    if (AdManager* ads = AdManager::Instance()) ads->ShowOptimizedInter("SettingButton");
}

void GameUIManager::GetCash() {
    SoundManager::Play(SoundType::btn);
    if (IGameDialogs* dialogs = IGameDialogs::Get()) dialogs->ShowWithdrawal();
}

void GameUIManager::ForceFail() {
    if (GameDataManager* flow = GameDataManager::inst.Get()) flow->CheckOver(false, false);
}

void GameUIManager::SetRefreshButton(bool flag) {
    SetShown(refreshButton.Get(), flag);
}

// The argument is not read: a call shows the hint, and hiding goes through CloseRefreshHint. A
// missing hint falls through to PlayAnimation, which accepts null.
void GameUIManager::RefreshHint(bool /*isActive*/) {
    // The board asks after every fit test; a hint already pulsing keeps its beat.
    engine::SkeletonGraphic* hint = refreshHint.Get();
    if (hint && hint->GetGameObject()->ActiveInHierarchy() && hint->IsPlaying()) return;
    PlayAnimation(hint, true);
}

void GameUIManager::CloseRefreshHint() {
    SetShown(refreshHint.Get(), false);
}

void GameUIManager::PlayAnimation(engine::SkeletonGraphic* animation, bool loop) {
    if (!animation) return;
    // Callers such as RefreshItem pass objects they have just hidden, so showing is part of
    // playing.
    animation->GetGameObject()->SetActive(true);
    animation->SetAnimation(0, ANIMATION, loop);
}

void GameUIManager::PlayStartAnim() {
    engine::SkeletonGraphic* animation = startAnim.Get();
    if (!animation) return;
    animation->GetGameObject()->SetActive(true);
    const engine::Ref<GameUIManager> self(this);
    animation->OnComplete([self](const std::string&) {
        if (GameUIManager* hud = self.Get()) hud->CloseStartAnim();
    });
    animation->SetAnimation(0, ANIMATION, false);
}

void GameUIManager::CloseStartAnim() {
    SetShown(startAnim.Get(), false);
}

// Goes by way of the screen: the main camera projects the point and the canvas maps the result
// into its own space. Without a canvas or camera the point comes back unchanged.
Vec3 GameUIManager::WorldToHud(Vec3 world) const {
    engine::Canvas* canvas = GetGameObject()->GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = engine::Camera::Main();
    if (!canvas || !camera) return world;
    canvas->UpdateLayout();  // the HUD follows the screen; read it current
    return canvas->ScreenToWorld(camera->WorldToScreenPoint(world).XY());
}

Vec3 GameUIManager::HudToWorld(Vec3 hud) const {
    engine::Canvas* canvas = GetGameObject()->GetComponentInParent<engine::Canvas>();
    const engine::Camera* camera = engine::Camera::Main();
    if (!canvas || !camera) return hud;
    canvas->UpdateLayout();
    const Vec3 world = camera->ScreenToWorldPoint(canvas->WorldToScreen(hud));
    // Depth is cleared, so the result lies in the plane z = 0, ready for an offset and the way
    // back through WorldToHud.
    return {world.x, world.y, 0};
}
