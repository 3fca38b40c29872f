#pragma once
// One row of the withdrawal records: the amount, the review or payment state in its colour
// (pending amber, paid green, refused red) and the time as the server sent it.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {
class Label;
}  // namespace engine

class RecoderItem : public engine::Component {
public:
    ENGINE_COMPONENT(RecoderItem)

    static constexpr const char* CASH = "Cash";
    static constexpr const char* STATUS = "Status";
    static constexpr const char* TIME = "Time";

    int32_t id = -1;
    engine::Ref<engine::Label> txtCash;
    engine::Ref<engine::Label> txtStatus;
    engine::Ref<engine::Label> txtTime;

    void Awake() override;
    void Inits(int32_t index);

    // The text of a status code; empty for an unknown one.
    static std::string StatusText(int32_t status);
    static engine::Color StatusColor(int32_t status);
    // Yuan in the shortest form that reads back as the same number, then "元".
    static std::string CashText(float cash);
};
