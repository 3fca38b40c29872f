#include "game/game_data_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/game_save_data_manager.h"
#include "game/game_settings.h"
#include "game/game_ui_manager.h"
#include "game/sound_manager.h"
#include "rewards/user_game_data_manager.h"

namespace {

void ShowTip(GameShowTipsType type) {
    if (GameUIManager* hud = GameUIManager::inst.Get()) hud->SetShowTips(type);
}

// FIXME: the revival and game-over dialogs come with the reward screens; until their classes
// exist nothing can be shown, and the flow goes on as if the player closed them at once.
bool ShowRevivalDialog() { return false; }
bool ShowGameOverDialog() { return false; }

}  // namespace

GameSaveData& GameDataManager::Data() { return GameSaveDataManager::Instance()->data; }

void GameDataManager::Awake() { inst = this; }

void GameDataManager::Update() { duration += engine::Time::DeltaTime(); }

void GameDataManager::Inits() { gameProcess = GameProcess::Gameing; }

void GameDataManager::AddScore(int value) {
    if (UserGameDataManager* profile = UserGameDataManager::Instance()) profile->data.totalScore += value;
    Data().curScore += value;
}

void GameDataManager::RecordTheTop() {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile) return;
    if (Data().curScore > profile->data.bestScore) profile->data.bestScore = Data().curScore;
    profile->Save();
}

void GameDataManager::CheckOver(bool hasEnableGroup, bool isRevialGiveup) {
    if (gameProcess != GameProcess::Gameing) return;
    const ReliveLimit& limit = GameSettings::Instance()->reliveLimit;
    GameSaveData& data = Data();
    if (duration >= static_cast<float>(limit.gameTime) && data.curScore >= limit.score && !data.isRevival) {
        data.isRevival = true;
        gameProcess = GameProcess::Revival;
        StartRoutine(RevivalOfferRoutine());
        return;
    }
    if (!hasEnableGroup) {
        gameProcess = GameProcess::Over;
        OnGameFail(isRevialGiveup);
    }
}

void GameDataManager::OnRevival() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundType::game_over);
    ShowTip(GameShowTipsType::Over);
    StartRoutine([]() -> engine::Routine {
        co_await engine::Wait(TIP_BEFORE_DIALOG_SECONDS);
        ShowRevivalDialog();
    }());
}

engine::Routine GameDataManager::RevivalOfferRoutine() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundType::game_over);
    ShowTip(GameShowTipsType::Over);
    co_await engine::Wait(TIP_BEFORE_DIALOG_SECONDS);
    if (ShowRevivalDialog()) co_return;
    // No dialog to take the offer: it counts as declined.
    gameProcess = GameProcess::Gameing;
    CheckOver(false, true);
}

void GameDataManager::OnGameFail(bool isRevialGiveup) {
    engine::Log::Info("当前积分" + std::to_string(Data().curScore));
    RecordTheTop();
    StartRoutine(GameOverDialogRoutine(isRevialGiveup));
}

engine::Routine GameDataManager::GameOverDialogRoutine(bool isRevialGiveup) {
    if (!isRevialGiveup) {
        ShowTip(GameShowTipsType::Over);
        co_await engine::Wait(TIP_BEFORE_DIALOG_SECONDS);
    }
    ShowGameOverDialog();
}
