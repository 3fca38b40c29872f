#include "common/game_session.h"

#include "engine/core/static_state.h"

GameProcess GameSession::process = GameProcess::Gameing;
int32_t GameSession::stageId = 0;

namespace {
// Registered before main runs, so a test's runtime leaves the next one a fresh session.
const engine::StaticState::AtStart<GameSession> reset([] { GameSession::Reset(); });
}  // namespace

void GameSession::Reset() {
    process = GameProcess::Gameing;
    stageId = 0;
}
