/*
 * Maps world positions into canvas units through a camera's viewport, measures rectangles in world
 * space, finds the outermost canvas by climbing parents, and assembles a ready-to-use overlay
 * canvas in code. Each call reads its answer from the live objects and keeps nothing between
 * calls.
 */
#include "framework/canvas_extensions.h"

#include "engine/core/game_object.h"

#include "engine/ui/ray_caster.h"

#include "engine/ui/canvas_scaler.h"

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace VexFramework {

engine::Vec2 CanvasExtensions::WorldToCanvas(engine::Canvas* canvas, engine::Vec3 worldPosition,
                                             engine::Camera* camera) {
    if (!camera) camera = engine::Camera::Main();
    if (!canvas || !camera || !canvas->Rect()) return {};
    canvas->UpdateLayout();  // the root's size follows the screen; read it current
    const engine::Vec3 viewport = camera->WorldToViewportPoint({worldPosition.x, worldPosition.y, 0});
    const engine::Vec2 size = canvas->Rect()->Size();
    // The viewport counts from the bottom-left corner, so half the size is taken off to centre the
    // origin: on a 720 × 1280 canvas, viewport (0.75, 0.5) becomes (180, 0).
    return {viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2};
}

engine::Rect CanvasExtensions::GetWorldRect(const engine::RectTransform* rect) {
    if (!rect) return {};
    const engine::Vec3 corner = rect->WorldCorners()[0];
    const engine::Vec2 size = rect->Size();
    const engine::Vec3 scale = rect->LossyScale();
    // Only scale enters the extent, not rotation, so the result is an axis-aligned box that fits
    // an unrotated rectangle.
    return {corner.x, corner.y, corner.x + size.x * scale.x, corner.y + size.y * scale.y};
}

bool CanvasExtensions::IsPointerOverUIObject() { return engine::UiSystem::IsPointerOverUI(); }

engine::Canvas* CanvasExtensions::GetRootCanvas(const engine::RectTransform* rect) {
    if (!rect) return nullptr;
    engine::Canvas* nearest = rect->GetGameObject()->GetComponentInParent<engine::Canvas>();
    if (!nearest || nearest->IsRootCanvas()) return nearest;
    engine::Canvas* root = nearest;
    // Canvases can be nested, so the climb goes on to the top of the hierarchy; the last one
    // found, the outermost, wins.
    for (const engine::Transform* t = nearest->GetTransform()->Parent(); t; t = t->Parent())
        if (auto* c = t->GetGameObject()->GetComponent<engine::Canvas>()) root = c;
    return root;
}

engine::Canvas* CanvasExtensions::CreateOverlayCanvas(std::string name, engine::Transform* parent, int sortingOrder) {
    engine::RectTransform* root = engine::RectTransform::Create(std::move(name), parent);
    engine::GameObject* object = root->GetGameObject();
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = sortingOrder;
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->screenMatchMode = engine::ScreenMatchMode::Expand;
    object->AddComponent<engine::RayCaster>();
    // Laid out before returning so that a caller can read the root's size or place children
    // without waiting for a frame.
    canvas->UpdateLayout();
    return canvas;
}

}  // namespace VexFramework
