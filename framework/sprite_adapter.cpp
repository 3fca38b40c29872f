/*
 * Rescales each listed sprite against the camera's view, at creation and in every LateUpdate.
 * Adapt picks the side to match, then multiplies the current scale by view size over measured
 * size, so repeated runs settle instead of accumulating.
 */
#include "framework/sprite_adapter.h"

#include "engine/core/transform.h"

namespace VexFramework {

void SpriteAdapter::Awake() {
    Viewport = GetComponent<engine::Camera>();
    UpdateAll();
}

void SpriteAdapter::LateUpdate() { UpdateAll(); }

void SpriteAdapter::UpdateAll() {
    for (const SpriteInfo& member : Members) Adapt(member);
}

void SpriteAdapter::Adapt(const SpriteInfo& member) const {
    const engine::Camera* camera = Viewport.Get();
    engine::SpriteRenderer* renderer = member.Value.Get();
    if (!camera || !renderer || !renderer->sprite || renderer->sprite->Height() <= 0) return;
    const float viewHeight = 2 * camera->orthographicSize;
    const float viewWidth = viewHeight * camera->Aspect();
    if (viewHeight <= 0) return;
    const float view = viewWidth / viewHeight;
    const float texture = static_cast<float>(renderer->sprite->Width()) / static_cast<float>(renderer->sprite->Height());

    bool fitHeight = false;
    switch (member.Model) {
        case EFillModel::WithHeight: fitHeight = true; break;
        case EFillModel::WithWidth: fitHeight = false; break;
        // With a 16:9 view (1.78) and a 4:3 sprite (1.33), Full fits the width and the height
        // overflows; ShowAll fits the height and leaves space at the sides.
        case EFillModel::Full: fitHeight = view < texture; break;
        case EFillModel::ShowAll:
        default: fitHeight = view >= texture; break;
    }
    // The bounds include the current scale, so a sprite that already fits gets k = 1.
    const engine::Rect bounds = renderer->WorldBounds();
    const float side = fitHeight ? bounds.Height() : bounds.Width();
    if (side <= 0) return;
    // A view 10 high and bounds 4 high give k = 2.5; one factor for the whole scale keeps its
    // proportions.
    const float k = (fitHeight ? viewHeight : viewWidth) / side;
    engine::Transform* t = renderer->GetTransform();
    t->SetLocalScale(t->LocalScale() * k);
}

}  // namespace VexFramework
