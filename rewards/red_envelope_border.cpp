#include "rewards/red_envelope_border.h"

#include "engine/core/static_state.h"

bool RedEnvelopeBorder::isGet = false;

namespace {
const engine::StaticState::AtStart<RedEnvelopeBorder> reset([] { RedEnvelopeBorder::isGet = false; });
}  // namespace
