#pragma once
// The object templates of the game scene, built in code: the block (pooled as "Block"), the square,
// the piece ("Block Group"), the clear particles of the five colours and the put-down effect.

namespace game_app {

void RegisterGameTemplates();

}  // namespace game_app
