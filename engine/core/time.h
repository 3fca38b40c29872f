#pragma once
// The frame clock of the current engine. Game time is scaled by the time scale; real time is not.

#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double GameTime();
    static double RealTime();
    static float TimeScale();
    // 0 freezes game time (and every game-time wait and tween); real-time ones go on.
    static void SetTimeScale(float scale);
    // Held, game time stands still without touching the scale (the game is covered by another screen).
    static bool GameClockHeld();
    static void HoldGameClock(bool held);
    static uint64_t FrameCount();
};

}  // namespace engine
