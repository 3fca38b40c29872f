/*
 * Builds the dialogs' own camera and canvas in code when the manager awakes, and keeps references
 * to both for later coordinate conversion. The remaining methods walk the dialog pool, skipping
 * references whose dialog no longer exists, to close, hide or look for active dialogs.
 */
#include "framework/dialog_manager.h"

#include "engine/core/transform.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/rect_transform.h"
#include "framework/adaptation_camera_2d.h"

namespace VexFramework {

void DialogManager::OnAwake() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Camera", GetTransform());
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Clearing depth alone keeps the colours that earlier cameras drew, so dialogs appear over the
    // game picture.
    camera->clearFlags = engine::CameraClear::DepthOnly;
    // Half the visible height: 12.8 world units against the 1280 reference units set below, or 100
    // canvas units per world unit at the design size.
    camera->orthographicSize = 6.4f;
    camera->depth = 10;
    camera->isMain = false;
    camera->cullingMask = static_cast<uint32_t>(cullingLayer);
    uiCamera = camera;
    cameraObject->AddComponent<AdaptationCamera2D>();

    engine::RectTransform* canvasRoot = engine::RectTransform::Create("Canvas", GetTransform());
    canvasRoot->GetGameObject()->SetLayer(DIALOG_LAYER);
    auto* canvas = canvasRoot->GetGameObject()->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
    canvas->worldCamera = camera;
    canvas->planeDistance = 5;
    canvas->sortingOrder = 6;
    canvas->holdsDialogs = true;
    auto* scaler = canvasRoot->GetGameObject()->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
    canvasRoot->GetGameObject()->AddComponent<engine::RayCaster>();
    dialogCanvas = canvas;
    // Gives the canvas its size now, before any dialog is placed in it.
    canvas->UpdateLayout();
}

void DialogManager::CloseDialog(std::string_view dialogName) {
    // Closing may show other dialogs through listeners: walk a copy.
    const auto pool = _dialogPool;
    // Matches the object's name, not the pool key, and does not stop at the first match, so every
    // active dialog of that name is asked to close.
    for (const auto& [name, ref] : pool)
        if (DialogBase* d = ref.Get(); d && d->GetGameObject()->ActiveInHierarchy() && d->GetGameObject()->Name() == dialogName)
            d->Close();
}

// Deactivates directly instead of calling Close: no closing animation is started and OnClose is
// not called from here, so close listeners stay silent. The pool is walked in place, so nothing
// that runs on deactivation may add or remove entries.
void DialogManager::HideAllDialog() {
    for (const auto& [name, ref] : _dialogPool)
        if (DialogBase* d = ref.Get()) d->GetGameObject()->SetActive(false);
}

bool DialogManager::IsShowing() const {
    // A dialog still playing its closing animation is active and therefore counts as showing.
    for (const auto& [name, ref] : _dialogPool)
        if (DialogBase* d = ref.Get(); d && d->GetGameObject()->ActiveInHierarchy()) return true;
    return false;
}

bool DialogManager::WorldPointToWorldPointInRectangle(engine::Vec3 worldPoint, const engine::RectTransform& rect,
                                                      engine::Vec3& worldPointInRect) const {
    const engine::Camera* camera = uiCamera.Get();
    const engine::Canvas* canvas = dialogCanvas.Get();
    // On failure the output argument is left as the caller passed it.
    if (!camera || !canvas) return false;
    // Goes through screen pixels: this camera projects the point, the canvas turns the pixel back
    // into a world position, and the rectangle's z then replaces the depth so that the point lies
    // level with its origin.
    const engine::Vec3 screen = camera->WorldToScreenPoint(worldPoint);
    worldPointInRect = canvas->ScreenToWorld(screen.XY());
    worldPointInRect.z = rect.Position().z;
    return true;
}

}  // namespace VexFramework
