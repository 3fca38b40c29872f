#include "framework/camera_scaled_canvas.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace VexFramework {

void CameraScaledCanvas::Apply() {
    auto* canvas = GetComponent<engine::Canvas>();
    auto* scaler = GetComponent<engine::CanvasScaler>();
    const engine::Camera* camera = canvas ? canvas->worldCamera.Get() : nullptr;
    if (!scaler || !camera || camera->orthographicSize <= 0) return;
    const float pixelsPerUnit = engine::Camera::ScreenSize().y / (2 * camera->orthographicSize);
    scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = pixelsPerUnit / UNITS_PER_WORLD_UNIT;
}

}  // namespace VexFramework
