#pragma once
// The HUD's cash hints: a pulsing badge under the balance while some withdrawal tier can be
// taken (checked once a second while enabled), and the added amount ("+0.35") that fades away
// after a reward has flown in.

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "framework/simple_singleton.h"

namespace engine {
class Label;
class SkeletonGraphic;
}  // namespace engine

class SgHint : public VexFramework::SimpleSingleton<SgHint> {
public:
    ENGINE_COMPONENT(SgHint)
    static constexpr float ADD_CASH_FADE_SECONDS = 2;
    static constexpr const char* ANIMATION = "animation";

    engine::Ref<engine::SkeletonGraphic> sgGetCashHint;
    engine::Ref<engine::Label> txtAddCash;

    void OnEnable() override;
    void OnDisable() override;
    void RefreshHint();
    void ShowAddCash(int32_t cash);
    // "+" and the fen as yuan with two decimals: 35 → "+0.35".
    static std::string AddCashText(int32_t cash);
};
