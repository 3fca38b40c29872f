/*
 * Forwards the static time functions to the current engine's clock. With no engine, reads and
 * writes go to one shared idle clock, so a scale set then does not reach an engine created later.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {
namespace {
FrameClock& Clock() {
    static FrameClock idle;  // read outside a run: stands still
    Engine* e = Engine::Current();
    return e ? e->clock : idle;
}
}  // namespace

float Time::DeltaTime() { return Clock().deltaTime; }
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
double Time::GameTime() { return Clock().gameTime; }
double Time::RealTime() { return Clock().realTime; }
float Time::TimeScale() { return Clock().timeScale; }
// Negative scales become 0: -1 freezes game time.
void Time::SetTimeScale(float scale) { Clock().timeScale = scale < 0 ? 0 : scale; }
bool Time::GameClockHeld() { return Clock().gameClockHeld; }
void Time::HoldGameClock(bool held) { Clock().gameClockHeld = held; }
uint64_t Time::FrameCount() { return Clock().frameCount; }

}  // namespace engine
