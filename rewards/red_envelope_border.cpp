#include "rewards/red_envelope_border.h"

#include "engine/core/static_state.h"

bool RedEnvelopeBorder::isGet = false;

namespace {
[[maybe_unused]] const bool registered =
    (engine::StaticState::Register<RedEnvelopeBorder>([] { RedEnvelopeBorder::isGet = false; }), true);
}  // namespace
