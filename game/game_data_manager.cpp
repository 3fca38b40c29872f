/*
 * Keeps the score of the game in progress and decides how it ends. The board reports through
 * IBoardFlow: AddScore feeds both totals, and CheckOver either makes the revival offer or ends the
 * game. The shared gameProcess guards this path, as CheckOver acts only in the Gameing state and
 * leaves it before starting a dialog. Dialogs come from routines that wait for the tip, while the
 * score is recorded and reported at once.
 */
#include "game/game_data_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/saturating.h"
#include "engine/core/time.h"
#include "puzzle/game_save_data_manager.h"
#include "game/game_settings.h"
#include "game/game_ui_manager.h"
#include "game/i_game_dialogs.h"
#include "services/sound_manager.h"
#include "player/user_game_data_manager.h"
#include "services/rq_server_helper.h"
#include "services/track_helper.h"

namespace {

void ShowTip(GameShowTipsType type) {
    if (GameUIManager* hud = GameUIManager::inst.Get()) hud->SetShowTips(type);
}

// False means that no dialog opened, whether the dialog service is absent or could not show it;
// RevivalOfferRoutine relies on this to avoid a dead end.
bool ShowRevivalDialog() {
    IGameDialogs* dialogs = IGameDialogs::Get();
    return dialogs && dialogs->ShowRevivalBorder();
}

bool ShowGameOverDialog() {
    IGameDialogs* dialogs = IGameDialogs::Get();
    return dialogs && dialogs->ShowPassBorder();
}

void UploadTotalScore() {
    if (UserGameDataManager* profile = UserGameDataManager::Instance())
        RqServerHelper::UploadUserData(RqServerHelper::kTotalScore, profile->data.totalScore, false);
}

}  // namespace

GameSaveData& GameDataManager::Data() { return GameSaveDataManager::Instance()->data; }

void GameDataManager::Awake() {
    inst = this;
    IBoardFlow::inst = this;
}

void GameDataManager::Update() { duration += engine::Time::DeltaTime(); }

void GameDataManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    TrackHelper::Track("app_end");
    UploadTotalScore();
}

void GameDataManager::OnApplicationQuit() {
    TrackHelper::Track("app_end");
    UploadTotalScore();
}

// Back to Gameing, without which CheckOver would ignore every call after a finished game.
void GameDataManager::Inits() { gameProcess = GameProcess::Gameing; }

// The additions stop at the type's limit instead of wrapping to a negative score. Nothing is saved
// here; the new total reaches the profile's storage with a later save, such as the one in
// RecordTheTop.
void GameDataManager::AddScore(int value) {
    if (UserGameDataManager* profile = UserGameDataManager::Instance())
        profile->data.totalScore = engine::SaturatingAdd(profile->data.totalScore, value);
    Data().curScore = engine::SaturatingAdd(Data().curScore, value);
}

void GameDataManager::RecordTheTop() {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    if (Data().curScore > profile->data.bestScore) profile->data.bestScore = Data().curScore;
    // Saved even when the best score stands, because the all-time total may have grown.
    profile->Save();
}

void GameDataManager::CheckOver(bool hasEnableGroup, bool isRevialGiveup) {
    // Repeated calls while an offer is open or after the end do nothing, so a game cannot end
    // twice.
    if (gameProcess != GameProcess::Gameing) return;
    const ReliveLimit& limit = GameSettings::Instance()->reliveLimit;
    GameSaveData& data = Data();
    // Both limits are inclusive: with a score limit of 500, exactly 500 qualifies. The isRevival
    // mark is set before the offer is shown and lives in the saved record, so it holds the offer
    // to one per game.
    if (duration >= static_cast<float>(limit.gameTime) && data.curScore >= limit.score && !data.isRevival) {
        data.isRevival = true;
        gameProcess = GameProcess::Revival;
        PresentRevival(true);
        return;
    }
    if (!hasEnableGroup) {
        gameProcess = GameProcess::Over;
        OnGameFail(isRevialGiveup);
    }
}

void GameDataManager::OnRevival() { PresentRevival(false); }

void GameDataManager::PresentRevival(bool declineWithoutDialog) {
    SoundManager::Play(SoundType::game_over);
    ShowTip(GameShowTipsType::Over);
    StartRoutine(RevivalOfferRoutine(declineWithoutDialog));
}

engine::Routine GameDataManager::RevivalOfferRoutine(bool declineWithoutDialog) {
    co_await engine::Wait(TIP_BEFORE_DIALOG_SECONDS);
    // The dialog is tried in either case. If it fails, an offer made through OnRevival simply ends
    // here, while one from CheckOver goes on to be declined.
    if (ShowRevivalDialog() || !declineWithoutDialog) co_return;
    // Without the revival dialog (its template missing) nobody can take the offer: it counts as declined.
    engine::Log::Warning("game: no revival dialog; the offer is declined");
    // CheckOver returns early in any state but Gameing, so this has to come first. As isRevival is
    // already set, the call then skips a new offer and ends the game.
    gameProcess = GameProcess::Gameing;
    CheckOver(false, true);
}

void GameDataManager::OnGameFail(bool isRevialGiveup) {
    engine::Log::Info("当前积分" + std::to_string(Data().curScore));
    // Comes before the reports below, so that they carry the new best score.
    RecordTheTop();
    // A game killed from now on starts afresh, not at its end.
    if (GameSaveDataManager* save = GameSaveDataManager::Instance()) save->WriteOffFinishedGame();
    StartRoutine(GameOverDialogRoutine(isRevialGiveup));
    UploadTotalScore();
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (profile) {
        TrackHelper::TotalScore(profile->data.totalScore);
        TrackHelper::BestScore(profile->data.bestScore);
    }
    TrackHelper::TotalGame(1);
    const GameSaveData& data = Data();
    // The duration loses its fraction: 95.8 seconds is sent as 95. The last argument is true for a
    // gameCount of 1 and false from 2 on, the count having been raised when the game started.
    TrackHelper::GameOver(static_cast<int>(duration), data.step, data.totalCrush, data.lots_crush2, data.lots_crush3,
                          data.lots_crush4, data.curScore, data.refreshItem, data.isLoseOnce,
                          profile && profile->data.gameCount < 2);
}

engine::Routine GameDataManager::GameOverDialogRoutine(bool isRevialGiveup) {
    // After a declined revival the tip has already been shown with the offer, so the dialog
    // follows without a second tip and wait.
    if (!isRevialGiveup) {
        ShowTip(GameShowTipsType::Over);
        co_await engine::Wait(TIP_BEFORE_DIALOG_SECONDS);
    }
    if (!ShowGameOverDialog()) engine::Log::Warning("game: no game-over dialog to show");
}
