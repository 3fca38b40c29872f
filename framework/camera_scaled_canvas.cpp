/*
 * Ties the canvas scaler to the camera: Apply runs in Awake and on each late update, so a resized
 * window or changed zoom is picked up.
 */
#include "framework/camera_scaled_canvas.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"

namespace VexFramework {

void CameraScaledCanvas::Awake() {
    _canvas = GetComponent<engine::Canvas>();
    _scaler = GetComponent<engine::CanvasScaler>();
    Apply();
}

void CameraScaledCanvas::Apply() {
    if (!_canvas) _canvas = GetComponent<engine::Canvas>();
    if (!_scaler) _scaler = GetComponent<engine::CanvasScaler>();
    engine::Canvas* canvas = _canvas.Get();
    engine::CanvasScaler* scaler = _scaler.Get();
    const engine::Camera* camera = canvas ? canvas->worldCamera.Get() : nullptr;
    if (!scaler || !camera || camera->orthographicSize <= 0) return;
    // orthographicSize is half the visible height: 1920 pixels at size 6.4 give 150 pixels per
    // unit, a scale factor of 1.5.
    const float pixelsPerUnit = engine::Camera::ScreenSize().y / (2 * camera->orthographicSize);
    scaler->uiScaleMode = engine::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = pixelsPerUnit / UNITS_PER_WORLD_UNIT;
}

}  // namespace VexFramework
