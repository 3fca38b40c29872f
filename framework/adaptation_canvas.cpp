/*
 * Sets up the canvas scaler once at Awake, then switches its match weight between width and height
 * whenever the adaptation manager reports a refresh.
 */
#include "framework/adaptation_canvas.h"

#include "engine/core/log.h"
#include "framework/adaptation_manager.h"

namespace VexFramework {

void AdaptationCanvas::Awake() {
    Init();
    // Has to follow Init: the base calls OnScreenResize at once, which needs _canvasScaler to be
    // found.
    AdaptationBase::Awake();
}

void AdaptationCanvas::Init() {
    _canvasScaler = GetComponent<engine::CanvasScaler>();
    engine::CanvasScaler* scaler = _canvasScaler.Get();
    if (!scaler) {
        engine::Log::Warning("AdaptationCanvas on '" + GetGameObject()->Name() + "' has no canvas scaler");
        return;
    }
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    if (const AdaptationManager* manager = AdaptationManager::Instance())
        scaler->referenceResolution = {static_cast<float>(manager->defaultWidth),
                                       static_cast<float>(manager->defaultHeight)};
    scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 0;
}

void AdaptationCanvas::OnScreenResize() {
    engine::CanvasScaler* scaler = _canvasScaler.Get();
    const AdaptationManager* manager = Manager();
    if (!scaler || !manager || manager->wideMode) return;
    // With a 720 by 1280 design (0.5625), a 3:4 screen (0.75) matches the height and a 9:20 screen
    // (0.45) the width.
    scaler->matchWidthOrHeight = manager->actualRatio > manager->defaultRatio ? 1.0f : 0.0f;
}

}  // namespace VexFramework
