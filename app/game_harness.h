#pragma once
// What the game adds to the headless harness: the "drop" command (press a tray piece, drag it over
// the board through the real input routing, release) and the board, pieces, game state, score and
// records in the "state" answer.

namespace game_app {

void RegisterGameHarness();

}  // namespace game_app
