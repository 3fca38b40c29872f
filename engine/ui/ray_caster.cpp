#include "engine/ui/ray_caster.h"

#include "engine/core/cached_cast.h"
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
    Graphic* target = nullptr;  // the last graphic here that takes touches
    for (const auto& c : g->Components()) {
        Component* component = c.get();
        if (auto* graphic = CachedCast<Graphic>(component)) {
            if (graphic->raycastTarget && graphic->IsActiveAndEnabled()) target = graphic;
            continue;
        }
        if (auto* group = CachedCast<OpacityGroup>(component);
            group && group->IsActiveAndEnabled() && !group->blocksRaycasts)
            return;
        if (auto* view = CachedCast<ScrollView>(component); view && view->IsActiveAndEnabled() && view->clipContent)
            clipped = true;
    }
    auto* rect = t->AsRect();
    if (!rect) return;
    // Where the point is only matters to a graphic that takes touches, or to a view that clips.
    if (target || clipped) {
        const bool inside = UiSystem::ScreenRectOf(canvas, *rect).Contains(screen);
        if (inside && target) hit = target;
        if (clipped && !inside) return;  // nothing outside the viewport can be touched
    }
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
