#pragma once
// The state of the game in progress: it adds the score and decides what happens when no offered
// piece fits any more (one revival offer per game once it has lasted and scored enough, otherwise
// the end of the game). One per game scene, reached through `inst`.

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "common/game_session.h"
#include "puzzle/i_board_flow.h"

class GameSaveData;

class GameDataManager : public engine::Component, public IBoardFlow {
public:
    ENGINE_COMPONENT(GameDataManager)
    static constexpr double TIP_BEFORE_DIALOG_SECONDS = 1.5;

    static inline engine::Ref<GameDataManager> inst;
    // The state of the game in progress (the session's, which the board reads too).
    static inline GameProcess& gameProcess = GameSession::process;

    float duration = 0;  // game time since the scene was loaded; a restart keeps counting

    // The saved-game record (read through its manager every time: it is replaced on restart).
    static GameSaveData& Data();

    void Awake() override;
    void Update() override;
    // Going to the background and quitting report "app_end" and upload the all-time score.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Inits() override;
    // Adds to the game's score and to the player's all-time total.
    void AddScore(int value) override;
    // Raises the best score when beaten, then writes the profile.
    void RecordTheTop() override;
    void CheckOver(bool hasEnableGroup, bool isRevialGiveup = false) override;
    void OnRevival();
    void OnGameFail(bool isRevialGiveup);

private:
    // The offer's sound, tip and, 1.5 s later, the revival dialog; an offer made by the end-of-game
    // decision counts as declined when there is no dialog to take it.
    void PresentRevival(bool declineWithoutDialog);
    engine::Routine RevivalOfferRoutine(bool declineWithoutDialog);
    engine::Routine GameOverDialogRoutine(bool isRevialGiveup);
};
