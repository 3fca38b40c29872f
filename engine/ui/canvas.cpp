/*
 * Lays out a canvas's root rectangle for the current screen and draws the object tree below it.
 * DrawTree always runs UpdateLayout first, so the walk in DrawNode sees the present size and
 * scale. Camera canvases arrive there through Draw, overlay canvases through the UI system. Only a
 * root canvas is laid out; a nested one is drawn as part of its root's tree.
 */
#include "engine/ui/canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/draw_utils.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/ray_caster.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Draws a node before its children, so children appear on top. Alpha is passed by value and
// multiplies down the tree: a group of 0.5 inside another of 0.5 draws at 0.25, while siblings are
// unaffected.
void DrawNode(Transform* t, const Canvas& canvas, float alpha) {
    GameObject* g = t->GetGameObject();
    if (!g->ActiveInHierarchy()) return;
    ScrollView* clipper = nullptr;
    for (const auto& c : g->Components()) {
        if (auto* group = dynamic_cast<OpacityGroup*>(c.get()); group && group->IsActiveAndEnabled()) alpha *= group->alpha;
        if (auto* view = dynamic_cast<ScrollView*>(c.get()); view && view->IsActiveAndEnabled() && view->clipContent)
            clipper = view;
    }
    // Skips the children too, as their alpha can only be multiplied further from here.
    if (alpha <= 0.001f) return;
    // A second pass over the components, because a group may come after a graphic in the list and
    // must still count for it.
    for (const auto& c : g->Components())
        if (auto* graphic = dynamic_cast<Graphic*>(c.get()); graphic && graphic->IsActiveAndEnabled())
            graphic->DrawGraphic({&canvas, alpha});
    SDL_Rect previous{};
    const bool hadClip = clipper && GetClip(previous);
    if (clipper) {
        const Rect box = UiSystem::ScreenRectOf(canvas, *static_cast<RectTransform*>(t));
        SDL_Rect clip{static_cast<int>(std::floor(box.xMin)), static_cast<int>(std::floor(box.yMin)),
                      static_cast<int>(std::ceil(box.Width())), static_cast<int>(std::ceil(box.Height()))};
        // A nested view may only narrow the clip it inherits, or its content would show outside
        // the outer view.
        if (hadClip) SDL_IntersectRect(&clip, &previous, &clip);
        SetClip(&clip);
    }
    for (Transform* child : t->Children()) DrawNode(child, canvas, alpha);
    // Puts back the clip found on entry, so the siblings drawn next are not cut by this view.
    if (clipper) SetClip(hadClip ? &previous : nullptr);
}

}  // namespace

Canvas* Canvas::Create(std::string name, CanvasRenderMode mode, Camera* camera) {
    // The rectangle comes first because Awake logs an error for a canvas without one.
    RectTransform* root = RectTransform::Create(std::move(name), nullptr);
    auto* canvas = root->GetGameObject()->AddComponent<Canvas>();
    canvas->renderMode = mode;
    canvas->worldCamera = camera;
    root->GetGameObject()->AddComponent<CanvasScaler>();
    root->GetGameObject()->AddComponent<RayCaster>();
    canvas->UpdateLayout();
    return canvas;
}

void Canvas::Awake() {
    if (!Rect()) Log::Error("Canvas on '" + GetGameObject()->Name() + "' needs a RectTransform");
}

void Canvas::OnEnable() { Engine::Current()->Service<UiSystem>().Register(this); }

void Canvas::OnDisable() {
    if (UiSystem* ui = Engine::Current()->FindService<UiSystem>()) ui->Unregister(this);
}

// Once this is false the camera is known to resolve, and the methods below use it without another
// test.
bool Canvas::IsOverlay() const { return renderMode == CanvasRenderMode::ScreenSpaceOverlay || !worldCamera; }

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = GetTransform()->Parent(); t; t = t->Parent())
        if (t->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

RectTransform* Canvas::Rect() const {
    Transform* t = GetTransform();
    return t ? t->AsRect() : nullptr;
}

void Canvas::UpdateLayout() {
    RectTransform* root = Rect();
    if (!root || !IsRootCanvas()) return;
    // The scaler must run before the size is worked out, since it sets the divisor. With a factor
    // of 1.5, a 1080 by 1920 screen gives a root of 720 by 1280 units.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->IsActiveAndEnabled()) scaler->Apply();
    if (scaleFactor <= 0) scaleFactor = 1;
    const Vec2 screen = Camera::ScreenSize();
    root->SetPivot({0.5f, 0.5f});
    root->SetRootSize({screen.x / scaleFactor, screen.y / scaleFactor});
    if (IsOverlay()) {
        // Overlay world space is screen pixels with y up from the bottom edge.
        root->SetPosition({screen.x / 2, screen.y / 2, 0});
        root->SetLocalScale({scaleFactor, scaleFactor, 1});
        return;
    }
    const Camera* camera = worldCamera.Get();
    const Vec3 c = camera->GetTransform()->Position();
    // An orthographic view is twice orthographicSize high, so size 5 on a 1000 pixel high screen
    // makes a pixel 0.01 world units.
    const float worldPerPixel = 2 * camera->orthographicSize / screen.y;
    root->SetPosition({c.x, c.y, c.z + planeDistance});
    root->SetLocalScale({scaleFactor * worldPerPixel, scaleFactor * worldPerPixel, 1});
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
    if (IsOverlay()) return {world.x, Camera::ScreenSize().y - world.y};
    return worldCamera->WorldToScreenPoint(world).XY();
}

Vec3 Canvas::ScreenToWorld(Vec2 screen) const {
    if (IsOverlay()) return {screen.x, Camera::ScreenSize().y - screen.y, 0};
    Vec3 w = worldCamera->ScreenToWorldPoint(screen);
    // Moves the point onto the canvas's own plane, whatever depth the camera conversion gave.
    w.z = GetTransform()->Position().z;
    return w;
}

void Canvas::Draw(const Camera& camera) {
    // Overlay canvases are left to the UI system's pass; drawing them here as well would paint
    // them twice.
    if (IsOverlay() || worldCamera.Get() != &camera || !IsRootCanvas()) return;
    DrawTree();
}

void Canvas::DrawTree() {
    UpdateLayout();
    DrawNode(GetTransform(), *this, 1);
}

}  // namespace engine
