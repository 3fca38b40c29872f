#include "engine/ui/ray_caster.h"

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

// Walks in drawing order; the last hit is the top-most.
void HitNode(Transform* t, const Canvas& canvas, Vec2 screen, Graphic*& hit) {
    GameObject* g = t->GetGameObject();
    if (!g->ActiveInHierarchy()) return;
    bool clipped = false;
    for (const auto& c : g->Components()) {
        if (auto* group = dynamic_cast<OpacityGroup*>(c.get());
            group && group->IsActiveAndEnabled() && !group->blocksRaycasts)
            return;
        if (auto* view = dynamic_cast<ScrollView*>(c.get()); view && view->IsActiveAndEnabled() && view->clipContent)
            clipped = true;
    }
    auto* rect = dynamic_cast<RectTransform*>(t);
    if (!rect) return;
    const bool inside = UiSystem::ScreenRectOf(canvas, *rect).Contains(screen);
    if (inside)
        for (const auto& c : g->Components())
            if (auto* graphic = dynamic_cast<Graphic*>(c.get());
                graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled())
                hit = graphic;
    if (clipped && !inside) return;  // nothing outside the viewport can be touched
    for (Transform* child : t->Children()) HitNode(child, canvas, screen, hit);
}

}  // namespace

Graphic* RayCaster::Raycast(Vec2 screen) const {
    auto* canvas = GetComponent<Canvas>();
    if (!canvas) return nullptr;
    Graphic* hit = nullptr;
    HitNode(GetTransform(), *canvas, screen, hit);
    return hit;
}

}  // namespace engine
