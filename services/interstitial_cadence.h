#pragma once
// The in-game interstitial's cadence: once `adInterval` seconds of game time have passed, the next
// drop shows an interstitial (never in the player's first game). It rides on the board's object and
// ticks while that is active; the advertisement front end restarts it when an interstitial or a
// native advertisement is closed or clicked during a game.

#include <cstdint>

#include "framework/simple_singleton.h"

class InterstitialCadence : public VexFramework::SimpleSingleton<InterstitialCadence> {
public:
    ENGINE_COMPONENT(InterstitialCadence)
    static constexpr const char* SITUATION = "Game";

    int32_t adStep = 0;
    float adCountDown = 0;
    float adInterval = 100;
    bool adIsReady = false;

    void Update() override;
    // A piece has landed: the interstitial when it is due.
    void OnPut();
    // The interstitial, from the player's second game on; the first game keeps the readiness.
    void ShowAD();
    void ResetAD();
};
