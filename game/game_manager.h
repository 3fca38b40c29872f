#pragma once
// Starts a game when the game scene starts, and restarts it on request. `curStageId` says how the
// scene was entered: 0 directly, 1 from the login scene's start button, -1 the scripted mode.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "common/game_session.h"

class GameManager : public engine::Component {
public:
    ENGINE_COMPONENT(GameManager)

    static inline engine::Ref<GameManager> inst;
    // How the scene was entered (the session's, which the board reads too).
    static inline int32_t& curStageId = GameSession::stageId;

    float curTime = 0;  // game time since the scene was loaded or the last opening envelope

    void Awake() override;
    void Start() override;
    void Update() override;

    void Inits();
    void InitOther();
    void Restart();
    // The opening envelope's close listener: an interstitial unless the envelope was taken.
    void ShowAD();

private:
    // Once the withdrawal record has arrived: the first game reports the player's next tier.
    engine::Routine FirstGameTierRoutine();
};
