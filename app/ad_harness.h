#pragma once
// The harness's view of the advertisements: the "ads" command sets how the desktop plug-in's
// videos and other cards behave (and skips or closes what shows), and `state` gains "ad".

namespace game_app {

void RegisterAdHarness();

}  // namespace game_app
