/*
 * Counts game time up to a ready flag, which the next landed piece turns into an interstitial
 * request.
 */
#include "services/interstitial_cadence.h"

#include "engine/core/time.h"
#include "player/user_game_data_manager.h"
#include "services/ad_manager.h"

void InterstitialCadence::Update() {
    adCountDown += engine::Time::DeltaTime();
    // The flag stays set until ResetAD, however long the next drop takes.
    if (adCountDown >= adInterval) adIsReady = true;
}

void InterstitialCadence::OnPut() {
    if (!adIsReady) return;
    adStep = 0;
    ShowAD();
}

void InterstitialCadence::ShowAD() {
    UserGameDataManager* profile = UserGameDataManager::Instance();
    if (!profile || profile->data.gameCount <= 1) return;  // never in the player's first game
    // Resetting before the request starts a new wait even when there is no AdManager.
    ResetAD();
    if (AdManager* ads = AdManager::Instance()) ads->ShowOptimizedInter(SITUATION);
}

void InterstitialCadence::ResetAD() {
    adIsReady = false;
    adCountDown = 0;
    adStep = 0;
}
