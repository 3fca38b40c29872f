#include "services/ad_mask.h"

#include "engine/core/static_state.h"

bool AdMask::isMasking = false;

namespace {
[[maybe_unused]] const bool registered =
    (engine::StaticState::Register<AdMask>([] { AdMask::isMasking = false; }), true);
}  // namespace
