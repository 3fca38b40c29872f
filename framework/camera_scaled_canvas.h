#pragma once
// Keeps a camera canvas at 100 canvas units to one world unit of its camera, whatever the shape of
// the screen, so an interface laid out around the world (the HUD around the board) stays on it in
// tall, narrow and landscape windows alike. It drives the canvas scaler on the same object.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
class CanvasScaler;
}  // namespace engine

namespace VexFramework {

class CameraScaledCanvas : public engine::Component {
public:
    ENGINE_COMPONENT(CameraScaledCanvas)
    static constexpr float UNITS_PER_WORLD_UNIT = 100;

    void Awake() override;
    void LateUpdate() override { Apply(); }
    // Sets the scaler's constant factor from the camera's visible height and the screen's.
    void Apply();

private:
    // The canvas and scaler beside it, found in Awake (a copy's point into its template) and looked
    // for again whenever one reads empty (added later, or its handle reissued by a pool).
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::CanvasScaler> _scaler;
};

}  // namespace VexFramework
