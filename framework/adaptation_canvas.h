#pragma once
// Makes the canvas scaler on its object scale from the design size and follow the narrower side:
// match the width on screens narrower than the design, the height on wider ones. In landscape the
// last weight is kept.

#include "engine/core/ref.h"
#include "engine/ui/canvas_scaler.h"
#include "framework/adaptation_base.h"

namespace VexFramework {

class AdaptationCanvas : public AdaptationBase {
public:
    ENGINE_COMPONENT(AdaptationCanvas)
    AdaptationCanvas() = default;
    // A copy configures the scaler of its own object.
    AdaptationCanvas(const AdaptationCanvas& other) : AdaptationBase(other) {}

    // Init, then the base's subscription and first adaptation.
    void Awake() override;
    void OnHandlesReissued(const engine::HandleRemap& remap) override { remap(_canvasScaler); }
    // Takes the scaler of the object and sets it to scale with the screen from the manager's design
    // size, matching the width (weight 0). Nothing without a scaler.
    void Init();
    // Portrait: weight 1 when the screen is wider than the design, else 0. Landscape: unchanged.
    void OnScreenResize() override;

private:
    engine::Ref<engine::CanvasScaler> _canvasScaler;
};

}  // namespace VexFramework
