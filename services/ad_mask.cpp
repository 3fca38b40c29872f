#include "services/ad_mask.h"

#include "engine/core/static_state.h"

bool AdMask::isMasking = false;

namespace {
const engine::StaticState::AtStart<AdMask> reset([] { AdMask::isMasking = false; });
}  // namespace
