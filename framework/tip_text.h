#pragma once
// The one toast element: shows a line that fades in while floating up 50 units, holds, fades out
// and hides, 2.5 s in all on real time (it runs at time scale 0 too). A new toast replaces the one
// on screen at once, from the start position.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/sequence.h"
#include "engine/ui/label.h"
#include "engine/ui/opacity_group.h"

namespace VexFramework {

class TipText : public engine::Component {
public:
    ENGINE_COMPONENT(TipText)
    TipText() = default;
    // A copy links the label and group it is given; it runs no toast of the original's.
    TipText(const TipText& other) : engine::Component(other), tipText(other.tipText), group(other.group) {}

    static constexpr float FADE_IN_SECONDS = 0.5f;
    static constexpr float HOLD_SECONDS = 1.0f;
    static constexpr float FADE_OUT_SECONDS = 1.0f;
    static constexpr float RISE = 50;  // layout units the toast floats up while fading in

    engine::Ref<engine::Label> tipText;
    engine::Ref<engine::OpacityGroup> group;

    // Shows `text` at once, transparent, at the start position, and starts the sequence; at its
    // end the element is back at the start position and hidden. Nothing without a group.
    void Show(std::string text);

private:
    // Rewinds (restoring position and opacity) and kills every animation on the group.
    void RewindAndStop();

    engine::Sequence _sequence;
};

}  // namespace VexFramework
